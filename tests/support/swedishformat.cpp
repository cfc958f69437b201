#include "tests/support/swedishformat.h"

namespace brumeo::test {

SwedishFormatGuard::SwedishFormatGuard() : previous_(SetFormatSettings(FormatSettings::Swedish()))
{}

SwedishFormatGuard::~SwedishFormatGuard()
{
    SetFormatSettings(previous_);
}

} // namespace brumeo::test
