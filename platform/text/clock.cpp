#include "platform/text/clock.h"

#include <utility>

namespace brumeo {

namespace {

ClockSource &Source()
{
    static ClockSource source;
    return source;
}

} // namespace

QDateTime Now()
{
    const ClockSource &source = Source();
    return source ? source() : QDateTime::currentDateTime();
}

QDate Today()
{
    return Now().date();
}

ClockSource SetClock(ClockSource source)
{
    return std::exchange(Source(), std::move(source));
}

} // namespace brumeo
