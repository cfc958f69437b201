#pragma once

// The house choice the crop form shows for a batch or a template, and the
// house rows typed into it.

#include "core/model/housechoice.h"
#include "crops/rules/cropformquestions.h"

#include <QString>
#include <QStringList>

namespace brumeo {

// The house choice of the stored text HValText (empty: no houses) with the
// phases of the move points Del; the house rows are built from it and are
// the texts of the house-row fields on entry.
void ReadFormHouses(CropFormHouses &H, const QString &HValText, const MovePoints &Del);

// House row Row (0..2) typed as Text: the houses named become those of
// phase Row + 1 (a name that is no house leaves its slot empty), the phase
// count follows Del, and every house row is built again.
void TakeHouseRow(CropFormHouses &H, int Row, const QString &Text, const MovePoints &Del);

// The phases of the move points Del taken into H: when their number
// differs from the one H holds, each phase keeps its houses, laid into its
// new slot range (RelayPhaseHouses), and the house rows are built again.
// The warning naming the houses a phase had no room for, and those of a
// phase that went with its move (a move field emptied), else empty.
QString FollowPhases(CropFormHouses &H, const MovePoints &Del, bool English);

// Empty when every name in a typed house row (names apart by blanks,
// commas, points or underscores) is a house of the plan; else the warning,
// naming the first that is not and what the row takes.
QString UnknownHousesProblem(const QString &Text, bool English);
// Where house rows stand: a growing template's or a batch's. Messages say
// where they are put right.
enum class HouseRowsPlace { Template, Batch };
// Empty when the houses typed for phase Phase (1..3) of a batch (or
// template) with the move points Del have a phase to go to (or none are
// typed); else the refusal: one without the move MoveTitle that starts the
// phase has no such phase, and the houses would replace those of its last
// phase.
QString MissingPhaseProblem(int Phase, const QString &Text, const MovePoints &Del,
                            const QString &MoveTitle, bool English,
                            HouseRowsPlace Place = HouseRowsPlace::Batch);
// Whether every name in the typed house row is a house; if not, the
// warning of UnknownHousesProblem is shown in the program's language.
bool HouseNamesKnown(const QString &Text);
// Whether the houses typed in house row Row (0..2) have a phase to go to
// (MissingPhaseProblem, the phase started by the move MoveTitle, empty for
// a batch's "Flytt <Row>"); if not, the warning "Ytor <Row + 1>: …" is
// shown in the program's language.
bool HouseRowHasPhase(int Row, const QString &Text, const MovePoints &Del,
                      HouseRowsPlace Place = HouseRowsPlace::Batch,
                      const QString &MoveTitle = QString());

// The names in house rows (phases 1, 2, ...) that are no house of the plan,
// each once, in order.
QStringList UnknownHouseNames(const QStringList &Rows);
// Empty when the rows name only houses of the plan; else the message in
// the program's language naming the rows, the names that are no house and
// the houses there are, and that nothing is booked in them.
QString UnknownHouseRowsText(const QStringList &Rows, HouseRowsPlace Place);

} // namespace brumeo
