/*
 * Shows the time-axis table in a grid whose period and budget-period columns are read-only and
 * whose two hours columns are editable, each typed value checked by the working-hours rule. Cells
 * of periods outside the plan are painted yellow, and the navigator's First and Last go to the
 * plan's first and last period instead of the table's. The two buttons set one hours column over a
 * range of periods through the working-time dialog and then requery the table. Showing the window
 * marks the budget as not calculated and writes the plan header before opening the table.
 */
#include "shell/workingtimeform.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/workingtime.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/silentabort.h"
#include "platform/text/numformat.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/openedits.h"
#include "shell/workinginputdialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TWorkForm> WorkForm;

namespace {

// The status flag of a budget that is not calculated.
constexpr std::uint8_t kBudgetNotCalculated = 7;

// Grid column positions, in the order SetColumns lists the fields below; the colour hook and the
// column titles rely on this order.
enum Column { PeriodColumn, OwnColumn, EmployeesColumn, MonthColumn };

int PlanFirstIndex()
{
    // Axis index of the plan's first period, found from its period code.
    return PeriodCodeToIndex(Gnd.PlanStart);
}

int PlanLastIndex()
{
    // The plan spans PlanLength axis slots from its first index: a start at index 21 with a length
    // of 52 ends at index 72.
    return PlanFirstIndex() + Gnd.PlanLength - 1;
}

int AxisCode(int index)
{
    // Indices outside 1..TimeAxisCount give 0, which callers test as "no such period"; slot 0 is
    // never read here.
    if (index < 1 || index > TimeAxisCount())
        return 0;
    return TimeAxis[static_cast<std::size_t>(index)].W;
}

} // namespace

TWorkForm::TWorkForm(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("WorkForm"));
    Dataset &tid = MastData->TbTid;
    TidSource.SetDataSet(&tid);
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    DBNavigator1 = new DbNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->SetVisibleButtons({NavigateBtn::First, NavigateBtn::Prior, NavigateBtn::Next,
                                     NavigateBtn::Last, NavigateBtn::Post, NavigateBtn::Cancel});
    DBNavigator1->SetDataSource(&TidSource);
    DBNavigator1->BeforeAction = [this](DbNavigator &, NavigateBtn button) {
        NavigatorBefore(button);
    };
    OwnButton = new QPushButton(this);
    OwnButton->setObjectName(QStringLiteral("OwnButton"));
    EmployeesButton = new QPushButton(this);
    EmployeesButton->setObjectName(QStringLiteral("EmployeesButton"));
    top->addWidget(DBNavigator1);
    top->addWidget(OwnButton);
    top->addWidget(EmployeesButton);
    top->addStretch();
    outer->addLayout(top);

    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Read-only columns get a grey background and a fixed width of 130; only the editable ones get
    // the hours check.
    auto column = [](const char *field, bool readOnly) {
        DbGridColumn c;
        c.FieldName = QString::fromLatin1(field);
        c.ReadOnly = readOnly;
        if (readOnly) {
            c.Color = QColor(Qt::lightGray);
            c.Width = 130; // room for the titles
        } else {
            // Hours typed into a row are held to the rule the range dialog
            // holds them to.
            c.Check = WorkingHoursProblem;
        }
        return c;
    };
    // The field order fixes the Column positions: TmSW, EgetArbete, FastArbete, TmSM.
    DBGrid1->SetColumns({column("TmSW", true), column("EgetArbete", false),
                         column("FastArbete", false), column("TmSM", true)});
    DBGrid1->SetDataSource(&TidSource);
    DBGrid1->OnCellColors = [](DbGrid &grid, int row, int col, bool selected,
                               DbGridCellColors &colors) {
        // Selected cells and the two read-only columns keep the grid's own colours.
        if (selected || (col != OwnColumn && col != EmployeesColumn))
            return;
        const int w = grid.CellValue(row, QStringLiteral("W")).toInt();
        // With the plan from index 21 to 72, a row whose W is the code of index 73 lies past the
        // plan's last code and is drawn yellow.
        const bool inPlan = w >= Gnd.PlanStart && w <= AxisCode(PlanLastIndex());
        colors.background = inPlan ? grid.palette().color(QPalette::Base) : QColor(Qt::yellow);
    };
    // Entering the grid puts the cursor in the own-work column, the first editable one.
    DBGrid1->OnEnter = [](DbGrid &grid) { grid.SetSelectedIndex(OwnColumn); };
    outer->addWidget(DBGrid1, 1);
    connect(OwnButton, &QPushButton::clicked, this,
            Reported([this] { SetRange(WorkingTimeColumn::Own); }));
    connect(EmployeesButton, &QPushButton::clicked, this,
            Reported([this] { SetRange(WorkingTimeColumn::Employees); }));
    SetLanguage();
    resize(560, 700);
}

void TWorkForm::SetLanguage()
{
    const bool english = GlobSettings.EngelskText;
    setWindowTitle(english ? QStringLiteral("Own and employees' labor")
                           : QStringLiteral("Eget och anställdas arbete"));
    OwnButton->setText(english ? QStringLiteral("&Own work") : QStringLiteral("&Eget arb."));
    EmployeesButton->setText(english ? QStringLiteral("&Employees") : QStringLiteral("&Fast arb."));
    DBGrid1->SetColumnTitle(PeriodColumn, english ? QStringLiteral("Planning period")
                                                  : QStringLiteral("PlaneringsPeriod"));
    DBGrid1->SetColumnTitle(OwnColumn,
                            english ? QStringLiteral("Own work") : QStringLiteral("EgetArbete"));
    DBGrid1->SetColumnTitle(EmployeesColumn, english ? QStringLiteral("Employees' work")
                                                     : QStringLiteral("FastArbete"));
    DBGrid1->SetColumnTitle(MonthColumn, english ? QStringLiteral("Budget period")
                                                 : QStringLiteral("BudgetPeriod"));
}

void TWorkForm::FormShow()
{
    // The flag is set before WritePlanHeader so the header written carries it.
    SetCalcFlag(kBudgetNotCalculated);
    WritePlanHeader();
    Dataset &tid = MastData->TbTid;
    // The table is opened only when it is closed; later shows reuse the open table and its cursor.
    if (!tid.Active())
        tid.Open();
    // The window opens on the plan start; coming back to it from another
    // window leaves the grower on the period being typed.
    if (tid.State() == DatasetState::Browse)
        tid.Locate(QStringLiteral("W"), Gnd.PlanStart);
}

void TWorkForm::FormActivate()
{
    // Titles are set again on each activation so a language change made elsewhere shows when this
    // window comes forward.
    SetLanguage();
}

bool TWorkForm::FormCloseQuery()
{
    Dataset &tid = MastData->TbTid;
    // A pending edit is settled before the window closes; the close is never refused here.
    if (tid.Active())
        tid.CheckBrowseMode();
    return true;
}

void TWorkForm::NavigatorBefore(NavigateBtn button)
{
    // Only First and Last are redirected; Prior, Next, Post and Cancel run as usual.
    if (button != NavigateBtn::First && button != NavigateBtn::Last)
        return;
    Dataset &tid = MastData->TbTid;
    const int target = AxisCode(button == NavigateBtn::First ? PlanFirstIndex() : PlanLastIndex());
    // With no such axis period, or a closed or empty table, the button does its usual job.
    if (target == 0 || !tid.Active() || tid.IsEmpty())
        return;
    if (tid.FieldByName(QStringLiteral("W")).AsInteger() == target)
        return; // the ordinary first or last period of the axis
    // The pending edit is settled before moving; with the plan starting at index 21, First lands
    // on that period's row rather than the table's first row.
    tid.CheckBrowseMode();
    tid.Locate(QStringLiteral("W"), target);
    // SilentAbort stops the navigator's own action after the cursor has been moved, so it does not
    // go on to the table's first or last row.
    throw SilentAbort{};
}

void TWorkForm::SetRange(WorkingTimeColumn Column)
{
    Dataset &tid = MastData->TbTid;
    // The hours typed and not yet stored are asked about first: Cancel sets
    // nothing and stores nothing.
    if (!tid.Active() || tid.IsEmpty() || !SettleOpenEdits())
        return;
    tid.CheckBrowseMode();
    const bool own = Column == WorkingTimeColumn::Own;
    const bool english = GlobSettings.EngelskText;
    const QString caption = own ? (english ? QStringLiteral("Own working time per week")
                                           : QStringLiteral("Egen arbetstid per vecka"))
                                : (english ? QStringLiteral("Employees' working time per week")
                                           : QStringLiteral("Fast anställdas arbetstid per vecka"));
    // The dialog is preset from the current row's period to the next axis period; on the axis's
    // last period there is no next, so the end field is left empty.
    const int here = tid.FieldByName(QStringLiteral("W")).AsInteger();
    const int next = AxisCode(PeriodCodeToIndex(here) + 1);
    const Field &hours =
        tid.FieldByName(own ? QStringLiteral("EgetArbete") : QStringLiteral("FastArbete"));
    const std::optional<WorkingTimeChoice> choice = ArbInpForm->Choose(
        caption, PeriodCodeToText(here), next ? PeriodCodeToText(next) : QString(),
        hours.IsNull() ? QString() : FloatToStr(hours.AsFloat()));
    // Cancel or a failed SetWorkingTime leaves the table as it was, with no requery.
    if (!choice
        || !SetWorkingTime(MastData->ADOConn, Column, choice->From, choice->To, choice->Hours))
        return;
    // The requery brings in the rows SetWorkingTime wrote through the connection; the cursor is
    // then put on the first period of the range.
    tid.Requery();
    tid.Locate(QStringLiteral("W"), PeriodTextToCode(choice->From));
}

} // namespace brumeo
