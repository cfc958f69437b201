#include "crops/rules/moveweeks.h"

#include <utility>

namespace brumeo {

void CloseUpMoveWeeks(std::array<QString, 2> &Moves)
{
    if (Moves[0].isEmpty() && !Moves[1].isEmpty())
        std::swap(Moves[0], Moves[1]);
    if (Moves[0] == Moves[1])
        Moves[1].clear();
}

} // namespace brumeo
