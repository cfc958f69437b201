#pragma once

// Rounding of reals to whole numbers.
//
// Round goes to the nearest whole number and an exact half to the even
// neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), which is what every "rounded"
// figure of the program means. Trunc cuts towards zero. Both refuse a value
// that is not a number or does not fit a 64-bit integer with EInvalidOp.

#include <cstdint>
#include <stdexcept>

namespace brumeo {

// An invalid floating-point operation: a NaN or an out-of-range value made
// whole.
class EInvalidOp : public std::runtime_error {
public:
    EInvalidOp() : std::runtime_error("Invalid floating point operation") {}
};

std::int64_t Round(double value);
std::int64_t Trunc(double value);

} // namespace brumeo
