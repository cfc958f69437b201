#pragma once

// "Lägg samma antal på andra banor": the quantity (Antal) of each batch of
// a crop that starts within a range goes to the batch of each target lane
// crop that starts on the same day (the first of them by identifier, when
// a lane has two). One transaction; a database error leaves the plan as it
// was and passes on.

#include "devplan/rules/lanefamily.h"

#include <QStringList>

namespace brumeo {

// What the command would do, read without writing: the batches whose
// quantity changes, and for each batch of the range that a target lane has
// no batch of its start day for, "Omgången <crop><id> saknas i <lane
// crop>", in order. The dialog names the misses before it writes.
struct SameQuantityPlan {
    struct Change {
        qint64 Recnum;
        QVariant Antal;
        QString Shown; // the source batch, for the status line
    };
    std::vector<Change> Changes;
    QStringList Missing;
};
SameQuantityPlan PlanSameQuantity(Connection &Conn, const LaneCopyRequest &Request);

struct SameQuantityResult {
    int Changed = 0;     // target batches whose quantity changed
    QStringList Missing; // as SameQuantityPlan's
};

SameQuantityResult LaggSammaAntal(Connection &Conn, const LaneCopyRequest &Request);

} // namespace brumeo
