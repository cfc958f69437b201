#pragma once

// Batches whose move points break the rule of a batch's time points
// (core/rules/batchtimes.h), as an earlier version of the program or a
// foreign file stored them: moves out of time order, outside the batch,
// off the plan's time axis, repeated or with a gap. The area planning
// would book the periods of such a batch in two houses. When a plan is
// opened they are mended once, if the plan can be written: the moves that
// are periods of the axis within the batch's start and end are kept, in
// time order, each once and closed up, so that the batch's phases follow
// each other. A phase keeps the house slots it had where the number of
// phases stays (moves only put in order); where it changes (a move
// dropped), each phase keeps its houses as a move typed in a window does
// (RelayPhaseHouses). A start or end of its own off the axis, or an end
// before the start, is not mended here.

#include "core/rules/openingmend.h"

#include <QString>

#include <array>
#include <vector>

namespace brumeo {

class Connection;

struct BatchMovesMended {
    int Recnum = 0;
    QString Batch; // named as the grower finds it (BatchNamed)
    QString Start, End;
    std::array<QString, 5> Before, After; // the moves stored and mended
};

// The batches of the whole plan whose moves are to be mended, in the
// order of the plan (Rnum), against the time axis in memory. Only reads.
std::vector<BatchMovesMended> BatchMovesToMend(Connection &Conn);

// The mend on opening (core/rules/openingmend.h): each batch gets its
// mended moves (TmSDel1..5 with their short forms) and, where the number of
// phases changes, the houses laid into the new phases (HVal, HusVal0..5,
// Till); the grower is told each batch with its moves before and after,
// mended or, when the plan cannot be written, standing as they are.
BatchMendShape<BatchMovesMended> BatchMovesMend();

} // namespace brumeo
