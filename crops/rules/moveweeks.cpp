/*
 * Checks and takes the move points typed for a batch and for a template. TakeTypedMoves runs the
 * batch time-point rule over the two typed weeks; on a problem it warns and refuses. Otherwise it
 * writes the batch's five move fields only when they differ from the stored ones.
 * ReadTemplateMoves parses each typed row, then CloseUpTemplateMoves orders and checks the pair. A
 * refusal there clears the moves, so the caller gets only the warning.
 */
#include "crops/rules/moveweeks.h"

#include "core/messages.h"
#include "core/rules/batchphases.h"
#include "core/rules/batchtimes.h"
#include "crops/rules/cropformrules.h"
#include "platform/db/dataset.h"
#include "platform/text/typednumber.h"

#include <algorithm>
#include <utility>

namespace brumeo {

TypedMovesTaken TakeTypedMoves(Connection &Conn, Dataset &Batch, const QString &Typed1,
                               const QString &Typed2)
{
    const BatchTimes times = TimesOfBatch(Batch);
    const TypedMoves typed = MovesTyped(times, Typed1, Typed2, FirstTimeOfBatch(Batch));
    // An empty problem text means the typed weeks pass the shared rule.
    if (const QString problem = TypedMovesProblem(Conn, Batch, typed); !problem.isEmpty()) {
        ShowWarning(problem);
        return {false, false};
    }
    // Equal moves leave the batch as it is, with nothing to post, so Changed stays false.
    if (typed.Moves == times.Moves)
        return {true, false};
    // Edit is started only from browse, so a batch already in edit or insert keeps its pending
    // changes.
    if (Batch.State() == DatasetState::Browse)
        Batch.Edit();
    // All five fields are written from typed.Moves, so moves 3..5 take whatever the rule gave
    // them, not only the two typed weeks.
    for (int i = 0; i < 5; ++i)
        Batch.FieldByName(QStringLiteral("TmSDel%1").arg(i + 1))
            .SetAsString(typed.Moves[std::size_t(i)]);
    return {true, true};
}

namespace {

QString CloseUpTemplateMoves(std::array<int, 2> &Moves, const std::array<QString, 2> &Fields,
                             bool English, int StartRow, int EndRow)
{
    // A negative row counts as no move (0).
    for (int &m : Moves)
        m = std::max(m, 0);
    // Example: blank and 7 give {0,7}, swapped to {7,0}, so the second move becomes the first.
    if (Moves[0] == 0 && Moves[1] > 0)
        std::swap(Moves[0], Moves[1]);
    // Two moves on one row would leave the phase between them without a
    // row: it and its houses would go without a word.
    if (Moves[0] > 0 && Moves[0] == Moves[1])
        return PhaseWouldVanishWords(Fields[1], QString::number(Moves[1]), Fields[0],
                                     PhaseUnit::TemplateRow)
               + QStringLiteral(". ") + EmptyFieldToRemoveMoveText();
    const auto problem = [English](int phase, int from, int to) {
        return (English ? QStringLiteral("Phase %1 would end before it starts (rows %2 to %3): "
                                         "a move row must be later than the phase's first row.")
                        : QStringLiteral("Fas %1 skulle sluta före sin början (rad %2 till %3): "
                                         "en flyttrad måste ligga efter fasens första rad."))
            .arg(phase)
            .arg(from)
            .arg(to);
    };
    // A first move on row 1 would leave phase 1 running from row 1 to row 0.
    if (Moves[0] == 1)
        return problem(1, 1, 0);
    // Example: moves {8,5} give phase 2 rows 8 to 4, which is refused.
    if (Moves[1] > 0 && Moves[1] < Moves[0])
        return problem(2, Moves[0], Moves[1] - 1);
    for (const int m : Moves) {
        // A start or end row of 0 is not given and checks nothing.
        if (m > 0 && StartRow > 0 && m < StartRow)
            return (English ? QStringLiteral("Move row %1 lies before the template's start row %2.")
                            : QStringLiteral("Flyttrad %1 ligger före mallens startrad %2."))
                .arg(m)
                .arg(StartRow);
        if (m > 0 && EndRow > 0 && m > EndRow)
            return (English ? QStringLiteral("Move row %1 lies after the template's end row %2.")
                            : QStringLiteral("Flyttrad %1 ligger efter mallens slutrad %2."))
                .arg(m)
                .arg(EndRow);
    }
    return {};
}

} // namespace

TemplateMovesTyped ReadTemplateMoves(const QString &Typed1, const QString &Typed2, int LastRow,
                                     int StartRow, int EndRow,
                                     const std::array<QString, 2> &Fields, bool English)
{
    TemplateMovesTyped out;
    const QString *typed[] = {&Typed1, &Typed2};
    for (std::size_t i = 0; i < 2; ++i) {
        const QString text = typed[i]->trimmed();
        int row = 0;
        // Blank text leaves row 0 (no move). A non-number or a negative number is refused before
        // the row-range check.
        if ((!text.isEmpty() && !ReadTypedWhole(text, row)) || row < 0)
            return {{}, English ? QStringLiteral("A move row must be a row number.")
                                : QStringLiteral("En flyttrad måste vara ett radnummer.")};
        if (const QString refused = CheckTemplateRow(text, 9, LastRow, {}); !refused.isEmpty())
            return {{}, refused};
        out.Moves[i] = row;
    }
    out.Refused = CloseUpTemplateMoves(out.Moves, Fields, English, StartRow, EndRow);
    // Cleared so that a refused result carries only its warning.
    if (!out.Refused.isEmpty())
        out.Moves = {};
    return out;
}

} // namespace brumeo
