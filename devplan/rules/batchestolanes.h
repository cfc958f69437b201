#pragma once

// "Kopiera omgångar till andra banor": in each target lane crop, the
// batches that end within the range are replaced by copies of the crop's
// batches that end within it, with their batch rows. A copy takes the
// target's last batch (by identifier) as its lane pattern: lane, crop,
// KNr, house choice and house rows 0..5 come from it, everything else from
// the source batch but its other plan versions (LP optimum, archive, LP
// starting plan), which the copy is in none of; empty comments become one
// blank. The copies of one
// lane stand together in the batch order right after the lane's batch that
// ends last before the first copy ends (or after the latest-ending batch of
// the lanes with a lower code, or first); they take the target crop's next
// batch numbers (one above the highest of its batches left outside the
// range, then on), so no two batches of a crop share a number. The batch
// order is made dense again afterwards.
// A target without any batch has no lane pattern and is skipped
// (LanesWithoutBatches names them first). Nothing is deleted when the crop
// has no batch in the range (LaneCopyRefusal). All or nothing:
// when the copies of every lane together do not fit the plan's batch limit
// (the batches of the ranges counted as freed), nothing is deleted or
// copied and the refusal says so (its message, naming how many do not
// fit). One transaction: a database error leaves
// the plan as it was and passes on.

#include "devplan/rules/lanefamily.h"

#include <QStringList>

namespace brumeo {

struct BatchesToLanesResult {
    bool Done = true; // false: refused, the plan unchanged
    int Copied = 0;
    QStringList Skipped; // the targets without batches, as LanesWithoutBatches
};

// The request's targets that hold no batch, each as "ROS-3 (bana 03)"
// (CodeWithLane), in the order of the request.
QStringList LanesWithoutBatches(Connection &Conn, const LaneCopyRequest &Request);

BatchesToLanesResult KopieraOmgangarTill(Connection &Conn, const LaneCopyRequest &Request);

} // namespace brumeo
