#include "tests/support/inputahead.h"

#include "platform/ui/blockedkeys.h"
#include "platform/ui/typeahead.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace brumeo::test {

namespace {

// The window a typed key goes to: the modal box when one is up, else the
// window with the focus.
QWindow *KeyWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal->windowHandle();
    return QGuiApplication::focusWindow();
}

// Hands an X key event to the program's filters of X events, as the
// toolkit does with what the X server sends; true when one took it.
bool FilteredAsXEvent(xcb_key_press_event_t key)
{
    qintptr result = 0;
    return QAbstractEventDispatcher::instance()->filterNativeEvent(
        QByteArrayLiteral("xcb_generic_event_t"), &key, &result);
}

QWindow *WindowOfId(xcb_window_t id)
{
    for (QWindow *window : QGuiApplication::allWindows())
        if (window->handle() && window->winId() == id)
            return window;
    return nullptr;
}

// What the toolkit makes of an X key event no filter took: the key, to the
// window it names.
void DeliverXKey(const xcb_key_press_event_t &key)
{
    QWindow *window = WindowOfId(key.event);
    if (!window)
        return;
    const char c = static_cast<char>(key.detail);
    if ((key.response_type & 0x7f) == XCB_KEY_PRESS)
        QTest::keyPress(window, c);
    else
        QTest::keyRelease(window, c);
}

// A key the program sends again through the X server comes back later.
void SendAgainThroughServer(const xcb_key_press_event_t &key)
{
    xcb_key_press_event_t back = key;
    back.response_type |= 0x80;
    QTimer::singleShot(1, [back] {
        if (!FilteredAsXEvent(back))
            DeliverXKey(back);
    });
}

void TypeAsXSends(QWidget *window, char c)
{
    BlockedKeys::Watch(SendAgainThroughServer);
    xcb_key_press_event_t key{};
    key.detail = static_cast<xcb_keycode_t>(c);
    key.event = static_cast<xcb_window_t>(window->window()->winId());
    for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
        key.response_type = type;
        if (!FilteredAsXEvent(key))
            DeliverXKey(key);
    }
}

} // namespace

InputAhead &InputAhead::TypeThroughX(QWidget *Window, const QString &Text)
{
    const QPointer<QWidget> window = Window;
    for (const QChar c : Text)
        steps_.push_back({[this, window, c] {
            if (!window)
                return;
            const QWindow *modal = QGuiApplication::modalWindow();
            if (modal && modal != window->window()->windowHandle())
                ++sentToBlocked_;
            TypeAsXSends(window, c.toLatin1());
        }});
    return *this;
}

InputAhead &InputAhead::Type(const QString &Text)
{
    for (const QChar c : Text)
        steps_.push_back({[c] {
            if (QWindow *window = KeyWindow())
                QTest::keyClick(window, c.toLatin1());
        }});
    return *this;
}

InputAhead &InputAhead::Key(int Key, Qt::KeyboardModifiers Modifiers)
{
    steps_.push_back({[Key, Modifiers] {
        if (QWindow *window = KeyWindow())
            QTest::keyClick(window, static_cast<Qt::Key>(Key), Modifiers);
    }});
    return *this;
}

InputAhead &InputAhead::Click(QWidget *Widget, QPoint At)
{
    const QPointer<QWidget> widget = Widget;
    const auto button = [widget, At](bool press) {
        if (!widget)
            return;
        QWindow *window = widget->window()->windowHandle();
        const QPoint in = widget->mapTo(widget->window(), At);
        if (press)
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, in);
        else
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, in);
    };
    steps_.push_back({[button] { button(true); }});
    steps_.push_back({[button] { button(false); }});
    return *this;
}

InputAhead &InputAhead::Pause(int Milliseconds)
{
    steps_.push_back({nullptr, Milliseconds});
    return *this;
}

void InputAhead::Start(int IntervalMs)
{
    intervalMs_ = IntervalMs;
    next_ = 0;
    QTimer::singleShot(intervalMs_, &context_, [this] { step(); });
}

void InputAhead::step()
{
    if (Done())
        return;
    const Step &s = steps_[next_++];
    // The next step is asked for before this one goes in: it comes at its
    // time also while what this step raises (a box) is still up.
    QTimer::singleShot(s.make ? intervalMs_ : s.pauseMs, &context_, [this] { step(); });
    if (s.make)
        s.make();
}

bool InputAhead::Wait(int TimeoutMs)
{
    return QTest::qWaitFor([this] { return Done() && !TypedAhead::Pending() && !BlockedKeys::Pending(); }, TimeoutMs);
}

bool InputAhead::Run(int IntervalMs, int TimeoutMs)
{
    Start(IntervalMs);
    return Wait(TimeoutMs);
}

} // namespace brumeo::test
