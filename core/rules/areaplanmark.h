#pragma once

// The mark "area planning done" of the plan header (status bit
// kAreaPlanDone) holds only while nothing the area planning went by has
// changed since the run that set it: a batch made or deleted, or its
// quantity, yield, times, move points, house choice, crop or lane changed;
// a batch row made or deleted, or its time point changed; a house's net
// area made smaller. The plan's database
// tells every such change made on the open plan's connection as it is
// written, whoever writes it (a window's dataset, a command's statement, an
// import, the cascade of a deleted crop), and the first change after the
// mark was set clears it and writes the header with that change: inside
// the change's transaction, so that the header is written with its commit
// (and not at all when it rolls back, which gives the plan in memory its
// mark back), once however many rows it writes. A step of a larger change
// rolled back alone (its savepoint) is undone as a whole transaction is:
// the mark is as it was before the step, the rest of the change decides.
// A change also clears a mark the header file still holds while the plan
// in memory has put it aside (a run that started over the batches).
//
// Nothing happens while the header in memory is not the one of the open
// plan's file (a plan being opened, before its header is read): see
// StoredCalcFlags.

#include <functional>
#include <memory>

namespace brumeo {

class ChangeWatch;
class Connection;

// Watches Conn, the open plan's connection, for as long as the returned
// watch lives. Unchecked runs once the change that cleared the mark has
// committed. Throws DbError when the database refuses the watch.
std::unique_ptr<ChangeWatch> WatchAreaPlanMark(Connection &Conn, std::function<void()> Unchecked);

// While it lives, the rows written keep the mark: for a change that gives
// the house choices another form naming the same houses (the houses
// numbered anew); one whose batches lose a house clears the mark itself.
class AreaPlanMarkKept {
public:
    AreaPlanMarkKept();
    ~AreaPlanMarkKept();
    AreaPlanMarkKept(const AreaPlanMarkKept &) = delete;
    AreaPlanMarkKept &operator=(const AreaPlanMarkKept &) = delete;
};

} // namespace brumeo
