/*
 * Builds a modal dialog with two masked period fields and an hours field, laid out in a grid with
 * their labels. Choose relabels the fields for the plan's kind of period and the language, fills
 * in the presets and runs the dialog. An OK close passes through FormCloseQuery, which checks the
 * period range first and the hours second and keeps the dialog open on the first field that fails.
 * Only after an OK that passes both checks does Choose return the trimmed texts.
 */
#include "shell/workinginputdialog.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/workingtime.h"
#include "core/time/periodwords.h"
#include "platform/ui/maskedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brumeo {

FormInstance<TArbInpForm> ArbInpForm;

TArbInpForm::TArbInpForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("ArbInpForm"));
    FromEdit = new MaskEdit(this);
    FromEdit->setObjectName(QStringLiteral("FromEdit"));
    ToEdit = new MaskEdit(this);
    ToEdit->setObjectName(QStringLiteral("ToEdit"));
    for (MaskEdit *e : {FromEdit, ToEdit})
        e->SetEditMask(QStringLiteral("0000\\-000;1;_"));
    HoursEdit = new QLineEdit(this);
    HoursEdit->setObjectName(QStringLiteral("HoursEdit"));
    // The hours are read as every typed number is, at OK: a key the field
    // dropped silently would make "37,5" hours 375.
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(this);
    // The Cancel text is set once here; the title and the labels are set again on each Choose.
    cancel->setText(GlobSettings.EngelskText ? QStringLiteral("Cancel") : QStringLiteral("Avbryt"));
    // OK is the default button, so Enter in any field tries an OK close and goes through
    // FormCloseQuery.
    ok->setDefault(true);
    SetButtonResult(ok, ModalResult::Ok);
    SetButtonResult(cancel, ModalResult::Cancel);
    fromLabel_ = new QLabel(this);
    toLabel_ = new QLabel(this);
    hoursLabel_ = new QLabel(this);
    unitLabel_ = new QLabel(this);
    // Each label's ampersand key moves the focus to its field through the buddy link.
    fromLabel_->setBuddy(FromEdit);
    toLabel_->setBuddy(ToEdit);
    hoursLabel_->setBuddy(HoursEdit);
    auto *layout = new QGridLayout(this);
    layout->addWidget(fromLabel_, 0, 0);
    layout->addWidget(FromEdit, 0, 1);
    layout->addWidget(toLabel_, 1, 0);
    layout->addWidget(ToEdit, 1, 1);
    layout->addWidget(hoursLabel_, 2, 0);
    layout->addWidget(HoursEdit, 2, 1);
    layout->addWidget(unitLabel_, 2, 2);
    layout->addWidget(ok, 3, 0);
    layout->addWidget(cancel, 3, 1);
}

std::optional<WorkingTimeChoice> TArbInpForm::Choose(const QString &Caption, const QString &From,
                                                     const QString &To, const QString &Hours)
{
    const bool english = GlobSettings.EngelskText;
    setWindowTitle(Caption);
    // The periods of the plan's kind; the working time stays hours a week.
    fromLabel_->setText(PeriodLabel("&Fr.o.m ", "&From", Gnd.PeriodsPerYear));
    toLabel_->setText(PeriodLabel("&T.o.m ", "&To", Gnd.PeriodsPerYear));
    hoursLabel_->setText(english ? QStringLiteral("&Working time") : QStringLiteral("&Arbetstid"));
    unitLabel_->setText(english ? QStringLiteral("hours/week") : QStringLiteral("tim/vecka"));
    // The presets are written before the focus goes to FromEdit, so the dialog opens with the
    // cursor in the from-period.
    FromEdit->SetValue(From);
    ToEdit->SetValue(To);
    HoursEdit->setText(Hours);
    FromEdit->setFocus();
    // ShowModal blocks until the dialog closes; any result other than OK, the window's close box
    // included, gives no choice.
    if (ShowModal() != ModalResult::Ok)
        return std::nullopt;
    // Trimmed copies are returned; the checks in FormCloseQuery saw the untrimmed texts.
    return WorkingTimeChoice{FromEdit->Value().trimmed(), ToEdit->Value().trimmed(),
                             HoursEdit->text().trimmed()};
}

bool TArbInpForm::FormCloseQuery()
{
    // A close other than OK is never checked, so the user can always leave with bad input by
    // cancelling.
    if (GetModalResult() != ModalResult::Ok)
        return true;
    const WorkingTimeRangeRefusal refusal =
        CheckWorkingTimeRange(FromEdit->Value(), ToEdit->Value());
    if (!refusal.Text.isEmpty()) {
        ShowWarning(refusal.Text);
        MaskEdit *field = refusal.AtFrom ? FromEdit : ToEdit;
        field->setFocus();
        // The refused text is selected so the next keys replace it.
        field->selectAll();
        return false;
    }
    if (const QString problem = WorkingHoursProblem(HoursEdit->text()); !problem.isEmpty()) {
        ShowWarning(problem);
        HoursEdit->setFocus();
        HoursEdit->selectAll();
        return false;
    }
    return true;
}

} // namespace brumeo
