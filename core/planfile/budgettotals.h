#pragma once

// The plan totals of the budget calculation, kept in the plan header's
// budget sum slots. The header has no fields of their own for them, only
// the slots BudSummor[1..13], BudSumma1, BudSumma2 and BudSumma3; each total
// is one slot, reached through the accessor of its name:
//
//   slot           total                  also called (economic printouts)
//   BudSummor[1]   BudIntakter
//   BudSummor[2]   BudResultat
//   BudSummor[3]   (untouched; new plans keep its value)
//   BudSummor[4]   Sarkostnader
//   BudSummor[5]   Samkostnader
//   BudSummor[6]   Personalkostnader
//   BudSummor[7]   UtnyttjadYtTid         UsedAreaDays
//   BudSummor[8]   FastKulturKost         FastArbKostKultur
//   BudSummor[9]   EgenKulturKost         EgetArbKostKultur
//   BudSummor[10]  TillfKost              TillfArbKost
//   BudSummor[11]  FastTotKost            FastArbKostTotal
//   BudSummor[12]  EgenTotKost            EgetArbKostTotal
//   BudSummor[13]  OvrRbudKostnader
//   BudSumma1      SumFastKost
//   BudSumma2, BudSumma3: unused.

#include "core/planfile/planheader.h"

namespace brumeo {

// Invoiced amounts of the revenue accounts over the printed budget months.
inline double &BudIntakter(GndType &g = Gnd)
{
    return g.BudSummor[1];
}
// Incoming minus outgoing invoiced amounts of the result accounts.
inline double &BudResultat(GndType &g = Gnd)
{
    return g.BudSummor[2];
}
// Special costs over the printed months.
inline double &Sarkostnader(GndType &g = Gnd)
{
    return g.BudSummor[4];
}
// Common costs over the printed months, adjusted by the labour split.
inline double &Samkostnader(GndType &g = Gnd)
{
    return g.BudSummor[5];
}
// Personnel accounts over the printed months.
inline double &Personalkostnader(GndType &g = Gnd)
{
    return g.BudSummor[6];
}
// Booked house area x period days over the plan periods.
inline double &UtnyttjadYtTid(GndType &g = Gnd)
{
    return g.BudSummor[7];
}
// Cost of the crop hours worked by fixed staff, own labour and temporary
// staff within the plan.
inline double &FastKulturKost(GndType &g = Gnd)
{
    return g.BudSummor[8];
}
inline double &EgenKulturKost(GndType &g = Gnd)
{
    return g.BudSummor[9];
}
inline double &TillfKost(GndType &g = Gnd)
{
    return g.BudSummor[10];
}
// Fixed-staff and own-labour cost within the plan, idle hours included.
inline double &FastTotKost(GndType &g = Gnd)
{
    return g.BudSummor[11];
}
inline double &EgenTotKost(GndType &g = Gnd)
{
    return g.BudSummor[12];
}
// Other operating-budget costs: cost accounts chosen for the operating
// budget that are not special costs.
inline double &OvrRbudKostnader(GndType &g = Gnd)
{
    return g.BudSummor[13];
}
// The plan's fixed costs (the common costs above).
inline double &SumFastKost(GndType &g = Gnd)
{
    return g.BudSumma1;
}

} // namespace brumeo
