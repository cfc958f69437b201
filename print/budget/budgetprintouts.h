#pragma once

// "16 - Resultatbudget" and "15 - Likviditetsbudget" as the menus and the
// batch print start them: the name lists refreshed, the gross margins with
// stock values recomputed (operating budget, whole months only), the budget
// loaded and computed, and the sheet written over the printed months. A
// budget that refuses stops them (BudgetForPrintout).
//
// The printed months are the plan's months (from Gnd.PlanStartMonth,
// Gnd.BudPerioder of them, which the budget load makes follow the plan).
// They must lie within the loaded budget, as they do when the budget
// periods were computed for the plan; otherwise the printout is refused
// with a message and nothing is written.

#include "platform/db/silentabort.h"

#include <QString>

namespace brumeo {

class TUtskrifter;
struct BudgetType;

// ResBudgTyp: the accumulated variant. Mode 0 shows the preview, any other
// value prints (the printer dialog first when PrSetup).
void Operatingbudget(TUtskrifter &form, bool ResBudgTyp, int Mode, bool PrSetup);
// H, Tusen, AllaKult and AllaProd are the callers' common arguments and
// have no effect.
void Likvidbudget(TUtskrifter &form, const QString &H, bool Tusen, bool AllaKult, bool AllaProd,
                  int Mode, bool PrSetup);

// Whether the budget the plan holds is out of date: status bit 7, 8 or 9.
bool BudgetOutOfDate();

// When a printout brings the budget up to date.
enum class BudgetRun {
    Always,  // computed for every printout (the budgets, the fuel chart)
    WhenDue, // computed only while it is out of date (BudgetOutOfDate)
};

// The one way the printouts that work from the budget bring it up to date
// (the budgets, the labour and fuel charts, the key figures, the price
// analysis, from their menus and from the batch print alike). A budget
// that refuses (the area planning not done, a calculation heading without
// an account, an account missing from the chart of accounts, a budget
// period off the time axis) has told the grower why; what the plan holds
// of an earlier budget (its rows, the time axis's labour and fuel, the
// plan totals) is then no figure of the plan as it stands, and the
// printout stops here with nothing written (BudgetRefused).
// TellMissingPrices: the printout counts the budget's income and names the
// products whose sales lack a price (BudgetCalc::TellMissingPrices).
void BudgetForPrintout(BudgetRun run, bool TellMissingPrices = false);

// The stop of a printout whose budget refused (thrown by BudgetForPrintout):
// the grower has been told why; the batch print goes on with its next
// printout. AreaPlanning: the refusal was "Definiera hus och antal först!".
struct BudgetRefused : SilentAbort {
    bool AreaPlanning = false;
};

// What the menus do before the labour chart and the key figures: the plan
// reloaded and, when the budget is out of date, the budget computed, which
// also refills the labour of the time axis; a refusal stops the printout.
void ReloadPlanAndOutdatedBudget();

// The budget record of the first printed month when the printed months lie
// within the loaded budget; 0 otherwise. Months is the number printed.
int PrintedBudgetStart(BudgetType &budget, int Months);

// The refusal when they do not.
QString BudgetMonthsOutsideText();

} // namespace brumeo
