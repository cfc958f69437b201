#pragma once

// The area planning's view of the open plan: the plan loader reads the plan
// and the batches, the gross-margin engine computes each batch (with the
// plan's average area routine while the area planning is not done), and a
// batch row is written through a dataset of that row alone (the loader's
// batch query, when open, reads the row again), so that the next read of
// the batch sees what was written. A batch is read, computed and written by
// its own row (its list entry's Recnum), not by its number, which two
// lanes' batches may share.

#include "area/planning/areaplanner.h"

#include <memory>

namespace brumeo {

class Connection;
class TDataModule3;
class TGMCalc1;

class PlanRowSource : public AreaPlanSource {
public:
    PlanRowSource(CalcState &State, TDataModule3 &Loader, Connection &Conn);
    ~PlanRowSource() override;

    void Reload() override;
    // False when the engine refused the batch, having told why (a batch
    // longer than its series, rows without time points on the axis).
    bool LoadBatch(const BatchListType &Batch) override;
    std::optional<PlannedBatchRow> ReadRow(const BatchListType &Batch) override;
    void WriteRow(const BatchListType &Batch, const PlannedBatchRow &Row, bool WithAntal) override;
    // In one transaction (each row's own is a savepoint of it); when it is
    // rolled back, the batch query reads its rows again.
    void StoreTogether(const std::function<void()> &Walk) override;
    void WriteHeader() override;
    // The engine of the run ends with it: its statements on the plan's
    // connection, which would keep the database and its cache open past
    // the plan's closing, and what it read (the next run reads anew).
    void EndRun();

    Connection &Conn() { return conn_; }

private:
    CalcState &state_;
    TDataModule3 &loader_;
    Connection &conn_;
    std::unique_ptr<TGMCalc1> calc_;
};

} // namespace brumeo
