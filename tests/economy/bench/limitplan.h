#pragma once

// The plan at the model's limits that the economic benchmarks share: 12000
// batches of three rows in 110 houses, 1501 weekly periods, 480 crops of
// every crop type, 250 products, area planning done (every batch is poured
// into its houses). Built once per program on first use.

#include "core/model/calcstate.h"
#include "tests/support/fixtureplan.h"

namespace brumeo::test {

inline constexpr int kLimitPeriods = 1501;
inline constexpr int kLimitHouses = 110;
// The plan's products: the model's limit (each crop's batches belong to
// one of them).
inline constexpr int kLimitProducts = 250;

FixturePlan &LimitPlan();
// A calculation state of its own for the plan.
CalcState &LimitCalc();
// Frees that calculation state, for benchmarks that measure the memory of
// the program's own (LimitCalc makes a new one).
void FreeLimitCalc();
// The same plan with a chart of accounts and a budget over its months,
// its gross margins and budget computed once (which makes the budget rows).
FixturePlan &LimitBudgetPlan();
// Frees both (before the program's globals go).
void FreeLimitPlan();

} // namespace brumeo::test
