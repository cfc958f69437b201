#include "crops/rules/moveweeks.h"

#include <algorithm>
#include <utility>

namespace brumeo {

void CloseUpMoveWeeks(std::array<QString, 2> &Moves)
{
    if (Moves[0].isEmpty() && !Moves[1].isEmpty())
        std::swap(Moves[0], Moves[1]);
    if (Moves[0] == Moves[1])
        Moves[1].clear();
}

QString CloseUpTemplateMoves(std::array<int, 2> &Moves, bool English)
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
    return {};
}

} // namespace brumeo
