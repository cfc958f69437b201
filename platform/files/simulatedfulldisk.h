#pragma once

// For tests: a disk that fills up, as every file written through a side
// file (sidefile.h) sees it while an object of SimulatedFullDisk lives. The
// write that does not fit, or the sync, fails with the system's error of a
// full disk, so that the program's whole way from the write to the message
// the user reads is the one a real full disk takes.

#include <QString>

namespace brumeo {

class SimulatedFullDisk {
public:
    enum class Failing {
        Write, // each file takes Room bytes; the write past them fails
        Sync,  // every write is taken; putting the file on the disk fails
    };
    // With a Name, only the files of that name (without folder) meet the
    // full disk; the others are written as usual.
    explicit SimulatedFullDisk(Failing What, qint64 Room = 0, const QString &Name = {});
    ~SimulatedFullDisk();
    SimulatedFullDisk(const SimulatedFullDisk &) = delete;
    SimulatedFullDisk &operator=(const SimulatedFullDisk &) = delete;
};

// How many of Size bytes, written at the end of the open file Fd that is
// to become Target, fit on the disk: all of them unless a simulated disk
// is full.
qint64 SimulatedRoom(const QString &Target, int Fd, qint64 Size);
// The error the sync of the file that is to become Target fails with on a
// simulated full disk, 0 otherwise.
int SimulatedSyncError(const QString &Target);

} // namespace brumeo
