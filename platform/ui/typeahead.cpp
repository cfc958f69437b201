#include "platform/ui/typeahead.h"

#include "platform/text/language.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <deque>
#include <memory>
#include <utility>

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
    int handingOn = 0;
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

// Drops the held input, counting the keys and clicks made.
void DropHeld(State &s)
{
    for (const HeldInput &input : s.held) {
        const QEvent::Type type = input.event->type();
        if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress)
            ++s.dropped;
    }
    s.held.clear();
}

// The boxes of a refusal are answered: what was held is dropped, and the
// grower is told when anything was.
void EndRefusal(State &s)
{
    DropHeld(s);
    s.refused = false;
    s.focusWaits = 0;
    if (std::exchange(s.dropped, 0) > 0)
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
    return !state().held.empty();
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
    // What is queued now was made before the box could be seen: it is taken
    // in before the box shows (once the box blocks the window below, the
    // toolkit would throw away the keys sent there).
    {
        const bool drainingBefore = s.draining;
        s.draining = true;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        s.draining = drainingBefore;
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
    // The toolkit hands the input of the window system to a window first,
    // then to the control in it; what it sends itself (and what is handed on
    // here) is not the grower's.
    const QEvent::Type type = event->type();
    if (!event->spontaneous() || !watched->isWindowType() || !(IsKey(type) || IsClick(type)))
        return false;
    State &s = state();
    const bool made = type == QEvent::KeyPress || type == QEvent::MouseButtonPress;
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
    // Input made while held input waits comes after it.
    if (!s.held.empty() && s.handingOn == 0) {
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

void TypedAhead::handOn()
{
    State &s = state();
    s.scheduled = false;
    // A box (or the input handed on before) still at work, or about to
    // show: its end hands on the rest.
    if (s.boxes > 0 || s.handingOn > 0 || s.draining)
        return;
    if (s.refused) {
        EndRefusal(s);
        return;
    }
    while (!s.held.empty()) {
        HeldInput &next = s.held.front();
        QObject *target = nullptr;
        if (IsKey(next.event->type())) {
            target = QApplication::focusWidget();
            if (!target && s.focusWaits < kFocusWaitSteps) {
                ++s.focusWaits;
                schedule();
                return;
            }
            if (!target && s.windowBelow)
                target = s.windowBelow->focusWidget() ? s.windowBelow->focusWidget()
                                                      : s.windowBelow.data();
        } else {
            target = next.window;
        }
        s.focusWaits = 0;
        const std::unique_ptr<QEvent> event = std::move(next.event);
        s.held.pop_front();
        if (!target)
            continue;
        ++s.handingOn;
        QCoreApplication::sendEvent(target, event.get());
        --s.handingOn;
        // A key handed on was refused: the rest were typed after it.
        if (s.refused) {
            EndRefusal(s);
            return;
        }
    }
}

} // namespace brumeo
