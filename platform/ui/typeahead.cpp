#include "platform/ui/typeahead.h"

#include "platform/text/language.h"
#include "platform/ui/fieldnotice.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace brumeo {

namespace {

// A key or a click made ahead: the window it went to (a click is handed on
// there) and a copy of the event.
struct HeldInput {
    QPointer<QObject> window;
    std::unique_ptr<QEvent> event;
};

// How long held keys wait for a control to take them once the box is
// answered (a window manager gives the activation back to the window below
// a little later), in steps of kFocusWaitStepMs.
constexpr int kFocusWaitStepMs = 20;
constexpr int kFocusWaitSteps = 50;
// How often a close request that came while a box came up asks whether the
// command has ended.
constexpr int kCloseWaitStepMs = 20;

bool IsKey(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease;
}

bool IsClick(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
           || type == QEvent::MouseButtonDblClick;
}

struct State {
    std::deque<HeldInput> held;
    int boxes = 0;
    // A refusal was told: what is held until the boxes are answered is
    // dropped, and so far this many keys and clicks were.
    bool refused = false;
    int dropped = 0;
    // Keys and clicks held for a window that has gone (hidden or closed)
    // and that no other window was there to take.
    int lost = 0;
    int handingOn = 0;
    // For each input being handed on, the innermost last: the window the
    // input went to when it was sent.
    std::vector<QPointer<QWidget>> sentTo;
    // A window the input handed on opened: the keys after it are typed
    // there once it has the focus.
    QPointer<QWidget> opened;
    bool draining = false;
    // The keys paused since the innermost box opened: it takes keys now.
    bool armed = false;
    bool scheduled = false;
    int focusWaits = 0;
    bool watching = false;
    // Since the grower's last key or click, or the opening of a box.
    QElapsedTimer sinceInput;
    // The window active when the outermost box opened: held keys go to its
    // focus control when no control has the focus once the box is gone.
    QPointer<QWidget> windowBelow;
    // Close requests that came while a box came up, and the event loop
    // level of the command that raised the box: they are carried out once
    // control is back below that command.
    std::vector<QPointer<QWindow>> closes;
    int commandLevel = 0;
    int drainLevel = 0;
    bool closesScheduled = false;
};

State &state()
{
    static State s;
    return s;
}

// Whether a key made while a box is open was typed before the box could be
// read: it follows the last key (or the box's opening) without a pause.
bool TypedBeforeBoxRead(State &s, bool made)
{
    if (s.armed)
        return false;
    if (s.sinceInput.elapsed() >= TypedAhead::PauseMs) {
        s.armed = true;
        return false;
    }
    if (made)
        s.sinceInput.restart();
    return true;
}

bool Made(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::MouseButtonPress;
}

// Drops the held input, counting the keys and clicks made.
void DropHeld(State &s)
{
    for (const HeldInput &input : s.held)
        if (Made(input.event->type()))
            ++s.dropped;
    s.held.clear();
}

// Whether a modal window other than the window (and its own) blocks it.
bool Blocked(const QWindow *window)
{
    const QWindow *modal = QGuiApplication::modalWindow();
    return window && modal && modal != window
           && !modal->isAncestorOf(window, QWindow::IncludeTransients);
}

// Whether a window is shown and not blocked by a modal window above it.
bool TakesInput(const QWidget *window)
{
    return window && window->isVisible() && !Blocked(window->windowHandle());
}

// The window where input goes now, by what the toolkit knows: a popup, the
// topmost modal window, or the active window.
QWidget *FrontWindow()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// The window a key handed on now was typed for: the front window, or the
// window the input handed on opened while it waits to become active.
QWidget *KeyWindow(const State &s)
{
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return FrontWindow();
    if (s.opened && s.opened->isVisible())
        return s.opened;
    return QApplication::activeWindow();
}

// The control a key handed on goes to now: the focus control of the key's
// window, once that window has the focus; none while it has not.
QObject *KeyTarget(const State &s)
{
    QWidget *window = KeyWindow(s);
    if (!TakesInput(window))
        return nullptr;
    // A menu takes the keys itself, whatever control has the focus.
    if (window == QApplication::activePopupWidget())
        return window->focusWidget() ? window->focusWidget() : window;
    QWidget *focus = QApplication::focusWidget();
    if (focus)
        return focus->window() == window ? focus : nullptr;
    return QApplication::activeWindow() == window ? window : nullptr;
}

// Where a key goes when no window took the focus in time: the window it
// was typed for, or the window below the box, whichever is still shown
// and open to input; none when neither is.
QObject *KeyTargetAfterWaiting(const State &s)
{
    for (QWidget *window : {KeyWindow(s), static_cast<QWidget *>(s.windowBelow.data())})
        if (TakesInput(window))
            return window->focusWidget() ? window->focusWidget() : window;
    return nullptr;
}

// The window a held click was made in, while it still takes input.
QObject *ClickTarget(const HeldInput &input)
{
    auto *window = qobject_cast<QWindow *>(input.window.data());
    return window && window->isVisible() && !Blocked(window) ? window : nullptr;
}

// The control a refusal left the focus in: the focus control, or, while
// the window below the box has not got the activation back yet, the
// control that gets the focus with it.
QWidget *RefusedControl(const State &s)
{
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    QWidget *window = s.windowBelow ? s.windowBelow.data() : QApplication::activeWindow();
    if (!window || !window->isVisible())
        return nullptr;
    return window->focusWidget() ? window->focusWidget() : window;
}

// The boxes of a refusal are answered: what was held is dropped, and the
// grower is told when anything was, in the window of the refusal beside
// the control that kept the focus.
void EndRefusal(State &s)
{
    DropHeld(s);
    s.refused = false;
    s.focusWaits = 0;
    s.opened = nullptr;
    if (std::exchange(s.dropped, 0) == 0)
        return;
    if (QWidget *control = RefusedControl(s))
        ShowFieldNotice(*control, TypedAhead::DroppedText());
    else
        SetStatusText(TypedAhead::DroppedText());
}

} // namespace

TypedAhead::TypedAhead() : QObject(qApp) {}

TypedAhead &TypedAhead::instance()
{
    static TypedAhead *watcher = new TypedAhead;
    return *watcher;
}

void TypedAhead::Watch()
{
    State &s = state();
    if (s.watching || !qApp)
        return;
    s.watching = true;
    s.sinceInput.start();
    qApp->installEventFilter(&instance());
}

bool TypedAhead::Pending()
{
    const State &s = state();
    return !s.held.empty() || !s.closes.empty();
}

bool TypedAhead::BoxIsOpen()
{
    return state().boxes > 0;
}

TypedAhead::Step::Step() : boxesBefore_(MessageBoxesAsked())
{}

bool TypedAhead::Step::End(bool Passed) const
{
    if (!Passed && BoxShown())
        Refused();
    return Passed;
}

bool TypedAhead::Step::BoxShown() const
{
    return MessageBoxesAsked() != boxesBefore_;
}

void TypedAhead::Refused()
{
    State &s = state();
    s.refused = true;
    DropHeld(s);
    instance().schedule();
}

QString TypedAhead::DroppedText()
{
    return TextInLanguage("Det som skrevs efter avvisningen har inte använts.",
                          "What was typed after the refusal was not used.");
}

QString TypedAhead::LostText()
{
    return TextInLanguage("Det som skrevs för ett fönster som har stängts har inte använts.",
                          "What was typed for a window that has closed was not used.");
}

void TypedAhead::KeyTakenFromBlockedWindow()
{
    State &s = state();
    if (s.boxes > 0)
        TypedBeforeBoxRead(s, true);
    else
        s.sinceInput.restart();
}

void TypedAhead::TakenKeysComing()
{
    State &s = state();
    if (s.boxes > 0 && !s.armed)
        s.sinceInput.restart();
}

TypedAhead::BoxOpen::BoxOpen()
{
    Watch();
    State &s = state();
    if (s.boxes == 0)
        s.windowBelow = QApplication::activeWindow();
    // The input queued now was made before the box could be seen: it is
    // taken in before the box shows (once the box blocks the window below,
    // the toolkit would throw away the keys sent there). Only the input:
    // timers wait, and a close request (the window manager's, for a window
    // of the command still at work) is held until the command has ended.
    if (!s.draining) {
        s.draining = true;
        s.drainLevel = QThread::currentThread()->loopLevel();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
        s.draining = false;
    }
    ++s.boxes;
    armedBefore_ = s.armed;
    s.armed = false;
    s.sinceInput.restart();
}

TypedAhead::BoxOpen::~BoxOpen()
{
    State &s = state();
    --s.boxes;
    s.armed = armedBefore_;
    if (s.boxes == 0 && (!s.held.empty() || s.refused))
        instance().schedule();
}

bool TypedAhead::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    State &s = state();
    if (type == QEvent::Close && s.draining && watched->isWindowType()) {
        s.commandLevel = s.closes.empty() ? s.drainLevel : std::min(s.commandLevel, s.drainLevel);
        s.closes.emplace_back(static_cast<QWindow *>(watched));
        closeWhenCommandEnded();
        return true;
    }
    // A window that input handed on opens takes the keys typed after it.
    if (type == QEvent::Show && s.handingOn > 0 && s.boxes == 0 && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        const Qt::WindowType kind = widget->windowType();
        if (widget->isWindow() && kind != Qt::ToolTip && kind != Qt::Popup) {
            s.opened = widget;
            if (!s.held.empty())
                schedule();
        }
        return false;
    }
    // The toolkit hands the input of the window system to a window first,
    // then to the control in it; what it sends itself (and what is handed on
    // here) is not the grower's.
    if (!event->spontaneous() || !watched->isWindowType() || !(IsKey(type) || IsClick(type)))
        return false;
    const bool made = Made(type);
    if (s.draining) {
        hold(watched, *event);
        return true;
    }
    if (s.boxes > 0) {
        // A click on the box is its own; a key that follows the last one
        // without a pause was typed before the box could be read.
        if (IsClick(type) || !TypedBeforeBoxRead(s, made))
            return false;
        hold(watched, *event);
        return true;
    }
    // Input made while a refusal is told goes with what it drops.
    if (s.refused) {
        hold(watched, *event);
        return true;
    }
    if (made)
        s.sinceInput.restart();
    // Input made while held input waits comes after it, also while a
    // dialog that the input handed on opened waits for it.
    if (!s.held.empty()) {
        hold(watched, *event);
        schedule();
        return true;
    }
    return false;
}

void TypedAhead::hold(QObject *window, const QEvent &event)
{
    state().held.push_back({window, std::unique_ptr<QEvent>(event.clone())});
}

void TypedAhead::schedule()
{
    State &s = state();
    if (s.scheduled)
        return;
    s.scheduled = true;
    QTimer::singleShot(s.focusWaits > 0 ? kFocusWaitStepMs : 0, this, [this] { handOn(); });
}

void TypedAhead::closeWhenCommandEnded()
{
    State &s = state();
    if (s.closesScheduled)
        return;
    s.closesScheduled = true;
    QTimer::singleShot(kCloseWaitStepMs, this, [this] {
        State &s = state();
        s.closesScheduled = false;
        // A box or dialog of the command still waits for an answer, or the
        // command goes on: the close waits.
        if (s.boxes > 0 || s.draining || QThread::currentThread()->loopLevel() > s.commandLevel) {
            closeWhenCommandEnded();
            return;
        }
        // As the window system's own request would: a window a modal
        // window blocks by then is not closed.
        for (const QPointer<QWindow> &window : std::exchange(s.closes, {}))
            if (window && window->isVisible() && !Blocked(window))
                window->close();
    });
}

void TypedAhead::handOn()
{
    State &s = state();
    s.scheduled = false;
    // A box still at work, or about to show: its end hands on the rest.
    if (s.boxes > 0 || s.draining)
        return;
    // The work of a key handed on goes on: the rest waits for it, unless it
    // opened a dialog or a menu (with an event loop of its own) that the
    // rest was typed for. There one key goes at a time, so that a key that
    // ends the dialog leaves the rest to what comes after it.
    const bool inOpenedDialog = s.handingOn > 0;
    if (inOpenedDialog) {
        QWidget *front = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                           : QApplication::activeModalWidget();
        if (!front || front == s.sentTo.back())
            return;
    }
    if (s.refused) {
        EndRefusal(s);
        return;
    }
    while (!s.held.empty()) {
        HeldInput &next = s.held.front();
        QObject *target = nullptr;
        if (IsKey(next.event->type())) {
            target = KeyTarget(s);
            if (!target && s.focusWaits < kFocusWaitSteps) {
                ++s.focusWaits;
                schedule();
                return;
            }
            if (!target)
                target = KeyTargetAfterWaiting(s);
        } else {
            target = ClickTarget(next);
        }
        s.focusWaits = 0;
        const std::unique_ptr<QEvent> event = std::move(next.event);
        s.held.pop_front();
        if (!target) {
            if (Made(event->type()))
                ++s.lost;
            continue;
        }
        s.sentTo.emplace_back(FrontWindow());
        ++s.handingOn;
        QCoreApplication::sendEvent(target, event.get());
        --s.handingOn;
        s.sentTo.pop_back();
        // A key handed on was refused: the rest were typed after it.
        if (s.refused) {
            EndRefusal(s);
            return;
        }
        // One input a turn of the event loop, as typed: what the input
        // handed on left for later (an editor's Enter takes its text once
        // the key is through) is done before the next one comes.
        if (inOpenedDialog || !s.held.empty()) {
            if (!s.held.empty())
                schedule();
            return;
        }
    }
    s.opened = nullptr;
    if (std::exchange(s.lost, 0) > 0)
        SetStatusText(LostText());
}

} // namespace brumeo
