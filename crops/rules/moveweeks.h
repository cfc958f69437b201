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

// The move rows typed into a template's two move fields (Typed1, Typed2;
// blank or "0" for none), as the crop window and both planning windows take
// them. Each must be a row number no higher than the crop's last work row
// (LastRow). They are closed up as typed move weeks are: a second move
// without a first becomes the first. The phases they give run from row 1
// to the row before the first move and from there to the row before the
// second. Refused, with a warning, when a phase would end before it starts,
// when both name one row (the phase between would hold no row and go with
// its houses; the warning, worded as a batch's (core/rules/batchphases.h),
// names both fields, Fields as the window captions them), or when a move row lies before the template's start row or after
// its end row (StartRow, EndRow: 0 when not given), for a batch timed by it
// would then move outside itself. Refused is that warning (Moves then says
// nothing); else Moves holds the move rows closed up.
struct TemplateMovesTyped {
    std::array<int, 2> Moves{};
    QString Refused;
};
TemplateMovesTyped ReadTemplateMoves(const QString &Typed1, const QString &Typed2, int LastRow,
                                     int StartRow, int EndRow,
                                     const std::array<QString, 2> &Fields, bool English);

} // namespace brumeo
