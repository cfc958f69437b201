/*
 * Holds at most one simulated full disk in a process-wide slot that the guard's constructor fills
 * and its destructor empties; both queries pass everything through unless the disk's failure kind
 * and name match the target.
 */
#include "platform/files/simulatedfulldisk.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include <unistd.h>

namespace brumeo {

namespace {

struct FullDisk {
    SimulatedFullDisk::Failing failing;
    qint64 room;
    QString name;
};

std::optional<FullDisk> &Current()
{
    static std::optional<FullDisk> current;
    return current;
}

// The simulated disk that the file that is to become Target meets, when
// it is full.
const FullDisk *FullFor(const QString &Target, SimulatedFullDisk::Failing Failing)
{
    const std::optional<FullDisk> &disk = Current();
    if (!disk || disk->failing != Failing)
        return nullptr;
    // An empty name matches every target; otherwise only the target's last path part is compared.
    if (!disk->name.isEmpty() && Target.mid(Target.lastIndexOf(QLatin1Char('/')) + 1) != disk->name)
        return nullptr;
    return &*disk;
}

} // namespace

SimulatedFullDisk::SimulatedFullDisk(Failing What, qint64 Room, const QString &Name)
{
    Current() = FullDisk{What, Room, Name};
}

SimulatedFullDisk::~SimulatedFullDisk()
{
    Current().reset();
}

qint64 SimulatedRoom(const QString &Target, int Fd, qint64 Size)
{
    const FullDisk *disk = FullFor(Target, SimulatedFullDisk::Failing::Write);
    if (!disk)
        return Size;
    const off_t written = ::lseek(Fd, 0, SEEK_CUR);
    // The file offset counts bytes already written: Room 100 at offset 80 lets 20 of a 50-byte
    // write through.
    return std::clamp<qint64>(disk->room - qint64(std::max<off_t>(written, 0)), 0, Size);
}

int SimulatedSyncError(const QString &Target)
{
    return FullFor(Target, SimulatedFullDisk::Failing::Sync) ? ENOSPC : 0;
}

} // namespace brumeo
