#pragma once

// The budget calculation: the gross-margin results of every batch of the
// current house group turned into a budget by month and account, with the
// labour split into wages, employees' tax and social costs, the fuel priced,
// VAT, payments in their payment months, the cash balance month by month and
// the interest on it iterated until it settles. It leaves the plan totals in
// the plan header (core/planfile/budgettotals.h), the time-axis totals of
// the budget periods in table TidAxel and the budget in table LikvBud.
//
//     BudgetCalc budget(MastData->Calc());
//     budget.BudBer();
//
// The budget lives in the calculation state (CalcState::Budget). Nothing
// here shows a window: messages and the status line go through the
// installed UserNotices. A budget that is refused or stops leaves the
// database and the plan header as they were.

#include "core/model/calcstate.h"
#include "economy/calc/gmsteps.h"

#include <QString>

#include <functional>

namespace brumeo {

class Connection;
class TDataModule3;

class BudgetCalc {
public:
    explicit BudgetCalc(CalcState &State);
    BudgetCalc(CalcState &State, TDataModule3 &Loader, Connection &Conn);

    // The whole budget. Refused with "Definiera hus och antal först!" while
    // the plan has two or more batches and the area planning is not done
    // (nothing else happens). Otherwise loads the budget; with batches,
    // builds it, runs the VAT and liquidity steps that are due and stores
    // it with the time-axis totals; writes the plan header. The header is
    // first written saying the budget is due, so that a program killed
    // between the two writes leaves a plan whose next run repairs it. True
    // when the budget was built and stored.
    bool BudBer();
    // Whether the area planning lets the budget be computed: the plan has
    // fewer than two batches or its area planning is done.
    static bool AllowedByAreaPlanning();
    // Whether the last BudBer told the grower why the budget could not be
    // computed (the area planning not done, an account missing): what the
    // budget left before is no budget of the plan as it stands.
    bool Refused() const { return refused_; }

    // Set where the budget itself is what the grower asked for (the budget
    // form, the budget printouts): a batch whose sales lack a price, whose
    // income the budget then counts as 0, is named with the product and
    // periods (TGMCalc1::TellMissingPrices).
    bool TellMissingPrices = false;

    // Status texts also go here (the budget form's status bar).
    std::function<void(const QString &)> StatusBar;

private:
    bool BerBudMat();
    bool CheckAccounts();
    // Books the batch the engine computed last (CurrentBatch).
    void BokOmg();
    void LabourSplit();
    void SocialCostsAndTax();
    void FuelCost();
    void UsedAreaTime();
    void PlanTotals();
    void MomsBer();
    void LikvBer();
    void CashFlow(bool WithInterest);
    double OpeningAdjustment();
    void InterestAndPayments(double Adj);
    void Stamp();

    int MonthOfPeriod(int p);
    double &Fakt(int m, int Headline);
    void Book(int m, int Headline, double Amount);
    double Divide(double a, double b);
    void Status(const QString &Text);

    CalcState &state_;
    BudgetType &bud_;
    TDataModule3 &loader_;
    Connection &conn_;
    IndexedArray<int, 1, 31> headlineSlot_{}; // account slot of each calculation headline
    int sociala_ = 0, skatter_ = 0, utgMoms_ = 0, ingMoms_ = 0, momsRed_ = 0, ranta_ = 0;
    RlView harvestHours_{}; // harvest hours by plan-relative period
    AxisTotals axisTotals_; // labour and heat of the batches per period
    IndexedArray<double, 1, MaxBudMonths> balance_{};
    bool zeroReported_ = false;
    bool refused_ = false;
};

} // namespace brumeo
