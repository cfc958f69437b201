#include "area/planning/planrowsource.h"

#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "economy/calc/gmcalc.h"
#include "platform/db/transaction.h"

namespace brumeo {

namespace {

const char *const kMoveColumns[5] = {"TmSDel1", "TmSDel2", "TmSDel3", "TmSDel4", "TmSDel5"};
const char *const kHouseRowColumns[5] = {"HusVal0", "HusVal1", "HusVal2", "HusVal3", "HusVal4"};

// The loader's batch query is read when first used after a load: opened
// here when the load has set it and nothing has read it yet.
bool PlanRowsBatchQueryAt(Dataset &q, int Rnum)
{
    if (!q.Active() && !q.SQL().isEmpty())
        q.Open();
    return q.Active() && q.Locate(QStringLiteral("Rnum"), Rnum);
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
    // query, read whole for it, took longer than the run's own work).
    static const KeptStatement read(
        QStringLiteral("SELECT Antal, TmSDel1, TmSDel2, TmSDel3, TmSDel4, TmSDel5, HVal, Till,"
                       " HusVal0, HusVal1, HusVal2, HusVal3, HusVal4 FROM Omg WHERE Rnum = ?"));
    Statement stmt = conn_.prepare(read);
    stmt.bindInt(1, Rnum);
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
    Dataset &q = loader_.QueryOmg;
    if (!PlanRowsBatchQueryAt(q, Rnum))
        return;
    // The loader's query is read-only for everyone else; the row is posted
    // through it so that the batch read next from it is the one written.
    struct Writable {
        Dataset &q;
        bool was;
        ~Writable() { q.ReadOnly = was; }
    } writable{q, q.ReadOnly};
    q.ReadOnly = false;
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
        tx.rollback();
        q.Refresh();
        throw;
    }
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
