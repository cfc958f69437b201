/*
 * Runs the dialog that deletes budget rows older than a chosen month. FormActivate sets the texts
 * in the program language and, only on a fresh opening, fills the combo box with the months of the
 * time axis. Button1Click asks for confirmation, deletes through DeleteBudgetRowsBefore and has
 * the budget window reread its month rows. The close button ends the modal run with Cancel.
 */
#include "economy/budraddelform.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/time/timeaxis.h"
#include "economy/budform.h"
#include "economy/calc/budgetpayments.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TBudRadDelForm> BudRadDelForm;

TBudRadDelForm::TBudRadDelForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("BudRadDelForm"));
    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    Label1 = new QLabel(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumContentsLength(10);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Label1->setBuddy(ComboBox1);
    row->addWidget(Label1);
    row->addWidget(ComboBox1);
    outer->addLayout(row);
    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Enter asks the deletion's question, as a click does.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    CloseButton = new QPushButton(this);
    // Deleting does not close the dialog; only this button ends it, with Cancel, so several
    // deletions can follow one another.
    SetButtonResult(CloseButton, ModalResult::Cancel);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(CloseButton);
    outer->addLayout(buttons);
}

void TBudRadDelForm::FormActivate()
{
    setWindowTitle(ProgramText("Radera gamla budgetrader", "Delete old budget rows"));
    Label1->setText(ProgramText("Radera budgetrader äldre än", "Delete budget rows older than"));
    Button1->setText(ProgramText("&Radera nu !!!!", "&Delete now !!!!"));
    CloseButton->setText(ProgramText("&Stäng", "&Close"));
    // Back from its question, or from another window, the month chosen
    // stays; the list is made as the dialog opens.
    if (ComingBack())
        return;
    // The budget rows are kept by month: each month of the axis once.
    ComboBox1->clear();
    // The axis is indexed from 1. A month is added only where it differs from the previous
    // period's, so consecutive periods in one month give one entry; for example, months A, A, B
    // give two items.
    for (int p = 1; p <= TimeAxisCount(); ++p)
        if (p == 1 || TimeAxis[p].TmSM != TimeAxis[p - 1].TmSM)
            ComboBox1->addItem(TimeAxis[p].TmSM);
    // The first month of the axis is preselected.
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setFocus();
}

void TBudRadDelForm::Button1Click()
{
    const QString month = ComboBox1->currentText().trimmed();
    // With no month chosen, nothing is asked or deleted.
    if (month.isEmpty())
        return;
    // The deletion happens only after a yes; any other answer returns with the rows untouched.
    if (!AskYes(ProgramText("Radera alla budgetrader äldre än %1?",
                            "Delete every budget row older than %1?")
                    .arg(month)))
        return;
    DeleteBudgetRowsBefore(MastData->ADOConn, month);
    // The budget window may not exist; when it does, its month rows are reread so the deleted ones
    // disappear from its grid.
    if (BudForm)
        BudForm->ReopenMonthRows();
}

} // namespace brumeo
