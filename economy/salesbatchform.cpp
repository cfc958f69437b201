/*
 * A modal dialog asks how many plants (in thousands) each new batch gets and, where
 * WeekdayChoiceApplies holds, which weekday digits a batch may end on. Choose sets the texts,
 * shows or hides the weekday row, runs the dialog and returns the result of a silent
 * Checked(false). While the dialog is open, FormCloseQuery runs Checked(true) whenever OK is the
 * modal result. That call warns about the first bad field and keeps the dialog open, so the dialog
 * closes on OK only with input that passes. Enter in either field takes the same path as the OK
 * button.
 */
#include "economy/salesbatchform.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "crops/rules/batchproposals.h"
#include "economy/saleslimitform.h"
#include "platform/text/typednumber.h"
#include "platform/ui/validateonexit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brumeo {

// The one shared instance of the dialog; what it last held stays in its fields for the next
// Choose.
FormInstance<TSalesBatchForm> SalesBatchForm;

TSalesBatchForm::TSalesBatchForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("SalesBatchForm"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    label1_ = new QLabel(this);
    label1_->setBuddy(Edit1);
    label2_ = new QLabel(this);
    label2_->setBuddy(Edit2);
    ok_ = new QPushButton(this);
    cancel_ = new QPushButton(this);
    ok_->setDefault(true);
    // Each button only sets the modal result, and FormCloseQuery decides whether an OK may close
    // the dialog.
    SetButtonResult(ok_, ModalResult::Ok);
    SetButtonResult(cancel_, ModalResult::Cancel);
    auto *layout = new QGridLayout(this);
    layout->addWidget(label1_, 0, 0);
    layout->addWidget(Edit1, 0, 1);
    layout->addWidget(label2_, 1, 0);
    layout->addWidget(Edit2, 1, 1);
    layout->addWidget(ok_, 2, 0);
    layout->addWidget(cancel_, 2, 1);
    // The number starts at "0", which passes the check. The weekday field starts empty, and an
    // empty text also passes, because the digit loop then has nothing to test.
    Edit1->setText(QStringLiteral("0"));
    // Enter acts as the OK button, so it goes through FormCloseQuery and the same check as a
    // click.
    for (QLineEdit *edit : {Edit1, Edit2})
        connect(edit, &QLineEdit::returnPressed, this, [this] { PressButton(ModalResult::Ok); });
}

void TSalesBatchForm::SetLanguage()
{
    setWindowTitle(ProgramText("Skapa nya omgångar", "Create new batches"));
    label1_->setText(
        ProgramText("&Antal per ny omgång (1000-tal)", "&Plants per new batch (1000s)"));
    label2_->setText(ProgramText("&Veckodagar (0 = måndag .. 6 = söndag)",
                                 "&Weekdays (0 = Monday .. 6 = Sunday)"));
    ok_->setText(QStringLiteral("OK"));
    cancel_->setText(ProgramText("Avbryt", "Cancel"));
}

// The choice, or nothing at the first bad field. With tell it warns and moves the focus to that
// field; without tell it returns nothing silently. The plant count is checked before the weekdays.
std::optional<NewSalesBatches> TSalesBatchForm::Checked(bool tell)
{
    const auto refuse = [&](QLineEdit *where, const QString &problem) {
        if (tell) {
            ShowWarning(problem);
            where->setFocus();
        }
        return std::optional<NewSalesBatches>{};
    };
    double antal = 0;
    if (!ReadTypedNumber(Edit1->text(), antal))
        return refuse(Edit1, TypedNumberProblem(Edit1->text(), ControlCaption(*Edit1),
                                                TypedNumberKind::Decimal));
    // Zero is accepted, so a batch of 0 plants passes; only a negative number is refused.
    if (antal < 0)
        return refuse(Edit1, ProgramText("Antalet ska vara ett tal, 0 eller mer: ",
                                         "The number of plants must be 0 or more: ")
                                 + Edit1->text());
    NewSalesBatches choice;
    choice.Antal = antal;
    // Where the weekday choice does not apply, the hidden field is ignored and Weekdays keeps its
    // default.
    if (WeekdayChoiceApplies()) {
        // Only outer spaces are trimmed: "135" passes, "1 3" fails on the inner space, and
        // repeated digits such as "11" pass unchanged.
        choice.Weekdays = Edit2->text().trimmed();
        for (const QChar c : choice.Weekdays)
            if (c < QLatin1Char('0') || c > QLatin1Char('6'))
                return refuse(Edit2, ProgramText("Veckodagar skrivs som siffrorna 0 till 6: ",
                                                 "Weekdays are the digits 0 to 6: ")
                                         + Edit2->text());
    }
    return choice;
}

bool TSalesBatchForm::FormCloseQuery()
{
    // Cancel and closing the window always go. OK goes only when the input passes, and the grower
    // is warned when it does not.
    return GetModalResult() != ModalResult::Ok || Checked(true).has_value();
}

std::optional<NewSalesBatches> TSalesBatchForm::Choose()
{
    SetLanguage();
    // Weekdays only where the periods are days: a week or a month holds
    // every weekday.
    label2_->setVisible(WeekdayChoiceApplies());
    Edit2->setVisible(WeekdayChoiceApplies());
    // Focus and a full selection let the grower type over the number kept from the last use.
    Edit1->setFocus();
    Edit1->selectAll();
    if (ShowModal() != ModalResult::Ok)
        return std::nullopt;
    // Re-runs the check without warnings on the text FormCloseQuery already accepted, to build the
    // returned choice.
    return Checked(false);
}

} // namespace brumeo
