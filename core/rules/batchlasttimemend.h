#pragma once

// Batches stored without their first or last time point (TmSUtv0,
// TmSUtv9), as an earlier version left a batch laid out in the
// development-time planning: the rows after its harvest row had no time,
// and so had its last time point. The transfers between the plan versions
// and the material plan go by these points and passed such a batch over.
// When a plan is opened they are mended, if the plan can be written: each
// point takes the window of the batch's rows widened to its start and end,
// as a stored batch has it. Both are figures derived from the batch's own
// times (what a batch stored now gets), so nothing is told.

#include <QString>

#include <vector>

namespace brumeo {

class Connection;

struct BatchWindowMended {
    qint64 Recnum = 0;
    QString First, Last; // the points written
};

// The batches of the whole plan with a start and an end of their own but an
// empty first or last time point, in the plan's order (Rnum). Only reads.
std::vector<BatchWindowMended> BatchWindowsToMend(Connection &Conn);

// Writes the mended points, in one transaction. Throws DbError with nothing
// written.
void MendBatchWindows(Connection &Conn, const std::vector<BatchWindowMended> &Batches);

} // namespace brumeo
