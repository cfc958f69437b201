#pragma once

// The house group the plan header keeps as the last one chosen before all
// houses ("0") were made current, for the house-group window's button back
// to it. The header holds three characters there: a group code of four is
// not kept cut to three, which could name another group, but left out, so
// that the way back leads to all houses.

#include <QString>

namespace brumeo {

void KeepLastHouseGroup(const QString &Code);

} // namespace brumeo
