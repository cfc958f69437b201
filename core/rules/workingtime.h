#pragma once

// Working hours per week of the owner (EgetArbete) and of the employees
// (FastArbete), kept per period on the time axis (table TidAxel).

#include <QString>

namespace brumeo {

class Connection;

enum class WorkingTimeColumn { Own, Employees };

// Why a working time cannot be set over From..To: a period that is not of
// the time axis (AtFrom tells which field), or the last before the first.
// Empty Text when it can.
struct WorkingTimeRangeRefusal {
    bool AtFrom = false;
    QString Text;
};
WorkingTimeRangeRefusal CheckWorkingTimeRange(const QString &From, const QString &To);

// Whether Hours is a working time per week: 0 to 999 hours. The rule of
// every write of EgetArbete and FastArbete, typed or read from a file.
bool IsWorkingHours(double Hours);

// Why Hours, as typed, is no working time per week: a typed number (either
// decimal sign in Swedish) from 0 to 999, an empty text meaning 0. Empty
// when it is one.
QString WorkingHoursProblem(const QString &Hours);

// Sets the working time of the periods From..To (period texts of the time
// axis) to Hours, an empty text meaning 0, in one transaction. Returns false,
// writing nothing, when a period is not on the axis or Hours is no working
// time (WorkingHoursProblem).
bool SetWorkingTime(Connection &Conn, WorkingTimeColumn Column, const QString &From,
                    const QString &To, const QString &Hours);

} // namespace brumeo
