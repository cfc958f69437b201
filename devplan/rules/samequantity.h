#pragma once

// "Lägg samma antal på andra banor": the quantity (Antal) of each batch of
// a crop that starts within a range goes to the batch of each target lane
// crop that starts on the same day (the first of them by identifier, when
// a lane has two). One transaction; a database error leaves the plan as it
// was and passes on.

#include "devplan/rules/lanefamily.h"

#include <QStringList>

namespace brumeo {

struct SameQuantityResult {
    int Changed = 0;     // target batches whose quantity changed
    QStringList Missing; // "Omgången <crop><id> saknas" for each miss, in order
};

SameQuantityResult LaggSammaAntal(Connection &Conn, const LaneCopyRequest &Request);

} // namespace brumeo
