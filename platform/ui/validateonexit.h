#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace brumeo {

// The name a check's message gives an entry field: the text of the label
// that stands for it in its window (the label whose buddy it is, as a form
// layout's row label is), without its "&" and a closing ":"; empty when no
// label stands for it.
QString ControlCaption(const QWidget &Control);

// Runs checks when the focus leaves a control for another control of the
// program (not when the focus just goes away, as when the control is hidden
// or destroyed). A check that refuses shows its own message and returns false;
// the focus then goes back to the control (its text selected) and the checks
// after it do not run; the keys typed after the one that left it are used
// nowhere (KeepRefusedControl). While the checks run, further focus changes
// (a message box taking the focus, the refocus itself) run no check, neither
// this control's nor another field's.
//
// A control has one validator; each Attach adds a check after those attached
// before. Data-aware controls attach their own step (writing the entry into
// the field) when they are made, so the checks of a window, attached later,
// read the value the control has written.
class ExitValidator : public QObject {
    Q_OBJECT
public:
    using Check = std::function<bool()>;

    // Adds a check to the control's validator (made on first use, owned by
    // the control).
    static ExitValidator *Attach(QWidget *control, Check check);

    bool IsChecking() const { return checking_; }
    // Whether any control's checks are running (and moving the focus).
    static bool AnyCheckRunning();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ExitValidator(QWidget *control);
    static void EnterAsTabbedTo(QWidget &Next, Qt::FocusReason Reason);

    QWidget *control_;
    std::vector<Check> checks_;
    bool checking_ = false;
};

// A control whose text was refused after its message (an exit check, or a
// window's own store of the text as it is left or entered): it keeps the
// focus with its text selected, to be typed anew, and what was typed after
// the key or click that left it is used nowhere (TypedAhead::Refused).
void KeepRefusedControl(QWidget &Control);

// Marks a control that gives up what is being typed (a dialog's Cancel
// button): the focus moving to it runs no exit check, so that a text the
// field refused is given up by a click on it, as by Escape.
void MarkAsCancelling(QWidget *control);

// Calls entered when the focus comes into the control from another control
// of the program: not when its window is activated again, not when a popup
// or menu closes, and not when a refused exit check puts the focus back.
void AttachEnterEvent(QWidget *control, std::function<void()> entered);

// The enter and exit events of a data-aware control: OnEnter when the
// control is entered; OnExit when it is left, after the control has written
// its entry into the field (false refuses, as an exit check). Exceptions are
// reported as the top-level handler does; one from OnExit refuses.
struct ControlEvents {
    std::function<void()> OnEnter;
    std::function<bool()> OnExit;

    void Install(QWidget *control);
};

} // namespace brumeo
