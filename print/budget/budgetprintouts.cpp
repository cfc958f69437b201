/*
 * Serves the budget-based printouts. BudgetForPrintout recomputes the budget and throws
 * BudgetRefused when it refuses, so the calling printout stops with nothing written.
 * Operatingbudget and Likvidbudget refresh the name lists and compute the budget. They then check
 * that the printed months fit it, fill BudgetSheetOptions from Gnd and hand them to
 * WriteBudgetSheet.
 */
#include "print/budget/budgetprintouts.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "economy/calc/budgetcalc.h"
#include "economy/calc/gmcalc.h"
#include "platform/db/silentabort.h"
#include "platform/notify/usernotices.h"
#include "print/budget/budgetsheet.h"

namespace brumeo {

namespace {

void RefreshNameLists()
{
    DataModule3->LoadPriNames(true);
    DataModule3->LoadKltNames(true);
    DataModule3->LoadOmgNames(true);
}

// The budget brought up to date (a refusal stops the printout) and the
// printed months checked against it: false when they lie outside it.
bool PrepareSheet(BudgetSheetOptions &o)
{
    // Always recomputed, naming products whose sales lack a price; a refusal throws BudgetRefused
    // past the rest of this function and its caller.
    BudgetForPrintout(BudgetRun::Always, true);
    o.months = Gnd.BudPerioder;
    // With no budget periods there is nothing to check: true is returned, and the sheet's block
    // loop then writes no block.
    if (o.months == 0)
        return true;
    o.first = PrintedBudgetStart(MastData->Calc().Budget, o.months);
    // PrintedBudgetStart gives 0 for months outside the budget, so a nonzero o.first means they
    // fit.
    return o.first != 0;
}

// False, after the message, when the printed months lie outside the
// budget.
bool Printable(bool within)
{
    if (!within)
        ShowInfo(0, BudgetMonthsOutsideText());
    return within;
}

} // namespace

bool BudgetOutOfDate()
{
    return IsCalcFlag(kBudgetMatrixDue) || IsCalcFlag(kBudgetVatDue)
           || IsCalcFlag(kBudgetLiquidityDue);
}

void BudgetForPrintout(BudgetRun run, bool TellMissingPrices)
{
    if (run == BudgetRun::WhenDue && !BudgetOutOfDate())
        return;
    // Read before BudBer runs, so the flag tells whether the area planning was missing when the
    // calculation began.
    const bool areaPlanning = !BudgetCalc::AllowedByAreaPlanning();
    BudgetCalc budget(MastData->Calc());
    budget.TellMissingPrices = TellMissingPrices;
    budget.BudBer();
    if (budget.Refused()) {
        BudgetRefused refused;
        refused.AreaPlanning = areaPlanning;
        throw refused;
    }
}

void ReloadPlanAndOutdatedBudget()
{
    DataModule3->ReadAccessData();
    BudgetForPrintout(BudgetRun::WhenDue);
}

int PrintedBudgetStart(BudgetType &budget, int Months)
{
    const int F = budget.GetM(Gnd.PlanStartMonth);
    // Example: with 24 budget months and the plan starting at record 13, 12 printed months end at
    // 24 and fit; 13 would end at 25 and give 0.
    if (F < 1 || F + Months - 1 > budget.MonthCount)
        return 0;
    return F;
}

QString BudgetMonthsOutsideText()
{
    return ProgramText("Budgetmånaderna som ska skrivas ut ligger utanför den beräknade "
                       "budgeten. Kontrollera första budgetmånad och antal budgetperioder.",
                       "The budget months to print lie outside the computed budget. Check the "
                       "first budget month and the number of budget periods.");
}

void Operatingbudget(TUtskrifter &form, bool ResBudgTyp, int Mode, bool PrSetup)
{
    BudgetSheetOptions o;
    bool within = false;
    {
        // The scope ends the BusySpell before the message about outside months or the sheet
        // writing begins.
        BusySpell busy;
        RefreshNameLists();
        // Recomputed only for plans of whole months, the only ones whose sheet prints stock
        // values.
        if (Gnd.WholeMonths)
            TGMCalc1(MastData->Calc()).InKalk(true);
        within = PrepareSheet(o);
    }
    if (!Printable(within))
        return;
    o.kind = BudgetSheetKind::Operating;
    o.accumulated = ResBudgTyp;
    o.allAccounts = Gnd.ResBudOanvanda;
    o.wholeMonths = Gnd.WholeMonths;
    o.openingStock = Gnd.SumIngLager;
    o.closingStock = Gnd.SumUtgLager;
    WriteBudgetSheet(form, MastData->Calc().Budget, o, Mode, PrSetup);
}

void Likvidbudget(TUtskrifter &form, const QString &, bool, bool, bool, int Mode, bool PrSetup)
{
    BudgetSheetOptions o;
    bool within = false;
    {
        BusySpell busy;
        RefreshNameLists();
        within = PrepareSheet(o);
    }
    if (!Printable(within))
        return;
    o.kind = BudgetSheetKind::Liquidity;
    o.allAccounts = Gnd.LikvBudOanvanda;
    o.openingFunds = Gnd.IngLikvida;
    WriteBudgetSheet(form, MastData->Calc().Budget, o, Mode, PrSetup);
}

} // namespace brumeo
