#pragma once

// Pieces of the economic and area calculations that live beside the plan
// data: the weather-spread correction of temperature differences.

namespace brumeo {

// Correction of a temperature difference X (°C) for the spread of the
// weather around its mean: with d = |X|, 0 when d / 7 is above 2, else
// (1 - P(z) / 1000) x (14 - d) / 2 with z = d x 10 / 7 rounded half to even
// and P(z) = round(1000 x Φ(z / 10)), Φ the standard normal distribution.
// SpreadCorrection(0) = 3.5. A value that is not a number gives 0.
double SpreadCorrection(double X);

} // namespace brumeo
