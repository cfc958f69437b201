#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace brumeo {

// Runs a check when the focus leaves a control for another control of the
// program (not when the focus just goes away, as when the control is hidden
// or destroyed). A check that refuses shows its own message and returns false;
// the focus then goes back to the control (its text selected). While the
// check runs, further focus changes (a message box taking the focus, the
// refocus itself) run no check, neither this one nor another field's.
class ExitValidator : public QObject {
    Q_OBJECT
public:
    using Check = std::function<bool()>;

    // Attaches a validator owned by the control.
    static ExitValidator *Attach(QWidget *control, Check check);

    bool IsChecking() const { return checking_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ExitValidator(QWidget *control, Check check);

    QWidget *control_;
    Check check_;
    bool checking_ = false;
};

} // namespace brumeo
