/*
 * Turns three typed house rows into a house choice. The rows act as move points to fix the phases,
 * each row's houses fill its phase's slots, and the rows are rewritten from the resulting choice.
 */
#include "devplan/rules/typedhouses.h"

#include "core/model/housechoice.h"
#include "core/planfile/planheader.h"

namespace brumeo {

TypedHouses HousesFromRows(const std::array<QString, 3> &Rows, const ValWeekNY &Start)
{
    TypedHouses t;
    t.HVal = Start;
    t.Rows = Rows;
    const MovePoints del{Rows[0], Rows[1], Rows[2], QVariant(), QVariant()};
    PhaseSlotsType phaseSlots{};
    std::uint8_t phases = 1;
    PhaseSlots(phaseSlots, phases, del);
    for (int i = 0; i < 3; ++i)
        HousesFromPhaseText(phases, phaseSlots, t.HVal, 6 + i, Rows[static_cast<std::size_t>(i)], del);
    HRType rows;
    HouseRowTexts(rows, t.HVal, phases);
    t.Rows[0] = rows[1].trimmed();
    // Rows 2 and 3 are rewritten only when Gnd.MaxFlytt allows one or two moves; otherwise they
    // keep their typed text.
    if (Gnd.MaxFlytt >= 1)
        t.Rows[1] = rows[2].trimmed();
    if (Gnd.MaxFlytt > 1)
        t.Rows[2] = rows[3].trimmed();
    return t;
}

} // namespace brumeo
