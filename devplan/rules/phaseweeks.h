#pragma once

// The phase weeks of a batch and the phase rows of a growing template as
// the planning forms show them and take them back, without widgets. The
// forms keep each shown batch's and template's house choice, phases and
// house-row texts in a CropFormHouses (read with ReadFormHouses).

#include "crops/rules/cropformquestions.h" // CropFormHouses

#include <QString>

#include <array>

namespace brumeo {

class Dataset;
class TDevData;

// What typed move weeks (or template move rows) did: whether the batch
// (template) changed, and, when its number of phases changed, the warning
// naming the houses a phase had no room for (empty when every house kept
// its place). Refused: the move weeks were refused, after a warning.
struct MovesTaken {
    bool Changed = false;
    QString LeftOut;
    bool Refused = false;
};

// The move weeks typed for the batch Batch stands on, taken as the rule of
// a batch's time points takes them (TakeTypedMoves, crops/rules/moveweeks.h:
// refused after a warning, or closed up into its five moves): when they
// differ from its moves the batch is put into edit with them, each phase
// keeps its houses in its new slot range when the number of phases changes
// (FollowPhases), and its house choice Hval (without the last blank) and
// house-row texts are written from H; the batch stays in edit for the next
// post.
MovesTaken TakeMoveWeeks(Dataset &Batch, const QString &Short1, const QString &Short2,
                         CropFormHouses &H);
// The move rows typed for the template Odl stands on, as the crop
// window's rule takes them (ReadTemplateMoves, crops/rules/moveweeks.h:
// Typed1, Typed2 the two fields' texts, Fields their names, LastRow the
// crop's last work row): refused, the warning is shown and nothing is
// changed; taken, when they differ from its Del1..Del5 the template is put
// into edit with them (Del3..Del5 empty), its phases keep their houses as a
// batch's do, and its house choice and house-row texts are written.
MovesTaken TakeTemplateMoveRows(Dataset &Odl, const QString &Typed1, const QString &Typed2,
                                int LastRow, const std::array<QString, 2> &Fields,
                                CropFormHouses &H);
// Only the check of TakeTemplateMoveRows: the warning, or empty when the
// typed rows would be taken.
QString TemplateMoveRowsProblem(const Dataset &Odl, const QString &Typed1, const QString &Typed2,
                                int LastRow, const std::array<QString, 2> &Fields);

// House row Row (0..2, phase Row + 1) typed as Text for the batch (the
// template) Batch stands on: when it differs from the row H shows, the
// houses it names become those of the phase (a name that is no house
// leaves its slot empty; check the names first), and the dataset is put
// into edit with its house choice Hval and its house-row texts HusVal0..2
// built from it. Whether anything changed.
bool TakeBatchHouseRow(Dataset &Batch, int Row, const QString &Text, CropFormHouses &H);
bool TakeTemplateHouseRow(Dataset &Odl, int Row, const QString &Text, CropFormHouses &H);

// The house choice, phases and house rows of the batch or template Ds
// stands on (cleared when it is empty).
void ReadBatchHouses(const Dataset &Batch, CropFormHouses &H);
void ReadTemplateHouses(const Dataset &Odl, CropFormHouses &H);

// Moves the batch the module's crop view (TbOmg) stands on, and its rows,
// Steps periods along the time axis and posts it under the module's batch
// rules; the rows dataset is read again. False, with nothing changed and
// the message shown, when a time point would leave the axis.
bool HamtaVecka(TDevData &Data, int Steps);

} // namespace brumeo
