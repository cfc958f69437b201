#include "shell/timeaxisform.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/rules/olddatadeletion.h"
#include "core/rules/timeaxisrules.h"
#include "core/time/budgetperiods.h"
#include "core/time/period.h"
#include "core/time/periodorder.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"
#include "platform/text/language.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/waitcursor.h"
#include "shell/mainform.h"
#include "shell/timeaxisdeletionform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace brumeo {

FormInstance<TTidForm> TidForm;

namespace {

// Deletes the rows of Table dated at or before the first parameter (an
// empty date lies before no period), with the further condition More.
void DeleteDatedUpTo(Connection &Conn, const char *Table, const char *Column,
                     const SqlParams &Params, const QString &More = QString())
{
    Conn.execute(QStringLiteral("DELETE FROM %1 WHERE %2%3")
                     .arg(QLatin1String(Table),
                          PeriodTimeSql(QString::fromLatin1(Column), PeriodOrder::AtOrBefore),
                          More),
                 Params);
}

// Keeps the price in force at T2 in a table of dated prices: the last row
// dated at or before T2 (among the rows of one article when Article is
// set) is re-dated to T2 when it is older, and the rows dated at or before
// T go.
void KeepPriceAt(Connection &Conn, const char *Table, const char *Column, const QString &T,
                 const QString &T2, const QString &Article = QString())
{
    const QString article = Article.isNull() ? QString() : QStringLiteral(" AND MatKod = ?");
    const QString column = QString::fromLatin1(Column);
    SqlParams last{T2};
    if (!Article.isNull())
        last.push_back(Article);
    qint64 recnum = 0;
    QString dated;
    {
        Statement s = Conn.prepare(
            QStringLiteral(
                "SELECT Recnum, %2 FROM %1 WHERE %3%4 ORDER BY %2 DESC, Recnum DESC LIMIT 1")
                .arg(QLatin1String(Table), column, PeriodTimeSql(column, PeriodOrder::AtOrBefore),
                     article));
        s.bind(last);
        if (!s.step())
            return;
        recnum = s.columnInt(0);
        dated = s.columnText(1).trimmed();
    }
    if (dated < T2)
        Conn.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE Recnum = ?")
                         .arg(QLatin1String(Table), column),
                     {T2, recnum});
    SqlParams old{T};
    if (!Article.isNull())
        old.push_back(Article);
    DeleteDatedUpTo(Conn, Table, Column, old, article);
}

} // namespace

QString HistoryCutPastPlanStart(const QString &Period, std::int32_t PlanStart)
{
    const int cut = ParsePeriodText(Period);
    if (cut == 0 || PlanStart == 0 || PlanStart > cut)
        return {};
    return TextInLanguage("Tidsaxeln kan inte kortas t.o.m. %1: planens start %2 skulle då "
                          "försvinna från den. Flytta först planens start till en period efter "
                          "%1 (Inställningar för aktuell plan, Planeringsperiod).",
                          "The time axis cannot be shortened up to %1: the plan's start %2 would "
                          "then be gone from it. First move the plan's start to a period after "
                          "%1 (the current plan's settings, Planning period).")
        .arg(PeriodCodeToText(cut), PeriodCodeToText(PlanStart));
}

bool DeleteAxisHistory(Connection &Conn, const QString &Period, bool LineProduction,
                       int PeriodsPerYear)
{
    const QString T = Period.trimmed();
    // The cut-off must be a period of the axis with a period after it, read
    // before anything is deleted.
    const QVariant w = Conn.queryValue(QStringLiteral("SELECT W FROM TidAxel WHERE TmSW = ?"), {T});
    if (w.isNull())
        return false;
    const QVariant next = Conn.queryValue(
        QStringLiteral("SELECT TmSW FROM TidAxel WHERE W > ? ORDER BY W LIMIT 1"), {w});
    if (next.isNull())
        return false;
    const QString T2 = next.toString().trimmed();

    Transaction transaction(Conn);
    DeleteDatedUpTo(Conn, "TidAxel", "TmSW", {T});
    DeleteDatedUpTo(Conn, "Pris", "TmSPeriod", {T});
    // Batch rows go with their batches through the delete cascade; a batch
    // without a start or first time point lies in no cut period and stays.
    DeleteDatedUpTo(Conn, "Omg", "TmSStart", {T});
    DeleteDatedUpTo(Conn, "Omg", "TmSUtv0", {T});
    RenumberBatchesDense(Conn);
    KeepPriceAt(Conn, "EAPris", "TmSPeriod", T, T2);
    KeepPriceAt(Conn, "ProcPris", "TmSPeriod", T, T2);
    std::vector<QString> articles;
    {
        Statement s = Conn.prepare(
            QStringLiteral("SELECT DISTINCT MatKod FROM MaterialPris WHERE %1 ORDER BY MatKod")
                .arg(PeriodTimeSql(u"TmSTPkt", PeriodOrder::AtOrBefore)));
        s.bind({T2});
        while (s.step())
            articles.push_back(s.isNull(0) ? QString(QLatin1String("")) : s.columnText(0));
    }
    for (const QString &article : articles)
        KeepPriceAt(Conn, "MaterialPris", "TmSTPkt", T, T2, article);
    for (const char *book : {"Dagbok", "Vattenbok", "Sprutbok"})
        DeleteDatedUpTo(Conn, book, "TPkt", {T});
    // The weekly rows go through the week that holds the cut period's last
    // day.
    if (LineProduction)
        DeleteDatedUpTo(Conn, "VeckoProd", "TmSVecka",
                        {Period::FromText(PeriodKindOf(PeriodsPerYear), T).LastWeek().Text()});
    transaction.commit();
    return true;
}

TTidForm::TTidForm(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("TidForm"));
    setWindowTitle(QStringLiteral("Tidsuppgifter"));
    resize(720, 560); // every column in view, the period first
    Dataset &tid = MastData->TbTid;
    for (const char *climate : {"YtterTemp", "MedelMax", "MedelMin", "SolkWh"})
        tid.DefineField(QString::fromLatin1(climate)).DisplayFormat = QStringLiteral("#0.0");
    TidSrc.SetDataSet(&tid);

    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&TidSrc);
    auto col = [](const char *field, const char *title, bool grey) {
        DbGridColumn c;
        c.FieldName = QString::fromLatin1(field);
        c.Title = QString::fromLatin1(title);
        c.ReadOnly = grey;
        if (grey)
            c.Color = QColor(Qt::lightGray);
        return c;
    };
    DBGrid1->SetColumns({col("TmSW", "PlaneringsPeriod", true), col("TmSM", "BudgetPeriod", true),
                         col("YtterTemp", "MedelTemp", false), col("MedelMax", "MedelMax", false),
                         col("MedelMin", "MedelMin", false), col("SolkWh", "SolkWh", false),
                         col("PerLgd", "PerLgd", true)});
    DBGrid1->CancelOnExit = true;
    // The selection stays on the editable climate columns.
    auto keepEditable = [](DbGrid &grid) {
        if (grid.SelectedIndex() < 2 || grid.SelectedIndex() > 5)
            grid.SetSelectedIndex(2);
    };
    DBGrid1->OnEnter = keepEditable;
    DBGrid1->OnColEnter = keepEditable;
    DBGrid1->OnExit = [](DbGrid &) { WritePlanHeader(); };

    DBNavigator1 = new DbNavigator(this);
    DBNavigator1->SetDataSource(&TidSrc);
    DBNavigator1->SetVisibleButtons({NavigateBtn::First, NavigateBtn::Prior, NavigateBtn::Next,
                                     NavigateBtn::Last, NavigateBtn::Insert, NavigateBtn::Delete});
    LabelRader = new QLabel(this);
    LabelRader->setObjectName(QStringLiteral("LabelRader"));
    ButtonDel = new QPushButton(QStringLiteral("Del"), this);
    ButtonDel->setToolTip(QStringLiteral("Radera omgångar"));
    connect(ButtonDel, &QPushButton::clicked, this, Reported([this] { ButtonDelClick(); }));

    auto *top = new QHBoxLayout;
    top->addWidget(DBNavigator1);
    top->addWidget(LabelRader);
    top->addStretch();
    top->addWidget(ButtonDel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1);
}

void TTidForm::ShowRowCount(int rows)
{
    LabelRader->setText(QString::number(rows) + QStringLiteral(" rader"));
}

void TTidForm::ShowTableRowCount()
{
    const Dataset &tid = MastData->TbTid;
    ShowRowCount(tid.Active() ? tid.RecordCount() : 0);
}

void TTidForm::FormShow()
{
    if (!MastData->TbTid.Active())
        MastData->TbTid.Open();
    if (MainForm)
        MainForm->ShowForm(*this);
}

void TTidForm::FormActivate()
{
    TimeAxisRules.NewAxisMode = false;
    ShowTableRowCount();
}

bool TTidForm::FormCloseQuery()
{
    Dataset &tid = MastData->TbTid;
    if (PlanFile.isEmpty() || !tid.Active() || tid.State() == DatasetState::Browse)
        return true;
    try {
        tid.Post();
    } catch (const SilentAbort &) {}
    return tid.State() == DatasetState::Browse;
}

void TTidForm::FormHide()
{
    Dataset &tid = MastData->TbTid;
    if (tid.Active() && tid.State() != DatasetState::Browse)
        tid.Cancel();
    const qint64 rows =
        MastData->ADOConn.isOpen()
            ? MastData->ADOConn.queryValue(QStringLiteral("SELECT COUNT(*) FROM TidAxel"))
                  .toLongLong()
            : 0;
    SetTimeAxisCount(static_cast<int>(rows));
    // A window left open while its plan was closed has nothing to store.
    if (!PlanFile.isEmpty()) {
        // The axis as it now stands, its first rows perhaps deleted: the
        // budget start follows it before the header is written.
        QString moved;
        if (DataModule3) {
            DataModule3->LoadTid();
            moved = BudgetStartFollowsAxis();
        }
        WritePlanHeader();
        if (!moved.isEmpty())
            ShowInfo(0, moved);
    }
    if (MainForm)
        MainForm->HideForm(*this);
}

void TTidForm::ButtonDelClick()
{
    Dataset &tid = MastData->TbTid;
    TidDelForm->ProposedPeriod = tid.Active() && !tid.IsEmpty()
                                     ? tid.FieldByName(QStringLiteral("TmSW")).AsString().trimmed()
                                     : QString();
    TidDelForm->setWindowTitle(QStringLiteral("Radera början av tidsaxeln"));
    TidDelForm->Question =
        QStringLiteral("Är du SÄKER på att du vill radera början av tidsaxeln t.o.m. ");
    if (TidDelForm->ShowModal() != ModalResult::Ok)
        return;
    // The plan's start stays on the axis: the budget periods, the planning
    // grids and the loader all count from it.
    if (const QString refused = HistoryCutPastPlanStart(TidDelForm->ChosenPeriod(), Gnd.PlanStart);
        !refused.isEmpty()) {
        ShowWarning(refused);
        return;
    }
    // The datasets are closed for the delete: an edit not yet posted (of
    // the crop windows too) is asked about first instead of dropped.
    if (MainForm && !MainForm->SettleEditsBeforeChange())
        return;
    WaitCursor wait;
    SetStatusText(QStringLiteral("Vänta ......................."));
    // The axis, the prices and the batches are read again afterwards.
    Dataset *closed[] = {&tid,
                         &MastData->TbPris,
                         &MastData->TbOmgR,
                         &MastData->TbOmg,
                         &MastData->TbAllaOmgR,
                         &MastData->TbAllaOmg};
    std::vector<Dataset *> wasOpen;
    for (Dataset *ds : closed)
        if (ds->Active())
            wasOpen.push_back(ds);
    for (Dataset *ds : closed)
        ds->Close();
    auto reopen = [&] {
        SetStatusText(QString());
        tid.Open();
        // Masters before their details.
        for (auto ds = wasOpen.rbegin(); ds != wasOpen.rend(); ++ds)
            if (!(*ds)->Active())
                (*ds)->Open();
    };
    bool done = false;
    try {
        done = DeleteAxisHistory(MastData->ADOConn, TidDelForm->ChosenPeriod(), Gnd.Linjeproduktion,
                                 Gnd.PeriodsPerYear);
    } catch (...) {
        reopen();
        throw;
    }
    reopen();
    if (done) {
        // The plan model reads the axis that is left, the budget start
        // follows its new beginning, and the windows showing batches read
        // what is left of them.
        DataModule3->LoadTid();
        const QString moved = BudgetStartFollowsAxis();
        if (!moved.isEmpty()) {
            WritePlanHeader();
            ShowInfo(0, moved);
        }
        MastData->BatchesWritten();
    }
    if (!done)
        ShowWarning(TextInLanguage(
            "Tidsaxeln kan bara kortas t.o.m. en period före dess sista.",
            "The time axis can be shortened only up to one period before its last."));
    ShowTableRowCount();
}

} // namespace brumeo
