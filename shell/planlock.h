#pragma once

#include <QString>

namespace brumeo {

// The lock a program holds on the plan it has open, so that a second
// program does not open the same plan and write over its header: an
// advisory lock on a file beside the header (the header's name followed by
// ".lock"). The system drops the lock when the process ends, however it
// ends, so a lock left by a program that was killed never blocks.
class PlanLock {
public:
    PlanLock() = default;
    ~PlanLock();
    PlanLock(const PlanLock &) = delete;
    PlanLock &operator=(const PlanLock &) = delete;

    // Takes the lock of the plan whose header is HeaderPath, giving up one
    // held on another plan. False when another program (or another lock in
    // this one) holds it. Where no lock file can be made (a folder that
    // cannot be written), the plan goes without a lock and this is true.
    bool Take(const QString &HeaderPath);
    // Gives the lock up and removes its file.
    void Release();
    // The header path of the plan locked; empty when none.
    const QString &HeaderPath() const { return header_; }

    // Whether the plan is locked by another holder than this object.
    static bool HeldElsewhere(const QString &HeaderPath);

private:
    int fd_ = -1;
    QString header_;
};

} // namespace brumeo
