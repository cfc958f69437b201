#pragma once

// "Today" and "now" for the whole program, from one replaceable clock, so that
// what depends on the date (the current period, time stamps, proposed file
// names) can run on a fixed date in tests.

#include <QDate>
#include <QDateTime>

#include <functional>

namespace brumeo {

// Local date and time of the clock in use.
QDateTime Now();
QDate Today();

using ClockSource = std::function<QDateTime()>;

// Puts `source` in place of the clock and returns the one it replaces; an
// empty function returns to the system clock.
ClockSource SetClock(ClockSource source);

} // namespace brumeo
