#pragma once

// For tests: a disk that fills up, as every file written through a side
// file (sidefile.h) sees it while an object of SimulatedFullDisk lives. The
// write that does not fit, or the sync, fails with the system's error of a
// full disk, so that the program's whole way from the write to the message
// the user reads is the one a real full disk takes.

#include <QtGlobal>

namespace brumeo {

class SimulatedFullDisk {
public:
    enum class Failing {
        Write, // each file takes Room bytes; the write past them fails
        Sync,  // every write is taken; putting the file on the disk fails
    };
    explicit SimulatedFullDisk(Failing What, qint64 Room = 0);
    ~SimulatedFullDisk();
    SimulatedFullDisk(const SimulatedFullDisk &) = delete;
    SimulatedFullDisk &operator=(const SimulatedFullDisk &) = delete;
};

// How many of Size bytes, written at the end of the open file Fd, fit on
// the disk: all of them unless a simulated disk is full.
qint64 SimulatedRoom(int Fd, qint64 Size);
// The error a sync fails with on a simulated full disk, 0 otherwise.
int SimulatedSyncError();

} // namespace brumeo
