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
};

std::optional<FullDisk> &Current()
{
    static std::optional<FullDisk> current;
    return current;
}

} // namespace

SimulatedFullDisk::SimulatedFullDisk(Failing What, qint64 Room)
{
    Current() = FullDisk{What, Room};
}

SimulatedFullDisk::~SimulatedFullDisk()
{
    Current().reset();
}

qint64 SimulatedRoom(int Fd, qint64 Size)
{
    const std::optional<FullDisk> &disk = Current();
    if (!disk || disk->failing != SimulatedFullDisk::Failing::Write)
        return Size;
    const off_t written = ::lseek(Fd, 0, SEEK_CUR);
    return std::clamp<qint64>(disk->room - qint64(std::max<off_t>(written, 0)), 0, Size);
}

int SimulatedSyncError()
{
    const std::optional<FullDisk> &disk = Current();
    return disk && disk->failing == SimulatedFullDisk::Failing::Sync ? ENOSPC : 0;
}

} // namespace brumeo
