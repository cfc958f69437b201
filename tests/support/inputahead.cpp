#include "tests/support/inputahead.h"

#include "platform/ui/typeahead.h"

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

} // namespace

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
    return QTest::qWaitFor([this] { return Done() && !TypedAhead::Pending(); }, TimeoutMs);
}

bool InputAhead::Run(int IntervalMs, int TimeoutMs)
{
    Start(IntervalMs);
    return Wait(TimeoutMs);
}

} // namespace brumeo::test
