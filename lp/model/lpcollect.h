#pragma once

// The LP model read from the open plan: the plan is loaded again, every LP
// batch of the current house group is computed by the gross-margin engine
// (which stores its results on the plan's connection) and what the scripts
// need of it is kept; the mother-material codes are found among all the
// group's batches. The caller holds the transaction around the engine's
// writes.

#include "lp/model/lpmodel.h"
#include "lp/model/lpprogress.h"

namespace brumeo {

struct CalcState;
class Connection;
class TDataModule3;

struct LpCollected {
    LpModel Model;
    int GroupBatchCount = 0; // batches of the group, LP batches or not
};

// Throws LpExportRefused when the model cannot be written as the plan
// stands (too many mother-material codes, cuttings storage over too many
// periods, a quadratic entry without the plant count it divides by).
LpCollected CollectLpModel(CalcState &Calc, TDataModule3 &Loader, Connection &Conn,
                           LpExportForm Form, const LpProgress &Progress);

// The status text of a batch whose gross margin is being computed: crop
// code and batch identifier run together, cut as the status line takes it.
QString CalculatingBatchText(const QString &IDK, const QString &ID);

// The fixed-batch rule. TmSUtv0 is the batch's first time point, Status its
// time class; LockFrom and LockTo are the lane's LP window (LpLockTPkt and
// LpLockFrom), PlanStart the plan's first period text. An empty end lies
// before every period: an empty upper end fixes every batch of the lane in
// the line-production form's export.
struct LpLockRule {
    bool LineProduction = false;
    LpExportForm Form = LpExportForm::LpPlanning;
    QString LockFrom, LockTo, PlanStart;
    bool Fixed(const QString &TmSUtv0, int Status) const;
};

// The market minimum raised by the seasonal rise of the crop, and whether
// the rise applies under the given floor of f(1).
struct SeasonalMinimum {
    double Raised = 0;
    double F1 = 0; // the normal density at 1 with the crop's spread
    bool Applies(double Floor, bool Inclusive) const;
};
SeasonalMinimum RaiseBySeason(double MarknMin, const QString &TmSSlut, int Snabbast, int SommarOkn,
                              int UtvStdAvik);

} // namespace brumeo
