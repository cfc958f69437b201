#pragma once

// Batches that share their number with another batch of their crop (house
// group and code), as an earlier version of the program stored them: a
// number is its batch's own within the crop (core/rules/batchwrites.h).
// When a plan is opened they are mended once, if the plan can be written:
// of the batches of a crop that share a number, the first in the plan's
// order keeps it and each other one takes the next number after the
// crop's highest, its rows with it.

#include "core/rules/openingmend.h"

#include <QString>

#include <vector>

namespace brumeo {

class Connection;

struct BatchNumberMended {
    qint64 Recnum = 0;
    QString Batch; // named as the grower finds it (BatchNamed)
    int Before = 0, After = 0;
};

// The batches of the whole plan whose numbers are to be mended, in the
// plan's order (Rnum). Only reads.
std::vector<BatchNumberMended> BatchNumbersToMend(Connection &Conn);

// The mend on opening (core/rules/openingmend.h): each batch takes its
// number after the crop's highest, its rows with it; the grower is told
// each batch with its number before and after, mended or, when the plan
// cannot be written, standing as it is.
BatchMendShape<BatchNumberMended> BatchNumbersMend();

} // namespace brumeo
