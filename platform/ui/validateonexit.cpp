#include "platform/ui/validateonexit.h"

#include "platform/db/receivercallback.h"
#include "platform/ui/application.h"
#include "platform/ui/focusmove.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/typeahead.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace brumeo {

QString ControlCaption(const QWidget &Control)
{
    const QWidget *window = Control.window();
    if (!window)
        return {};
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->buddy() != &Control)
            continue;
        QString text = label->text();
        text.remove(QLatin1Char('&'));
        text = text.trimmed();
        if (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

namespace {

// One check at a time in the whole program: while a check runs (and shows
// its box, and puts the focus back), the focus changes it causes must not
// start the checks of other fields, or two refusing fields would pull the
// focus to and fro.
bool anyCheckRunning = false;

constexpr char kCancelling[] = "brumeoCancelsWithoutChecks";

bool Cancelling(const QWidget *control)
{
    return control && control->property(kCancelling).toBool();
}

class EnterWatcher : public QObject {
public:
    EnterWatcher(QWidget *control, std::function<void()> entered)
        : QObject(control), entered_(std::move(entered))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && !anyCheckRunning && !FocusMovesWithWindow(*event)
            && !TakenDown(parent()))
            entered_();
        return false;
    }

private:
    std::function<void()> entered_;
};

} // namespace

bool ExitValidator::AnyCheckRunning()
{
    return anyCheckRunning;
}

ExitValidator *ExitValidator::Attach(QWidget *control, Check check)
{
    auto *validator = control->findChild<ExitValidator *>(QString(), Qt::FindDirectChildrenOnly);
    if (!validator)
        validator = new ExitValidator(control);
    validator->checks_.push_back(std::move(check));
    return validator;
}

ExitValidator::ExitValidator(QWidget *control) : QObject(control), control_(control)
{
    control->installEventFilter(this);
}

bool ExitValidator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != control_ || event->type() != QEvent::FocusOut || anyCheckRunning
        || TakenDown(control_))
        return false;
    // Leaving the window (another program, a menu, a popup) is not leaving
    // the field.
    if (FocusMovesWithWindow(*event))
        return false;
    // Only a move to another control is leaving the field; the focus going
    // nowhere (the control hidden or being destroyed) is not.
    if (!QApplication::focusWidget())
        return false;
    // Cancel gives up the text: it is not checked on the way.
    if (Cancelling(QApplication::focusWidget()))
        return false;

    checking_ = anyCheckRunning = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = anyCheckRunning = false; }
    } reset{checking_};

    const QPointer<QWidget> next = QApplication::focusWidget();
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    const int boxesBefore = MessageBoxesAsked();
    // A check may attach another one: walk by index.
    for (std::size_t i = 0; i < checks_.size(); ++i) {
        const Check check = checks_[i];
        bool passed = false;
        RunReported([&] { passed = check(); });
        if (passed)
            continue;
        KeepRefusedControl(*control_);
        return false;
    }
    if (MessageBoxesAsked() != boxesBefore && next)
        EnterAsTabbedTo(*next, reason);
    return false;
}

void ExitValidator::EnterAsTabbedTo(QWidget &Next, Qt::FocusReason Reason)
{
    // A box the checks showed (telling, not refusing) took the focus before
    // the field Tab went to had it: the field gets it back only as the box
    // closes, as a window gets its focus back, which selects nothing. Its
    // text is selected as Tab selects it, so that the keys typed on after
    // Tab replace it, as they would have without the box.
    if (Reason != Qt::TabFocusReason && Reason != Qt::BacktabFocusReason)
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(&Next); edit && edit->inputMask().isEmpty())
        edit->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(&Next))
        spin->selectAll();
}

void KeepRefusedControl(QWidget &Control)
{
    // The key or click that left the control is refused with its text:
    // what was typed after it is used nowhere.
    TypedAhead::Refused();
    Control.setFocus(Qt::OtherFocusReason);
    // Selected once the control has seen its focus go (which takes the
    // selection away), for the text to be typed anew.
    QTimer::singleShot(0, &Control, [control = &Control] {
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->selectAll();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(control))
            spin->selectAll();
    });
}

void MarkAsCancelling(QWidget *control)
{
    control->setProperty(kCancelling, true);
}

void AttachEnterEvent(QWidget *control, std::function<void()> entered)
{
    new EnterWatcher(control, std::move(entered));
}

void ControlEvents::Install(QWidget *control)
{
    AttachEnterEvent(control, [this] {
        if (OnEnter)
            RunReported(OnEnter);
    });
    ExitValidator::Attach(control, [this] {
        bool allowed = true;
        if (OnExit && !RunReported([&] { allowed = OnExit(); }))
            allowed = false;
        return allowed;
    });
}

} // namespace brumeo
