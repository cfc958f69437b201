#pragma once

#include "platform/text/formatsettings.h"

namespace brumeo::test {

// Pins the Swedish format settings (decimal comma, a blank between digit
// groups, ISO dates) for the guard's lifetime and restores the previous ones
// afterwards.
class SwedishFormatGuard {
public:
    SwedishFormatGuard();
    ~SwedishFormatGuard();
    SwedishFormatGuard(const SwedishFormatGuard &) = delete;
    SwedishFormatGuard &operator=(const SwedishFormatGuard &) = delete;

private:
    FormatSettings previous_;
};

} // namespace brumeo::test
