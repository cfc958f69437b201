#include "area/planning/planrowsource.h"

#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "economy/calc/gmcalc.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"

namespace brumeo {

namespace {

const char *const kMoveColumns[5] = {"TmSDel1", "TmSDel2", "TmSDel3", "TmSDel4", "TmSDel5"};
const char *const kHouseRowColumns[5] = {"HusVal0", "HusVal1", "HusVal2", "HusVal3", "HusVal4"};

// The planned columns of a batch's row, read and written by its key.
constexpr const char *kPlannedColumns =
    "Antal, TmSDel1, TmSDel2, TmSDel3, TmSDel4, TmSDel5, HVal, Till, HusVal0, HusVal1, HusVal2,"
    " HusVal3, HusVal4";

// The statement of a batch's row, by the row's own key.
QString BatchRowSql(const QString &Columns)
{
    return QStringLiteral("SELECT %1 FROM Omg WHERE Recnum = ?").arg(Columns);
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

bool PlanRowSource::LoadBatch(const BatchListType &Batch)
{
    if (!calc_)
        calc_ = std::make_unique<TGMCalc1>(state_, loader_, conn_);
    try {
        return calc_->MakeCalc(Batch.Rnum, Batch.Recnum);
    } catch (const SilentAbort &) {
        // The engine refused the batch and has told why.
        return false;
    }
}

std::optional<PlannedBatchRow> PlanRowSource::ReadRow(const BatchListType &Batch)
{
    // The batch's row, read by its key: a run reads the rows of thousands
    // of batches, one look-up each (the batch query, read whole for it,
    // took longer than the run's own work). It is the row the engine
    // computed and WriteRow writes.
    static const KeptStatement byKey(BatchRowSql(QString::fromLatin1(kPlannedColumns)));
    Statement stmt = conn_.prepare(byKey);
    stmt.bind({Batch.Recnum});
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

void PlanRowSource::WriteRow(const BatchListType &Batch, const PlannedBatchRow &Row, bool WithAntal)
{
    // The batch's row, posted through a dataset of that row's planned
    // columns alone: the field rules of a post hold, and no snapshot of
    // every batch of the plan (nor every column) is read for one row.
    Dataset q(&conn_);
    q.Name = QStringLiteral("PlanRow");
    q.SetSQL(BatchRowSql(QStringLiteral("Recnum, ") + QLatin1String(kPlannedColumns)),
             {Batch.Recnum});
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
