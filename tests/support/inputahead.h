#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace brumeo::test {

// Keys and clicks a grower makes ahead, at typing speed, whatever the
// program does meanwhile: each step goes in through the window system (as a
// typed key or a click comes, to the window that has the focus then, a box
// when one is up) on a later turn of the event loop than the step before, so
// that a box a step raises is up while the next steps come.
class InputAhead {
public:
    InputAhead &Type(const QString &Text);
    // Keys typed while the X server still sends them to Window (the window
    // manager has not yet given the focus to a box over it): each goes
    // first through the program's filters of X events, as an X key event to
    // Window, and, unless one takes it, on to Window, where the toolkit
    // drops it when a box blocks Window. Keys the program sends again
    // through the X server come back the same way. The text is ASCII; the
    // X key code is the character's code.
    InputAhead &TypeThroughX(QWidget *Window, const QString &Text);
    // How many of those keys a box blocked Window for when they were sent.
    int KeysSentToABlockedWindow() const { return sentToBlocked_; }
    InputAhead &Key(int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
    // A press and, a step later, the release of the left button at At in
    // Widget.
    InputAhead &Click(QWidget *Widget, QPoint At);
    // Nothing is made for this long.
    InputAhead &Pause(int Milliseconds);

    // Starts making the steps, one every IntervalMs; returns at once.
    void Start(int IntervalMs = 5);
    // Whether every step has gone in.
    bool Done() const { return next_ >= steps_.size(); }
    // Waits until every step has gone in and nothing held back from a box
    // waits to be handed on (TimeoutMs at most); false when that did not
    // happen.
    bool Wait(int TimeoutMs = 10000);
    // Starts and waits.
    bool Run(int IntervalMs = 5, int TimeoutMs = 10000);

private:
    void step();

    struct Step {
        std::function<void()> make;
        int pauseMs = 0;
    };
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int intervalMs_ = 5;
    int sentToBlocked_ = 0;
    // The steps still to come end with the object.
    QObject context_;
};

} // namespace brumeo::test
