#pragma once

// The two move weeks typed for a batch in a window, and the two move rows
// typed for a template.

#include <QString>

#include <array>

namespace brumeo {

class Connection;
class Dataset;

// The move weeks the grower typed (Typed1, Typed2: the start weeks of the
// batch's phases 2 and 3) for the batch Batch stands on, taken as the rule
// of a batch's time points takes them (MovesTyped, core/rules/batchtimes.h):
// refused (Taken false) after a warning naming the field, or the batch with
// the point that breaks the rule; taken, the batch is put in edit with its
// five moves when they differ from its own (Changed).
struct TypedMovesTaken {
    bool Taken = true;
    bool Changed = false;
};
TypedMovesTaken TakeTypedMoves(Connection &Conn, Dataset &Batch, const QString &Typed1,
                               const QString &Typed2);

// The two move rows typed for a template (row numbers, 0 when not set),
// closed up the same way; the phases they give run from row 1 to the row
// before the first move and from there to the row before the second. The
// warning when one of them would end before it starts, or when a move row
// lies before the template's start row or after its end row (StartRow,
// EndRow: 0 when not given), for a batch timed by it would then move
// outside itself; else empty.
QString CloseUpTemplateMoves(std::array<int, 2> &Moves, bool English, int StartRow = 0,
                             int EndRow = 0);

} // namespace brumeo
