#include "crops/rules/moveweeks.h"

#include "core/messages.h"
#include "core/rules/batchtimes.h"
#include "platform/db/dataset.h"

#include <algorithm>
#include <utility>

namespace brumeo {

TypedMovesTaken TakeTypedMoves(Connection &Conn, Dataset &Batch, const QString &Typed1,
                               const QString &Typed2)
{
    const BatchTimes times = TimesOfBatch(Batch);
    const TypedMoves typed = MovesTyped(times, Typed1, Typed2);
    if (const QString problem = TypedMovesProblem(Conn, Batch, typed); !problem.isEmpty()) {
        ShowWarning(problem);
        return {false, false};
    }
    if (typed.Moves == times.Moves)
        return {true, false};
    if (Batch.State() == DatasetState::Browse)
        Batch.Edit();
    for (int i = 0; i < 5; ++i)
        Batch.FieldByName(QStringLiteral("TmSDel%1").arg(i + 1))
            .SetAsString(typed.Moves[std::size_t(i)]);
    return {true, true};
}

QString CloseUpTemplateMoves(std::array<int, 2> &Moves, bool English, int StartRow, int EndRow)
{
    for (int &m : Moves)
        m = std::max(m, 0);
    if (Moves[0] == 0 && Moves[1] > 0)
        std::swap(Moves[0], Moves[1]);
    if (Moves[0] == Moves[1])
        Moves[1] = 0;
    const auto problem = [English](int phase, int from, int to) {
        return (English ? QStringLiteral("Phase %1 would end before it starts (rows %2 to %3): "
                                         "a move row must be later than the phase's first row.")
                        : QStringLiteral("Fas %1 skulle sluta före sin början (rad %2 till %3): "
                                         "en flyttrad måste ligga efter fasens första rad."))
            .arg(phase)
            .arg(from)
            .arg(to);
    };
    if (Moves[0] == 1)
        return problem(1, 1, 0);
    if (Moves[1] > 0 && Moves[1] < Moves[0])
        return problem(2, Moves[0], Moves[1] - 1);
    for (const int m : Moves) {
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

} // namespace brumeo
