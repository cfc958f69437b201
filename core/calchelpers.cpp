#include "core/calchelpers.h"

#include "platform/text/rounding.h"

#include <cmath>

namespace brumeo {

namespace {

// round(1000 x Φ(z / 10)) for z = 0..30.
constexpr int kNormalTable[31] = {500, 540, 579, 618, 655, 691, 726, 758, 788, 816, 841,
                                  864, 885, 903, 919, 933, 945, 955, 964, 971, 977, 982,
                                  986, 989, 992, 994, 995, 997, 997, 998, 999};

} // namespace

double SpreadCorrection(double X)
{
    const double d = std::fabs(X);
    if (std::isnan(d) || d / 7 > 2)
        return 0;
    const auto z = static_cast<int>(Round(10 * d / 7));
    return (1 - kNormalTable[z] / 1000.0) * (14 - d) / 2;
}

} // namespace brumeo
