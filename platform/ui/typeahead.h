#pragma once

#include <QObject>

namespace brumeo {

// Keys and clicks a grower makes ahead, while the program is still busy
// with the one before: a box that the work raises must not take them. They
// were meant for the window below, the cell the grower moved to, and a
// Return among them would answer the box unseen.
//
// While a box is open (BoxOpen), the input already queued when it opened
// and every key that follows without a pause (the grower typing on, not yet
// having read the box) is held; once the keys pause for PauseMs the box
// takes keys as any window, and a click on it is always its own. When the
// last box is answered, the held input is handed on in the order it was
// made, each key to the control that has the focus then and each click to
// the window it was made in, as if made there now: what was typed for the
// next cell lands in it, and a box that the handing on raises holds the
// rest again. Input made while held input waits joins the end of it.
//
// The application object watches the input from the start; the first box
// starts the watch where it has not.
class TypedAhead : public QObject {
    Q_OBJECT
public:
    // A key within this many milliseconds of the grower's last key or click,
    // or of the box's opening, was typed before the box could be read.
    static constexpr int PauseMs = 600;

    // For its lifetime a box is open. Made just before the box shows: takes
    // in the input queued until then.
    class BoxOpen {
    public:
        BoxOpen();
        ~BoxOpen();
        BoxOpen(const BoxOpen &) = delete;
        BoxOpen &operator=(const BoxOpen &) = delete;

    private:
        bool armedBefore_;
    };

    // Starts watching the program's input (once).
    static void Watch();
    // Whether held input waits to be handed on.
    static bool Pending();
    // Whether a box is open.
    static bool BoxIsOpen();
    // A key the window system sent to a window the box blocks, taken off
    // before the toolkit dropped it (BlockedKeys): it counts as made now.
    static void KeyTakenFromBlockedWindow();
    // The keys taken so are sent again now, to a window that can take
    // them: they keep the standing they had when made (typed before the box
    // could be read, or not).
    static void TakenKeysComing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TypedAhead();
    static TypedAhead &instance();
    void hold(QObject *window, const QEvent &event);
    void schedule();
    void handOn();
};

} // namespace brumeo
