#include "area/planning/planrowsource.h"

#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "economy/calc/gmcalc.h"
#include "platform/db/transaction.h"

namespace brumeo {

namespace {

const char *const kMoveColumns[5] = {"TmSDel1", "TmSDel2", "TmSDel3", "TmSDel4", "TmSDel5"};
const char *const kHouseRowColumns[5] = {"HusVal0", "HusVal1", "HusVal2", "HusVal3", "HusVal4"};

// The planned columns of a batch's row, read and written by its number.
constexpr const char *kPlannedColumns =
    "Antal, TmSDel1, TmSDel2, TmSDel3, TmSDel4, TmSDel5, HVal, Till, HusVal0, HusVal1, HusVal2,"
    " HusVal3, HusVal4";

// The statement of batch Rnum's row as the engine reads it: under the batch
// query's house group condition (Group, empty for every group), its first
// row when its number repeats. Two lanes number their batches each on its
// own, so a number alone may name another lane's batch.
QString BatchRowSql(const QString &Columns, const SqlParams &Group)
{
    return QStringLiteral("SELECT %1 FROM Omg WHERE Rnum = ?").arg(Columns)
           + (Group.empty() ? QString() : QStringLiteral(" AND HGrupp = ?"))
           + QStringLiteral(" ORDER BY Recnum LIMIT 1");
}

// The values BatchRowSql's statement is bound to.
SqlParams BatchRowParams(int Rnum, const SqlParams &Group)
{
    SqlParams params{Rnum};
    params.insert(params.end(), Group.begin(), Group.end());
    return params;
}

} // namespace

PlanRowSource::PlanRowSource(CalcState &State, TDataModule3 &Loader, Connection &Conn)
    : state_(State), loader_(Loader), conn_(Conn)
{}

PlanRowSource::~PlanRowSource() = default;

void PlanRowSource::Reload()
{
    loader_.ReadAccessData();
    loader_.LoadOmgNames(true);
    // A fresh engine: nothing it read of the plan before the reload stays.
    calc_ = std::make_unique<TGMCalc1>(state_, loader_, conn_);
}

void PlanRowSource::EndRun()
{
    calc_.reset();
}

void PlanRowSource::LoadBatch(int Rnum)
{
    if (!calc_)
        calc_ = std::make_unique<TGMCalc1>(state_, loader_, conn_);
    calc_->MakeCalc(Rnum);
}

std::optional<PlannedBatchRow> PlanRowSource::ReadRow(int Rnum)
{
    // The batch's row, read by its planning number (a keyed look-up): a run
    // reads the rows of thousands of batches, one look-up each (the batch
    // query, read whole for it, took longer than the run's own work). It is
    // the row the engine computed and WriteRow writes.
    const QString columns = QString::fromLatin1(kPlannedColumns);
    static const KeptStatement inAll(BatchRowSql(columns, {}));
    static const KeptStatement inGroup(BatchRowSql(columns, {QString()}));
    const SqlParams &group = loader_.QueryOmg.Params();
    Statement stmt = conn_.prepare(group.empty() ? inAll : inGroup);
    stmt.bind(BatchRowParams(Rnum, group));
    if (!stmt.step())
        return std::nullopt;
    PlannedBatchRow row;
    row.Antal = stmt.columnDouble(0);
    for (int k = 0; k < 5; ++k)
        row.TmSDel[std::size_t(k)] = stmt.columnText(1 + k);
    row.Hval = stmt.columnText(6);
    row.Till = stmt.columnText(7);
    for (int k = 0; k < 5; ++k)
        row.HusVal[std::size_t(k)] = stmt.columnText(8 + k);
    return row;
}

void PlanRowSource::WriteRow(int Rnum, const PlannedBatchRow &Row, bool WithAntal)
{
    // The batch's row under the batch query's house group condition (its
    // first row when its number repeats, the one the engine read), posted
    // through a dataset of that row's planned columns alone: the field rules
    // of a post hold, and no snapshot of every batch of the plan (nor every
    // column) is read for one row.
    const SqlParams &group = loader_.QueryOmg.Params();
    Dataset q(&conn_);
    q.Name = QStringLiteral("PlanRow");
    q.SetSQL(BatchRowSql(QStringLiteral("Recnum, ") + QLatin1String(kPlannedColumns), group),
             BatchRowParams(Rnum, group));
    q.Open();
    if (q.IsEmpty())
        return;
    const Bookmark recnum = q.FieldByName(QStringLiteral("Recnum")).AsLargeInt();
    Transaction tx(conn_);
    try {
        q.Edit();
        if (WithAntal)
            q.FieldByName(QStringLiteral("Antal")).SetAsFloat(Row.Antal);
        for (size_t k = 0; k < 5; ++k)
            q.FieldByName(QLatin1String(kMoveColumns[k])).SetAsString(Row.TmSDel[k]);
        q.FieldByName(QStringLiteral("HVal")).SetAsString(Row.Hval);
        q.FieldByName(QStringLiteral("Till")).SetAsString(Row.Till);
        for (size_t k = 0; k < 5; ++k)
            q.FieldByName(QLatin1String(kHouseRowColumns[k])).SetAsString(Row.HusVal[k]);
        q.Post();
        tx.commit();
    } catch (...) {
        if (q.State() != DatasetState::Browse)
            q.Cancel();
        throw;
    }
    // The batch query, when someone has it open, shows the row as stored.
    if (loader_.QueryOmg.Active())
        loader_.QueryOmg.RefreshRow(recnum);
}

void PlanRowSource::StoreTogether(const std::function<void()> &Walk)
{
    Transaction tx(conn_);
    try {
        Walk();
        tx.commit();
    } catch (...) {
        tx.rollback();
        if (loader_.QueryOmg.Active())
            loader_.QueryOmg.Refresh();
        throw;
    }
}

void PlanRowSource::WriteHeader()
{
    WritePlanHeader();
}

} // namespace brumeo
