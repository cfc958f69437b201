#pragma once

// What a house row (table Hus, HouseType) read from outside must hold for
// the program to use it, beyond what its columns hold: areas a house can
// have. The reader of the houses of an old DOS plan asks it value by value,
// so that it can name the line of a bad one.

#include <QString>

namespace brumeo {

// The largest net or gross area of one house, m²: ten thousand hectares,
// beyond any grower's houses or fields, far below what the sums over the
// houses and periods can carry.
inline constexpr double kLargestHouseArea = 1e8;

// Why Area (YtaN or YtaB, written Text where it was read) is no area of a
// house, 0..kLargestHouseArea m²; empty when it is.
QString HouseAreaProblem(double Area, const QString &Text);

} // namespace brumeo
