#include "platform/text/rounding.h"

#include <cmath>

namespace brumeo {

namespace {

// 2^63: the first magnitude a signed 64-bit integer cannot hold.
constexpr double kTwoPow63 = 9223372036854775808.0;

std::int64_t ToInt64(double whole)
{
    if (!(whole >= -kTwoPow63 && whole < kTwoPow63))
        throw EInvalidOp();
    return static_cast<std::int64_t>(whole);
}

} // namespace

std::int64_t Round(double value)
{
    if (std::isnan(value))
        throw EInvalidOp();
    const double floor = std::floor(value);
    // Exact for every finite double: the fraction of a value is representable.
    const double fraction = value - floor;
    double whole = floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0))
        whole = floor + 1.0;
    return ToInt64(whole);
}

std::int64_t Trunc(double value)
{
    if (std::isnan(value))
        throw EInvalidOp();
    return ToInt64(std::trunc(value));
}

} // namespace brumeo
