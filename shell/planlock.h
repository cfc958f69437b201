#pragma once

#include <QString>

namespace brumeo {

// The lock a program holds on the plan it has open, so that a second
// program does not open the same plan and write over its header: an
// advisory lock on the plan's database file itself, so that the plan is
// one by whatever name it is reached (a symbolic or hard link, another
// path to its folder). The system drops the lock when the process ends,
// however it ends, so a lock of a program that was killed never blocks.
class PlanLock {
public:
    PlanLock() = default;
    ~PlanLock();
    PlanLock(const PlanLock &) = delete;
    PlanLock &operator=(const PlanLock &) = delete;

    // Takes the lock of the plan whose database is DbPath, giving up one
    // held on another plan. False when another program (or another lock in
    // this one) holds it. A database that cannot be opened goes without a
    // lock (opening it as a plan fails anyway) and this is true.
    bool Take(const QString &DbPath);
    // Gives the lock up.
    void Release();
    // Whether this lock holds the plan whose database is DbPath, by
    // whatever name it is reached.
    bool Holds(const QString &DbPath) const;

    // Whether the plan whose database is DbPath is locked by another holder
    // than this object.
    static bool HeldElsewhere(const QString &DbPath);

private:
    int fd_ = -1;
    QString database_;
};

} // namespace brumeo
