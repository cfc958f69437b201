#include "tests/support/fixedclock.h"

#include <utility>

namespace brumeo::test {

FixedClockGuard::FixedClockGuard(const QDateTime &moment)
    : moment_(std::make_shared<QDateTime>(moment))
{
    previous_ = SetClock([moment = moment_] { return *moment; });
}

FixedClockGuard::~FixedClockGuard()
{
    SetClock(std::move(previous_));
}

} // namespace brumeo::test
