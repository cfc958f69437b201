#pragma once

// Runs of the program's operations killed (SIGKILL) on the way. The
// operation runs in a child process: this test program started again with
// only the test KilledRunChild.DISABLED_Run, which its environment tells
// what to do (ChildOperation below). The child says through a pipe when
// the operation starts ('S'), when it ends ('E') and, when asked to stop
// there, when the database has committed and the header is not yet in
// place ('C'); the parent kills it when it chooses.

#include "tests/support/tempdir.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace brumeo::test {

// What the child does, on the plan whose header is Plan.
struct ChildOperation {
    // "cropfile", "dos", "grossmargin", "sales", "copy", "new", "open",
    // "housedelete" or "housepost"
    QString Name;
    QString Plan; // the plan's header file
    // The crop file, the DOS plan's GND.TXT, the sales file, the copy's base
    // name, or the program folder of the operations run in the program's
    // windows: File > New or File > Open of the plan, and the deletion of
    // house 3 or the post of its new area in the houses window.
    QString Input;
    bool StopAfterCommit = false;
};

class KilledRunChild {
public:
    // Starts the child; its output goes to Log.
    KilledRunChild(const ChildOperation &Operation, const QString &Log);
    ~KilledRunChild();
    KilledRunChild(const KilledRunChild &) = delete;
    KilledRunChild &operator=(const KilledRunChild &) = delete;

    // Waits (at most TimeoutMs) for the child's next word; 0 when it ended
    // or the time ran out.
    char Next(int TimeoutMs = 60000);
    // Kills the child at once and waits for it.
    void Kill();
    // Waits for the child to end; true when it ended well.
    bool Wait();

private:
    pid_t pid_ = -1;
    int words_ = -1;
};

// Runs in the child: does what the environment says. Returns false (after
// saying why on stderr) when there is nothing to do or it failed.
bool RunChildOperation();

// The state of a plan a killed run leaves: checked as the program opens
// the plan (what the killed run left beside its files is settled first).
struct PlanState {
    QString Problem;       // empty when the database is whole
    QStringList Tables;    // every row of every table, as text
    QByteArray Header;     // the header file
    QStringList Leftovers; // files beside the plan that were not there before
    QString Another;       // why the header is not the one its database notes
};
PlanState ReadPlanState(const QString &HeaderPath, const QStringList &FilesBefore);

} // namespace brumeo::test
