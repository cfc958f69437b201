#include "platform/ui/validateonexit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWidget>

namespace brumeo {

namespace {

// One check at a time in the whole program: while a check runs (and shows
// its box, and puts the focus back), the focus changes it causes must not
// start the checks of other fields, or two refusing fields would pull the
// focus to and fro.
bool anyCheckRunning = false;

} // namespace

ExitValidator *ExitValidator::Attach(QWidget *control, Check check)
{
    return new ExitValidator(control, std::move(check));
}

ExitValidator::ExitValidator(QWidget *control, Check check)
    : QObject(control), control_(control), check_(std::move(check))
{
    control->installEventFilter(this);
}

bool ExitValidator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != control_ || event->type() != QEvent::FocusOut || anyCheckRunning)
        return false;
    // Leaving the window (another program, a menu, a popup) is not leaving
    // the field.
    switch (static_cast<QFocusEvent *>(event)->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        break;
    }
    // Only a move to another control is leaving the field; the focus going
    // nowhere (the control hidden or being destroyed) is not.
    if (!QApplication::focusWidget())
        return false;

    checking_ = anyCheckRunning = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = anyCheckRunning = false; }
    } reset{checking_};

    if (check_())
        return false;
    control_->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(control_))
        edit->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(control_))
        spin->selectAll();
    return false;
}

} // namespace brumeo
