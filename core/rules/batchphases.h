#pragma once

// The rule of a batch's phases: each phase holds at least one period. A
// batch runs from its first period (its rows' first time point, or its
// start) through its moves to its last; phase 1 runs from the first period
// to the period before move 1, phase k from move k - 1 to the period before
// move k. So
//
//   - no two moves lie on one period (the phase between them would hold
//     none, and its houses would go with it), and
//   - move 1 does not lie on the batch's first period (phase 1 would hold
//     none).
//
// The first is part of the rule of a batch's time points
// (core/rules/batchtimes.h: each move after the one before it), which the
// plan's database holds for every write of a batch
// (core/db/batchtimeguard.h). The second is held where a move is typed
// (MovesTyped and the area planning): a batch laid out from its template or
// development times may begin in its second phase's period (no time in the
// first phase's houses), and is written so. A growing template follows the
// same rule in its move rows.

#include "core/rules/batchtimes.h"

#include <QString>

#include <array>

namespace brumeo {

// Move 1 (Move1) lies on the batch's first period: First (its rows' first
// time point, TmSUtv0) when set and before the start, else the start. The
// breach (SamePeriod, Move1 beside Start) or none.
BatchTimeBreach FirstPhaseBreach(const QString &Start, const QString &Move1,
                                 const QString &First);

// The first two neighbouring moves among the set ones that lie on one
// period (a blank move between them aside): the breach names the move that
// differs from the batch's stored one, Stored, as the field (the later one
// when both or neither do) and the other beside it. None when no two do.
BatchTimeBreach RepeatedMoveBreach(const std::array<QString, 5> &Moves,
                                   const std::array<QString, 5> &Stored);

// The moves with their gaps closed: an empty move followed by a filled one
// takes the next one's place and the later ones move up one place. Moves on
// one period stay (the rule refuses them).
std::array<QString, 5> MovesWithoutGaps(const std::array<QString, 5> &Moves);

// What a phase left without a period is in words, in the program's
// language: "Flytt 1 2011-016 är samma period som Flytt 2: fasen mellan dem
// skulle försvinna". Unit says what Value and Other are: a period of the
// plan, or a row of a growing template ("2:a flyttn (rad 3) är samma rad
// som 1:a flyttn: …").
enum class PhaseUnit { Period, TemplateRow };
QString PhaseWouldVanishWords(const QString &Field, const QString &Value, const QString &Other,
                              PhaseUnit Unit = PhaseUnit::Period);

// What the grower does to take a move away, in the program's language:
// "Töm fältet för att ta bort flytten."
QString EmptyFieldToRemoveMoveText();

} // namespace brumeo
