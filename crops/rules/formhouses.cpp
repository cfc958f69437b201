#include "crops/rules/formhouses.h"

namespace brumeo {

namespace {

void BuildRows(CropFormHouses &H)
{
    HouseRowTexts(H.HR, H.HVal, H.Phases);
    for (int r = 0; r < 3; ++r)
        H.HouseRowText[static_cast<std::size_t>(r)] = H.HR[r + 1];
}

} // namespace

void ReadFormHouses(CropFormHouses &H, const QString &HValText, const MovePoints &Del)
{
    H.HVal = {};
    H.Slots = {};
    H.Phases = 1;
    HValFromText(HValText, H.HVal, H.Slots, H.Phases, Del);
    PhaseSlots(H.Slots, H.Phases, Del);
    BuildRows(H);
    H.HouseRowEntry = H.HouseRowText;
}

void TakeHouseRow(CropFormHouses &H, int Row, const QString &Text, const MovePoints &Del)
{
    HousesFromPhaseText(H.Phases, H.Slots, H.HVal, 6 + Row, Text, Del);
    BuildRows(H);
}

} // namespace brumeo
