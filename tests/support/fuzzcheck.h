#pragma once

#include <cstdlib>

namespace brumeo::fuzz {

// A check of a fuzz target: a broken one aborts, which libFuzzer reports as
// a finding and keeps the input of.
inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace brumeo::fuzz
