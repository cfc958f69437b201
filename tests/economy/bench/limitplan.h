#pragma once

// The plan at the model's limits that the economic benchmarks share: 12000
// batches of three rows in 110 houses, 1501 weekly periods, 480 crops of
// every crop type, 250 products with 601 price rows each, area planning
// done (every batch is poured into its houses). Built once per program on
// first use, in one of two orders of the same batches: each crop's batches
// together (as the benchmarks have always had it), or in time order, as a
// grower's plan holds them (by start, so that the crop and the product
// change from batch to batch).

#include "core/model/calcstate.h"
#include "tests/support/fixtureplan.h"

#include <functional>
#include <string>

namespace brumeo::test {

inline constexpr int kLimitPeriods = 1501;
inline constexpr int kLimitHouses = 110;
// The plan's products: the model's limit (each crop's batches belong to
// one of them).
inline constexpr int kLimitProducts = 250;
// The plan's batches: the model's limit, unless set smaller (by
// SetLimitBatches, or --limit-batches=N among the program's arguments).
inline constexpr int kLimitPlanBatches = 12000;

// The number of batches of the plan LimitPlan builds from now on (the same
// crops, houses, products and periods); a plan of another number is freed
// (with its calculation state).
void SetLimitBatches(int Batches);
int LimitBatches();

enum class LimitOrder { Grouped, Time };
// The order of the plan LimitPlan builds from now on; a plan built in the
// other order is freed (with its calculation state).
void SetLimitOrder(LimitOrder Order);
LimitOrder CurrentLimitOrder();
// The name a figure has on the plan of the current order, or of Order (the
// time order's marked as such), for the tables that print both.
std::string LimitFigure(const std::string &Name);
std::string LimitFigure(const std::string &Name, LimitOrder Order);
// The rounds of a benchmark program on the limit plan: its benchmarks (Run)
// on the plan in each order, one after the other, each round under a
// heading, the plan freed after each; only in the order named when the
// program's arguments hold --limit-order=grouped or --limit-order=time
// (taken out of them), for figures that need a process of their own; a
// plan of N batches when they hold --limit-batches=N (taken out too).
std::function<void(const std::function<void()> &Run)> LimitOrderRounds(int &argc, char **argv);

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
