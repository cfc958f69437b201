#pragma once

// The operating budget and the liquidity budget as written documents: one
// machinery of month blocks (three months to a block, every block on a new
// page), account classes, sum rows and one sign rule, over the invoiced
// amounts (Fakt) or the payments (Bet) of the budget in memory.
//
// The sheet only reads the budget it is given; the printouts bring the
// budget up to date and check the printed months against it first
// (print/budget/budgetprintouts.h).

namespace brumeo {

class TUtskrifter;
struct BudgetType;

enum class BudgetSheetKind {
    Operating, // "Resultatbudget": the invoiced amounts
    Liquidity, // "Likviditetsbudget": the payments
};

struct BudgetSheetOptions {
    BudgetSheetKind kind = BudgetSheetKind::Operating;
    // Operating budget: budget figure and running total per month instead
    // of a blank outcome column and the whole period.
    bool accumulated = false;
    // Accounts whose whole-period total is 0 are listed too.
    bool allAccounts = false;
    // Operating budget: stock values and result (the planning period is
    // made of whole months), else a note that they cannot be computed.
    bool wholeMonths = true;
    double openingStock = 0, closingStock = 0;
    // Liquidity budget: liquid funds at the start.
    double openingFunds = 0;
    // The budget record of the first printed month and the number of
    // printed months; records first .. first + months - 1 must be loaded.
    int first = 1;
    int months = 0;
};

// Opens the document, writes every block and closes it with Mode and
// PrSetup. With no months the document is opened and closed empty.
void WriteBudgetSheet(TUtskrifter &form, const BudgetType &budget, const BudgetSheetOptions &o,
                      int Mode, bool PrSetup);

} // namespace brumeo
