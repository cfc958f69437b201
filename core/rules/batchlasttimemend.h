#pragma once

// Batches stored without their first or last time point (TmSUtv0,
// TmSUtv9), as an earlier version left a batch laid out in the
// development-time planning: the rows after its harvest row had no time,
// and so had its last time point. The transfers between the plan versions
// and the material plan go by these points and passed such a batch over.
// When a plan is opened they are mended, if the plan can be written: each
// point takes the window of the batch's rows widened to its start and end,
// as a stored batch has it.

#include "core/rules/openingmend.h"

#include <QString>

#include <vector>

namespace brumeo {

class Connection;

struct BatchWindowMended {
    qint64 Recnum = 0;
    QString Batch;       // named as the grower finds it (BatchNamed)
    QString First, Last; // the points written
};

// The batches of the whole plan with a start and an end of their own but an
// empty first or last time point, in the plan's order (Rnum). Only reads.
std::vector<BatchWindowMended> BatchWindowsToMend(Connection &Conn);

// The mend on opening (core/rules/openingmend.h): each batch gets both
// points. Both are figures derived from the batch's own times (what a batch
// stored now gets), so nothing is told once they are written; a plan that
// cannot be written is told the batches that stand without them, which the
// transfers and the material plan pass over.
BatchMendShape<BatchWindowMended> BatchWindowsMend();

} // namespace brumeo
