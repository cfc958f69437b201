#pragma once

// The two move weeks typed for a batch (period texts, blank when not set),
// closed up: a blank first move takes the second one's place, and a second
// move equal to the first is dropped.

#include <QString>

#include <array>

namespace brumeo {

void CloseUpMoveWeeks(std::array<QString, 2> &Moves);

} // namespace brumeo
