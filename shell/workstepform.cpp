/*
 * Shows the work-step table in a grid with a navigator and a mode label, and keeps the window out
 * of the window list. The data source's state hook keeps the mode label current and, when a new
 * row is started, pulls the focus into the grid's first column. The type button settles any
 * pending edit and hands the current step and its type to PushStepType with the connection; a step
 * with no type only gets a warning.
 */
#include "shell/workstepform.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/rules/worksteprules.h"
#include "platform/db/silentabort.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/modeindicator.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TArbMomForm> ArbMomForm;

TArbMomForm::TArbMomForm(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("ArbMomForm"));
    // Kept out of the window list, so no numbered Window menu item is made for it.
    SetInWindowList(false);
    StepsSource.SetDataSet(&MastData->TbArbMom);
    StepsSource.OnStateChange = [this](DataSource &) {
        // Runs on every state change of the table, so the label always shows its current mode.
        ShowMode(*ModeLabel, QString(), MastData->TbArbMom.State());
        // The navigator's "+" takes no focus: a new task is typed into the
        // grid's new row even when the type button had the focus, where the
        // first keys went to the button.
        QWidget *focus = QApplication::focusWidget();
        // Focus moves only when this window is active and the focus is outside the grid, so an
        // insert started elsewhere does not take the focus and typing already in the grid is not
        // disturbed.
        if (MastData->TbArbMom.State() == DatasetState::Insert && isActiveWindow() &&
            focus != DBGrid1 && !DBGrid1->isAncestorOf(focus)) {
            // Column 0 is the step name, so the new row starts there.
            DBGrid1->SetSelectedIndex(0);
            DBGrid1->setFocus();
        }
    };
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    DBNavigator1 = new DbNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->SetVisibleButtons({NavigateBtn::First, NavigateBtn::Prior, NavigateBtn::Next,
                                     NavigateBtn::Last, NavigateBtn::Insert, NavigateBtn::Delete,
                                     NavigateBtn::Post, NavigateBtn::Cancel});
    DBNavigator1->SetDataSource(&StepsSource);
    ModeLabel = new QLabel(this);
    top->addWidget(DBNavigator1);
    top->addWidget(ModeLabel);
    top->addStretch();
    outer->addLayout(top);
    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DbGridColumn moment, type;
    moment.FieldName = QStringLiteral("Moment");
    type.FieldName = QStringLiteral("MomTyp");
    DBGrid1->SetColumns({moment, type});
    DBGrid1->SetDataSource(&StepsSource);
    outer->addWidget(DBGrid1, 1);
    TypeButton = new QPushButton(this);
    TypeButton->setObjectName(QStringLiteral("TypeButton"));
    outer->addWidget(TypeButton);
    connect(TypeButton, &QPushButton::clicked, this, Reported([this] { TypeClick(); }));
    SetLanguage();
    resize(340, 420);
}

void TArbMomForm::SetLanguage()
{
    const bool english = GlobSettings.EngelskText;
    setWindowTitle(english ? QStringLiteral("Labor tasks") : QStringLiteral("Arbetsmoment"));
    DBGrid1->SetColumnTitle(0, english ? QStringLiteral("Task") : QStringLiteral("Moment"));
    DBGrid1->SetColumnTitle(1, english ? QStringLiteral("Task type") : QStringLiteral("MomTyp"));
    TypeButton->setText(english ? QStringLiteral("&Task type to work rows")
                                : QStringLiteral("&Momenttyp till arbetsrader"));
    TypeButton->setToolTip(
        english ? QStringLiteral("Writes the task type of the current row into all work rows")
                : QStringLiteral("Skriver in momenttyp på aktuell rad till alla arbetsrader"));
}

void TArbMomForm::FormShow()
{
    // The table is opened on the first show only; later shows keep its cursor.
    if (!MastData->TbArbMom.Active())
        MastData->TbArbMom.Open();
}

void TArbMomForm::FormActivate()
{
    SetLanguage();
}

bool TArbMomForm::FormCloseQuery()
{
    Dataset &steps = MastData->TbArbMom;
    // A pending edit is settled before the window closes; the close is never refused here.
    if (steps.Active())
        steps.CheckBrowseMode();
    return true;
}

void TArbMomForm::TypeClick()
{
    Dataset &steps = MastData->TbArbMom;
    // A closed or empty table has no current step to push.
    if (!steps.Active() || steps.IsEmpty())
        return;
    // The pending edit is settled first, so the type passed on below is the current row's value
    // after settling.
    steps.CheckBrowseMode();
    const Field &type = steps.FieldByName(QStringLiteral("MomTyp"));
    // A null type is stopped with a warning instead of being handed to PushStepType.
    if (type.IsNull()) {
        ShowWarning(GlobSettings.EngelskText ? QStringLiteral("The task has no type.")
                                             : QStringLiteral("Momentet har ingen momenttyp."));
        return;
    }
    // The step's Moment text and its type as an integer go to PushStepType with the connection,
    // not through the open table.
    PushStepType(MastData->ADOConn, steps.FieldByName(QStringLiteral("Moment")).AsString(),
                 type.AsInteger());
}

} // namespace brumeo
