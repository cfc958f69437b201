#pragma once

// The sowing plans per day: one row per period of the span (read as days),
// the crops side by side in columns with the trays to sow that day.
//   PlanteringsLista2  portrait, eight columns a block: the crops (or, with
//                      the settings row's per-product choice, the products)
//                      of the current house group, all or the chosen ones;
//   PlanteringsLista3  landscape, sixteen columns a block: every crop of the
//                      plan, whatever its house group or choice mark.
// Every printed row is also written to the text file SowingListFileName in
// the program folder (Windows-1252, each field followed by ";", each row
// ending in CR LF), replaced only when complete. A file that cannot be
// written is named in a message after the printout. Crops without plants
// per tray are named once; their cells stay blank.

#include <QString>

namespace brumeo {

class TUtskrifter;

inline constexpr char SowingListFileName[] = "SALISTA.TXT";

void PlanteringsLista2(TUtskrifter &form, const QString &VBeg, const QString &VEnd, int Mode,
                       bool PrSetup);
void PlanteringsLista3(TUtskrifter &form, const QString &VBeg, const QString &VEnd, int Mode,
                       bool PrSetup);

// The note on the day before a sowing, from the batch identifier sown the
// next day: "v." with the harvest week (Day::HarvestWeek) of the period in
// characters 7-11 (two-digit year, period number), "-" and the days from
// the period in characters 1-5 to it (first days of the plan's periods);
// empty when either is no period of the plan.
QString SowingNote(const QString &BatchID);

} // namespace brumeo
