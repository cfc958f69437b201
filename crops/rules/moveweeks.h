#pragma once

// The two move weeks typed for a batch (period texts, blank when not set),
// closed up: a blank first move takes the second one's place, and a second
// move equal to the first is dropped.

#include <QString>

#include <array>

namespace brumeo {

void CloseUpMoveWeeks(std::array<QString, 2> &Moves);

// The two move rows typed for a template (row numbers, 0 when not set),
// closed up the same way; the phases they give run from row 1 to the row
// before the first move and from there to the row before the second. The
// warning when one of them would end before it starts, else empty.
QString CloseUpTemplateMoves(std::array<int, 2> &Moves, bool English);

} // namespace brumeo
