#pragma once

#include <QObject>
#include <QString>

namespace brumeo {

// Keys and clicks a grower makes ahead, while the program is still busy
// with the one before: a box that the work raises must not take them. They
// were meant for the window below, the cell the grower moved to, and a
// Return among them would answer the box unseen.
//
// While a box is open (BoxOpen), the input already queued when it opened
// and every key that follows without a pause (the grower typing on, not yet
// having read the box) is held; once the keys pause for PauseMs the box
// takes keys as any window, and a click on it is always its own. So a
// question is answered only by a key or click made for it, never by keys
// typed before it could be read.
//
// What happens to the held input depends on how the work that raised the
// box ends:
// - It goes on (the box told something, or asked and was answered): when
//   the last box is answered, the held input is handed on in the order it
//   was made, each key to the control that has the focus then and each
//   click to the window it was made in, as if made there now. The work has
//   gone where it would have gone without the box, so what was typed for
//   the next control, row or column lands in it; a box that the handing on
//   raises holds the rest again. Input made while held input waits joins
//   the end of it.
//   A key handed on that opens a dialog or a window hands the keys after
//   it to that dialog or window, in order, once it has the focus (input
//   made meanwhile joins the end); a key that closes it leaves the rest to
//   what comes after it. Input is never handed to a window that is hidden,
//   closed or blocked by a dialog by then: when no window is there to take
//   it, it is used nowhere and the status line says so (LostText).
// - It is refused (Refused: the box said why a value or a row cannot be
//   stored, and the field or row stays to be mended, keeping the focus):
//   the keys typed after the refused one were meant for a field, row or
//   column the grower never got to. They are used nowhere, neither in the
//   refused field nor anywhere else; what was held until the boxes are
//   answered is dropped, and the window of the refusal says, beside the
//   control that kept the focus (fieldnotice.h), that what was typed after
//   the refusal was not used. A refusal of a key that leaves the focus
//   where the keys after it were typed for (Enter confirming a grid cell,
//   which stays on the cell) is no refusal here: the box only tells, and
//   the keys typed on, a correction of the cell, go to the cell.
//
// Every path that refuses tells it here: the actions of the controls
// (RunReported: an action that raised a box and then failed was refused),
// the exit checks of fields (ExitValidator) and the cells of grids
// (DbGrid).
//
// A box takes in only the input queued when it comes up: timers wait, and
// a close request that comes then (a window manager's, for a window whose
// command is still at work) is carried out once the command has ended, as
// it would have been without the box.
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

    // A step that may refuse what the grower asked for (an action of a
    // control, a check, a close), watched from its start: when it ends
    // refused after a box said why, the refusal is told (Refused).
    class Step {
    public:
        Step();
        // Passed: how the step ended. Returns it.
        bool End(bool Passed) const;
        // Whether a box was asked since the step began.
        bool BoxShown() const;

    private:
        int boxesBefore_;
    };

    // Starts watching the program's input (once).
    static void Watch();
    // Whether held input waits to be handed on (or a close request held
    // while a box came up waits for its command to end).
    static bool Pending();
    // Whether a box is open.
    static bool BoxIsOpen();
    // The input being handled was refused, after a box that said why: the
    // input held now and until the boxes are answered is dropped.
    static void Refused();
    // What the window of a refusal says when input typed after it was
    // dropped, in the program's language.
    static QString DroppedText();
    // What the status line says when input was held for a window that has
    // gone, and no window was there to take it.
    static QString LostText();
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
    void closeWhenCommandEnded();
};

} // namespace brumeo
