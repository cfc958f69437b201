/*
 * Splits one read of a database file over threads. CanShareReads checks that the file can be read
 * by several connections at once, and ReadSharesOnThisMachine picks a share count from the idle
 * processors. RunReadShares then runs the first share on the caller's connection and each other
 * share on a thread with its own read-only connection to that file, joining every thread before it
 * reports.
 */
#include "platform/db/readshares.h"

#include "platform/db/connection.h"

#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace brumeo {

namespace {

// The file of Conn's main database; empty for one in memory.
QString DatabaseFile(Connection &Conn)
{
    const char *file = sqlite3_db_filename(Conn.handle(), "main");
    return file ? QString::fromUtf8(file) : QString();
}

// Runs Share, telling whether it ran to its end.
bool RanToItsEnd(const ReadShare &Share, Connection &Conn)
{
    try {
        Share(Conn);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

bool CanShareReads(Connection &Conn)
{
    return sqlite3_threadsafe() != 0 && Conn.isOpen() && sqlite3_get_autocommit(Conn.handle())
           && !DatabaseFile(Conn).isEmpty();
}

int ReadSharesOnThisMachine(int Most)
{
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    double load = 0;
    if (getloadavg(&load, 1) != 1)
        load = 0;
    // With 8 processors and a load of 2.3, ceil gives 3 and idle is 5, so Most 4 yields 4; a load
    // above the processor count still yields 1.
    const int idle = processors - static_cast<int>(std::ceil(load));
    return std::max(1, std::min(idle, Most));
}

bool RunReadShares(Connection &Conn, const std::vector<ReadShare> &Shares)
{
    const QString file = DatabaseFile(Conn);
    std::atomic<bool> allRan = true;
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < Shares.size(); ++i)
        threads.emplace_back([&, i] {
            try {
                Connection own;
                own.open(file, Connection::OpenMode::ReadOnly);
                if (RanToItsEnd(Shares[i], own))
                    return;
            } catch (...) {}
            // Reached when the connection would not open or the share threw; the flag is atomic
            // because several threads may write it at once.
            allRan = false;
        });
    if (!Shares.empty() && !RanToItsEnd(Shares.front(), Conn))
        allRan = false;
    for (std::thread &thread : threads)
        thread.join();
    return allRan;
}

} // namespace brumeo
