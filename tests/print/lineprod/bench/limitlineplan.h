#pragma once

// A line-production plan at the model's limits, shared by the benchmarks
// of the line-production printouts: 1501 days on the time axis from
// 2010-001, 110 houses in 100 lanes (lane Lnnn with crop Kn), and 12000
// batches of 40 products (P0 .. P39), each 35 days from start to harvest.

#include "tests/support/fixtureplan.h"

#include <QString>

namespace brumeo::test {

inline constexpr int kLimitDays = 1501;
inline constexpr int kLimitLineHouses = 110;
inline constexpr int kLimitLanes = 100;
inline constexpr int kLimitBatches = 12000;
inline constexpr int kLimitLineProducts = 40;

QString LimitLaneId(int l);
void BuildLimitLinePlan(FixturePlan &p);
// The plan's products, each with plants per box and a sales prognosis for
// every week of the axis.
void AddLimitProducts(FixturePlan &p);

} // namespace brumeo::test
