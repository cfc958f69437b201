#include "print/budget/budgetprintouts.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "economy/calc/budgetcalc.h"
#include "economy/calc/gmcalc.h"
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

enum class SheetState {
    Printable,
    NotLoaded, // the budget could not be loaded; its loader has said why
    Outside,   // the printed months lie outside the loaded budget
};

// The budget brought up to date and the printed months checked against it.
SheetState PrepareSheet(BudgetSheetOptions &o)
{
    CalcState &calc = MastData->Calc();
    BudgetCalc(calc).BudBer();
    o.months = Gnd.BudPerioder;
    if (o.months == 0)
        return SheetState::Printable;
    if (calc.Budget.MonthCount == 0)
        return SheetState::NotLoaded;
    o.first = PrintedBudgetStart(calc.Budget, o.months);
    return o.first != 0 ? SheetState::Printable : SheetState::Outside;
}

// False, after the message when one is due, when the sheet cannot be
// written.
bool Printable(SheetState state)
{
    if (state == SheetState::Outside)
        ShowInfo(0, BudgetMonthsOutsideText());
    return state == SheetState::Printable;
}

} // namespace

void ReloadPlanAndOutdatedBudget()
{
    DataModule3->ReadAccessData();
    if (IsCalcFlag(kBudgetMatrixDue) || IsCalcFlag(kBudgetVatDue)
        || IsCalcFlag(kBudgetLiquidityDue))
        BudgetCalc(MastData->Calc()).BudBer();
}

int PrintedBudgetStart(BudgetType &budget, int Months)
{
    const int F = budget.GetM(Gnd.PlanStartMonth);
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
    SheetState state = SheetState::NotLoaded;
    {
        BusySpell busy;
        RefreshNameLists();
        if (Gnd.WholeMonths)
            TGMCalc1(MastData->Calc()).InKalk(true);
        state = PrepareSheet(o);
    }
    if (!Printable(state))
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
    SheetState state = SheetState::NotLoaded;
    {
        BusySpell busy;
        RefreshNameLists();
        state = PrepareSheet(o);
    }
    if (!Printable(state))
        return;
    o.kind = BudgetSheetKind::Liquidity;
    o.allAccounts = Gnd.LikvBudOanvanda;
    o.openingFunds = Gnd.IngLikvida;
    WriteBudgetSheet(form, MastData->Calc().Budget, o, Mode, PrSetup);
}

} // namespace brumeo
