/*
 * Builds the budget window. A read-only account grid over TbKpl (Kontoplan) drives TbBudRad
 * (LikvBud), which is linked to it on Konto and edited through a navigator and a second grid.
 * Posting a row first marks the budget matrix due in the plan header. Compute runs the budget
 * calculation and rereads the month rows. Blank inserts are blocked; the navigator's Insert
 * creates the rows the account lacks instead. Both datasets open on show and close on hide, but
 * only once the chart-of-accounts window is not visible either.
 */
#include "economy/budform.h"

#include "core/db/maindatamodule.h"
#include "core/db/schemamodule.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "economy/budraddelform.h"
#include "economy/calc/budgetcalc.h"
#include "economy/calc/budgetpayments.h"
#include "economy/kplform.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/openedits.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/waitcursor.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brumeo {

FormInstance<TBudForm> BudForm;

namespace {

// Columns of the month-row grid.
enum MonthColumn { kMonth, kInvoiced, kPaid, kPaymentMonth };

QString Text(const char *swedish, const char *english)
{
    return ProgramText(swedish, english);
}

// A scope in which the grid and status texts are put back however the
// command ends.
struct StatusScope {
    QLabel &label;
    // The label text at entry, which the destructor puts back. A caller may overwrite it to choose
    // what the label shows afterwards, as Button1Click does.
    QString before;
    explicit StatusScope(QLabel &l, const QString &text) : label(l), before(l.text())
    {
        label.setText(text);
        // repaint rather than update, so the text is painted at once, before a long command runs
        // without returning to the event loop.
        label.repaint();
    }
    ~StatusScope() { label.setText(before); }
};

} // namespace

TBudForm::TBudForm(QWidget *parent)
    : Form(parent), TbKpl(&MastData->ADOConn), TbBudRad(&MastData->ADOConn)
{
    setObjectName(QStringLiteral("BudForm"));
    TbKpl.Name = QStringLiteral("TbKpl");
    TbKpl.SetSQL(QStringLiteral("select * from Kontoplan"));
    TbKpl.SetIndexFieldNames(QStringLiteral("Konto"));
    TbKpl.DefineField(QStringLiteral("Recnum")).ReadOnly = true;
    KplSrc.SetDataSet(&TbKpl);

    TbBudRad.Name = QStringLiteral("TbBudRad");
    TbBudRad.SetSQL(QStringLiteral("select * from LikvBud"));
    // The month rows are a detail of KplSrc on Konto and are ordered by month within the account.
    TbBudRad.SetMasterSource(&KplSrc, QStringLiteral("Konto"), QStringLiteral("Konto"));
    TbBudRad.SetIndexFieldNames(QStringLiteral("Konto;TmSMonth"));
    TbBudRad.DefineField(QStringLiteral("Recnum")).ReadOnly = true;
    for (const char *amount : {"Fakt", "Bet"})
        TbBudRad.DefineField(QString::fromLatin1(amount)).DisplayFormat = QStringLiteral("#.00");
    // A payment month is judged as it is typed, by the rule its row is
    // stored under: a text of another length is no month either, and says
    // so in the words of every other refused payment month.
    Field &paymentMonth = TbBudRad.DefineField(QStringLiteral("BetManad"));
    // EntryRule judges the text as it is typed. OnSetText repeats the check when a value is
    // assigned, so a text that bypasses the entry rule still throws, and an accepted text is
    // stored trimmed.
    paymentMonth.EntryRule = [](const QString &text, const QString &) {
        return PaymentMonthProblem(text);
    };
    paymentMonth.OnSetText = [](Field &f, const QString &text) {
        if (const QString problem = PaymentMonthProblem(text); !problem.isEmpty())
            throw DbError(problem);
        f.SetValue(text.trimmed());
    };
    BudRadSrc.SetDataSet(&TbBudRad);

    // Each time the current account changes, the month rows move to the plan's start month.
    TbKpl.AfterScroll = [this](Dataset &) { ToPlanStartMonth(); };
    // The month rows are the budget period's, made with their account: the
    // grid's Down on the last row and its Insert key begin no blank row,
    // as the navigator's Insert makes none (a row without its month could
    // never be stored).
    TbBudRad.BeforeInsert = [](Dataset &) { throw SilentAbort{}; };
    TbBudRad.BeforePost = [this](Dataset &Rad) {
        // A payment month typed that is no month is refused with the row
        // kept for correction: the amount would never be paid.
        if (const QString problem =
                PaymentMonthProblem(Rad.FieldByName(QStringLiteral("BetManad")).AsString());
            !problem.isEmpty()) {
            ShowInfoText(problem);
            throw SilentAbort{};
        }
        // The header says the budget is out of date before the row changes:
        // never a changed row under a budget said to be computed.
        if (!IsCalcFlag(kBudgetMatrixDue)) {
            SetCalcFlag(kBudgetMatrixDue);
            WritePlanHeader();
        }
        // Set on every post, even when the flag was already set and the header was not rewritten.
        StatusBar1->setText(Text("Budget ej beräknad", "Budget not computed"));
    };

    auto *outer = new QVBoxLayout(this);
    auto *grids = new QHBoxLayout;
    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DbGridColumn konto, namn;
    konto.FieldName = QStringLiteral("Konto");
    konto.Width = 70;
    namn.FieldName = QStringLiteral("Namn");
    namn.Width = 200;
    DBGrid1->SetColumns({konto, namn});
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetDataSource(&KplSrc);
    grids->addWidget(DBGrid1, 3);

    auto *right = new QVBoxLayout;
    DBNavigator2 = new DbNavigator(this);
    DBNavigator2->setObjectName(QStringLiteral("DBNavigator2"));
    DBNavigator2->SetDataSource(&BudRadSrc);
    // For Insert, InsertMissingRows runs first and always ends by throwing SilentAbort out of this
    // callback.
    DBNavigator2->BeforeAction = [this](DbNavigator &, NavigateBtn button) {
        if (button == NavigateBtn::Insert)
            InsertMissingRows();
    };
    right->addWidget(DBNavigator2);
    DBGrid2 = new DbGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    std::vector<DbGridColumn> columns(4);
    columns[kMonth].FieldName = QStringLiteral("TmSMonth");
    // Month and Paid are read-only, so only the invoiced amount and the payment month are typed.
    columns[kMonth].ReadOnly = true;
    columns[kInvoiced].FieldName = QStringLiteral("Fakt");
    columns[kPaid].FieldName = QStringLiteral("Bet");
    columns[kPaid].ReadOnly = true;
    columns[kPaymentMonth].FieldName = QStringLiteral("BetManad");
    for (DbGridColumn &c : columns)
        c.Width = 120;
    DBGrid2->SetColumns(std::move(columns));
    DBGrid2->SetDataSource(&BudRadSrc);
    // Entering the grid, or any column of it, moves the cursor off a read-only column (see
    // ColumnEntered).
    DBGrid2->OnEnter = [this](DbGrid &) { ColumnEntered(); };
    DBGrid2->OnColEnter = [this](DbGrid &) { ColumnEntered(); };
    // Leaving any column sets the due flag without writing the header here; BeforePost writes the
    // header.
    DBGrid2->OnColExit = [](DbGrid &) { SetCalcFlag(kBudgetMatrixDue); };
    DBGrid2->OnCellColors = [this](DbGrid &, int row, int column, bool selected,
                                   DbGridCellColors &colors) {
        CellColors(row, column, selected, colors);
    };
    right->addWidget(DBGrid2, 1);
    grids->addLayout(right, 4);
    outer->addLayout(grids, 1);

    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Button3 = new QPushButton(this);
    Button3->setObjectName(QStringLiteral("Button3"));
    PopupMenu1 = new PopupMenu(this);
    connect(Button3, &QPushButton::clicked, this,
            [this] { PopupMenu1->Popup(Button3->mapToGlobal(QPoint(0, Button3->height()))); });
    buttons->addWidget(Button1);
    buttons->addWidget(Button3);
    buttons->addStretch();
    outer->addLayout(buttons);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(StatusBar1);
    SetLanguage();
    resize(1040, 640);
}

void TBudForm::SetLanguage()
{
    setWindowTitle(QStringLiteral("Budget"));
    DBGrid1->SetColumnTitle(0, Text("Konto", "Account"));
    DBGrid1->SetColumnTitle(1, Text("Namn", "Name"));
    DBGrid2->SetColumnTitle(kMonth, Text("Månad", "Month"));
    DBGrid2->SetColumnTitle(kInvoiced, Text("Fakturering", "Invoiced"));
    DBGrid2->SetColumnTitle(kPaid, Text("Betalning", "Paid"));
    DBGrid2->SetColumnTitle(kPaymentMonth, Text("Betalningsmånad", "Payment month"));
    Button1->setText(Text("&Beräkna", "&Compute"));
    Button3->setText(Text("Ö&vrigt", "&Other"));
    // Cleared first because SetLanguage also runs on every activation; otherwise the actions would
    // be added again each time.
    PopupMenu1->clear();
    PopupMenu1->addAction(Text("Radera gamla data", "Delete old data"), this,
                          [this] { Raderagamladata1Click(); });
    PopupMenu1->addAction(Text("Fixa betalningsmånad", "Set payment months"), this,
                          [this] { Fixabetalningsmnad1Click(); });
    PopupMenu1->addAction(
        Text("Fixa bet.månad för aktuellt konto", "Set payment months of this account"), this,
        [this] { Fixabetmnadfraktuelltkonto1Click(); });
}

void TBudForm::OpenDatasets()
{
    if (!TbKpl.Active())
        TbKpl.Open();
    // Positioned at the plan start month only when newly opened, so a dataset that is already open
    // keeps its current row.
    if (!TbBudRad.Active()) {
        TbBudRad.Open();
        ToPlanStartMonth();
    }
}

void TBudForm::ShowDueText()
{
    StatusBar1->setText(IsCalcFlag(kBudgetMatrixDue)
                            ? Text("Budget ej beräknad", "Budget not computed")
                            : QString());
}

void TBudForm::FormShow()
{
    OpenDatasets();
    ShowDueText();
}

void TBudForm::FormActivate()
{
    SetLanguage();
    ShowDueText();
}

std::vector<Dataset *> TBudForm::EditedDatasets()
{
    // Only the month rows are editable; the account grid is read-only.
    return {&TbBudRad};
}

void TBudForm::FormHide()
{
    // The datasets stay open while the chart-of-accounts window still uses them.
    CloseDatasetsWhenUnused();
}

bool TBudForm::FormCloseQuery()
{
    try {
        // A pending edit refused by BeforePost throws SilentAbort, which is swallowed here. The
        // state then decides: a row still being edited keeps the window open.
        TbBudRad.CheckBrowseMode();
    } catch (const SilentAbort &) {}
    return TbBudRad.State() == DatasetState::Browse || !TbBudRad.Active();
}

void TBudForm::CloseDatasetsWhenUnused()
{
    // The chart-of-accounts window uses TbKpl too, so nothing closes while either window is
    // visible.
    if (isVisible() || (KplForm && KplForm->isVisible()))
        return;
    TbBudRad.Close();
    TbKpl.Close();
}

void TBudForm::ToPlanStartMonth()
{
    if (TbBudRad.Active())
        TbBudRad.Locate(QStringLiteral("TmSMonth"), PeriodCodeToText(Gnd.PlanStartMonth));
}

void TBudForm::ReopenMonthRows()
{
    if (!TbBudRad.Active())
        return;
    // The bookmark is taken before Close so that after Open the cursor returns to the same row.
    const Bookmark row = TbBudRad.GetBookmark();
    TbBudRad.Close();
    TbBudRad.Open();
    TbBudRad.GotoBookmark(row);
}

bool TBudForm::BudBer()
{
    BudgetCalc budget(MastData->Calc());
    // Missing prices are reported, and progress texts go to this window's status bar, painted at
    // once.
    budget.TellMissingPrices = true;
    budget.StatusBar = [this](const QString &text) {
        StatusBar1->setText(text);
        StatusBar1->repaint();
    };
    const bool built = budget.BudBer();
    // The month rows are reread whatever BudBer returns.
    ReopenMonthRows();
    return built;
}

void TBudForm::Button1Click()
{
    // If open edits cannot be settled, nothing is computed.
    if (!SettleOpenEdits())
        return;
    // The area planning is required only when the plan has batches; with zero batches the budget
    // is computed without it.
    if (Gnd.GN[kGNBatches].N > 0 && !IsCalcFlag(kAreaPlanDone)) {
        SystemMessageBox(ProgramText("Ytplaneringen måste köras igenom innan budget kan beräknas!",
                                     "The area planning must be run before the budget can be "
                                     "calculated!"),
                         ProgramText("Kör ytplaneringen", "Run the area planning"));
        return;
    }
    WaitCursor wait;
    // 0 stands for no bookmark, and Relocate then does not move.
    const Bookmark row = TbBudRad.Active() ? TbBudRad.GetBookmark() : 0;
    StatusScope status(*StatusBar1, QStringLiteral("Beräknar budget............ "));
    // Relocate returns to the saved row on every exit, exceptions included. Because it is declared
    // after StatusScope, it is destroyed first, before the status text is put back.
    struct Relocate {
        TBudForm &form;
        Bookmark row;
        ~Relocate()
        {
            if (form.TbBudRad.Active() && row != 0)
                form.TbBudRad.GotoBookmark(row);
        }
    } relocate{*this, row};
    ClearRowsBefore2000(MastData->ADOConn);
    if (TbBudRad.Active())
        TbBudRad.CheckBrowseMode();
    DataModule3->ReadAccessData();
    BudBer();
    // Replaces what StatusScope restores, so after the command the label shows the due text
    // according to the flag instead of the text from before it.
    status.before = IsCalcFlag(kBudgetMatrixDue) ? Text("Budget ej beräknad", "Budget not computed")
                                                 : QString();
}

void TBudForm::Raderagamladata1Click()
{
    BudRadDelForm->ShowModal();
}

void TBudForm::Fixabetalningsmnad1Click()
{
    FixPayments(false);
}

void TBudForm::Fixabetmnadfraktuelltkonto1Click()
{
    FixPayments(true);
}

void TBudForm::FixPayments(bool CurrentAccountOnly)
{
    // Without a current account nothing is fixed, even when all accounts were asked for.
    if (!TbKpl.Active() || TbKpl.IsEmpty())
        return;
    WaitCursor wait;
    TbBudRad.CheckBrowseMode();
    // The account is read before anything is reread, because it names the account to fix and the
    // status text.
    const QString konto = TbKpl.FieldValue(QStringLiteral("Konto")).toString().trimmed();
    StatusScope status(*StatusBar1, QStringLiteral("Kontrollerar betalningsmånad för konto ")
                                        + (CurrentAccountOnly ? konto : QString()));
    const Bookmark account = TbKpl.GetBookmark();
    const Bookmark row = TbBudRad.GetBookmark();
    // The payment months and the budget marked out of date are written
    // together.
    ChangeDatabaseAndHeader(MastData->ADOConn, [&] {
        // For all accounts an empty account text is passed.
        FixPaymentMonths(MastData->ADOConn, CurrentAccountOnly ? konto : QString());
    });
    // The accounts are reread only after a run over all accounts; the month rows are reread in
    // both cases, each returning to its bookmark.
    if (!CurrentAccountOnly) {
        TbKpl.Close();
        TbKpl.Open();
        TbKpl.GotoBookmark(account);
    }
    TbBudRad.Close();
    TbBudRad.Open();
    TbBudRad.GotoBookmark(row);
}

void TBudForm::InsertMissingRows()
{
    // No blank row: the account gets the rows it lacks of the budget period.
    if (DataModule2 && TbKpl.Active() && !TbKpl.IsEmpty()) {
        DataModule2->MakeBudLines(TbKpl.FieldValue(QStringLiteral("Konto")).toString().trimmed(),
                                  TbKpl.FieldValue(QStringLiteral("KreditTid")).toInt());
        // Reopened so that the new rows show, then moved to the plan start month.
        TbBudRad.Close();
        TbBudRad.Open();
        ToPlanStartMonth();
    }
    // Thrown on every path, even when no rows were made, so the navigator's blank insert never
    // follows.
    throw SilentAbort{};
}

void TBudForm::ColumnEntered()
{
    // Entering Month moves to Invoiced, and entering Paid moves to Payment month, so the cursor
    // lands on a typable column.
    const int column = DBGrid2->SelectedIndex();
    if (column == kMonth)
        DBGrid2->SetSelectedIndex(kInvoiced);
    else if (column == kPaid)
        DBGrid2->SetSelectedIndex(kPaymentMonth);
}

void TBudForm::CellColors(int row, int column, bool selected, DbGridCellColors &colors)
{
    // Selected cells keep the grid's own colours.
    if (selected)
        return;
    const QString month = DBGrid2->CellValue(row, QStringLiteral("TmSMonth")).toString().trimmed();
    if (month.isEmpty())
        return;
    // An index of 0 or less means the period is not on the time axis, and the month is then an
    // empty text.
    const auto monthOf = [](std::int32_t period) {
        const int i = PeriodCodeToIndex(period);
        return i > 0 ? TimeAxis[i].TmSM : QString();
    };
    const QString budgetFirst = monthOf(Gnd.BudStart), budgetLast = monthOf(Gnd.BudEnd);
    const int planStart = PeriodCodeToIndex(Gnd.PlanStart);
    // Last plan period index, clamped to the axis: for example, start 10 and length 52 on an axis
    // of 40 gives min(61, 40) = 40. With no start index it is 0, giving an empty last month.
    const int planLast =
        planStart > 0 ? std::min(planStart + Gnd.PlanLength - 1, TimeAxisCount()) : 0;
    const QString planFirstMonth = PeriodCodeToText(Gnd.PlanStartMonth);
    const QString planLastMonth = planLast > 0 ? TimeAxis[planLast].TmSM : QString();
    // Months are compared as strings, so the test follows date order only as far as the TmSM texts
    // sort in that order.
    const bool inBudget = month >= budgetFirst && month <= budgetLast;
    // Inside both the budget and the plan, read-only columns get dimmed text and editable ones the
    // base colour. A month outside the plan but inside the budget is light grey, and one outside
    // the budget is dark grey.
    if (inBudget && month >= planFirstMonth && month <= planLastMonth) {
        if (column == kMonth || column == kPaid)
            colors.foreground =
                palette().color(QPalette::Inactive, QPalette::WindowText).lighter(150);
        else
            colors.background = palette().color(QPalette::Base);
    } else {
        colors.background = inBudget ? QColor(0xC0, 0xC0, 0xC0) : QColor(0x80, 0x80, 0x80);
    }
}

} // namespace brumeo
