#pragma once

// The plan at the model's limits that the economic benchmarks share: 12000
// batches of three rows in 110 houses, 1501 weekly periods, 480 crops of
// every crop type, area planning done (every batch is poured into its
// houses). Built once per program on first use.

#include "core/model/calcstate.h"
#include "tests/support/fixtureplan.h"

namespace brumeo::test {

inline constexpr int kLimitPeriods = 1501;
inline constexpr int kLimitHouses = 110;
// The plan's products: 20, or the model's limit of 250 where the figure is
// about the products (each batch then belongs to one of 250 products).
inline constexpr int kLimitPlanProducts = 20;
inline constexpr int kLimitProducts = 250;

// The plan with Products products, built again when the plan held has
// another number of them.
FixturePlan &LimitPlan(int Products = kLimitPlanProducts);
// A calculation state of its own for the plan held (the plan with 20
// products when none is held).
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
