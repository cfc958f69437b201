#pragma once

// The budget between memory and the plan database: the chart of accounts
// and the rows of table LikvBud (one per account and budget month) read into
// the calculation state's budget, the computed amounts written back, and the
// time-axis totals of the budget periods written to table TidAxel.
//
// Nothing here opens a transaction; the budget calculation runs all of it in
// one.

namespace brumeo {

class Connection;
struct BudgetType;

// Reads the chart of accounts ordered by account number and the LikvBud
// rows of every month from the month of Gnd.BudStart to that of Gnd.BudEnd;
// an account without a row in a month gets one with zero amounts, payable
// its credit time later. Sets the month counter of the plan header and the
// printed months: from Gnd.PlanStartMonth, the plan's months (Gnd.BudPerioder
// follows the plan, FollowPlanBudgetMonths). Refused with a message, the
// budget then empty: a budget period off the time axis, more than 255
// months, more than 80 accounts, an account number that is not a whole
// number.
bool LoadBudMat(Connection &Conn, BudgetType &Budget);

// Writes Fakt and Bet of every account and loaded month back to its
// LikvBud row (rows are never created here).
void StoreBudMat(Connection &Conn, const BudgetType &Budget);

// Writes labour hours and cost, heat, empty-area fuel and CO2 and the slack
// area of every budget period (Gnd.BudStart .. Gnd.BudEnd) of the time axis
// to table TidAxel.
void StoreTidMat(Connection &Conn);

} // namespace brumeo
