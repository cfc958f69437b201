#pragma once

// The houses typed for the germination, nursery and gutter phases of a
// copy or a fetch (the dialogs' fields "Groning", "Barnkammare",
// "Rännor"), turned into a house choice: the rows count as the move points
// of the phases (a row with text starts a phase), each row's houses go into
// its phase's slots, and the rows are written again from the choice.

#include "core/model/planmodel.h"

#include <QString>

#include <array>

namespace brumeo {

struct TypedHouses {
    ValWeekNY HVal{};
    std::array<QString, 3> Rows; // as shown again: rows 2 and 3 only as the moves allow
};

// Start is the choice the rows change (the template's, as shown); the
// rows are texts of house IDs separated by blanks, ",", "." or "_".
TypedHouses HousesFromRows(const std::array<QString, 3> &Rows, const ValWeekNY &Start);

} // namespace brumeo
