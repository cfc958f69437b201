#pragma once

#include "platform/text/clock.h"

#include <QDateTime>

#include <memory>

namespace brumeo::test {

// Makes Now() and Today() answer a fixed moment for the guard's lifetime;
// set() moves the moment. The previous clock comes back afterwards.
class FixedClockGuard {
public:
    explicit FixedClockGuard(const QDateTime &moment);
    explicit FixedClockGuard(QDate day) : FixedClockGuard(QDateTime(day, QTime(12, 0))) {}
    ~FixedClockGuard();
    FixedClockGuard(const FixedClockGuard &) = delete;
    FixedClockGuard &operator=(const FixedClockGuard &) = delete;

    void set(const QDateTime &moment) { *moment_ = moment; }

private:
    std::shared_ptr<QDateTime> moment_;
    ClockSource previous_;
};

} // namespace brumeo::test
