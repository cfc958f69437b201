#pragma once

// The period-column lists of the planning printouts, per crop or per
// product, one cell per period of a chosen span:
//   MasterGronLista   the weekly sales forecast (what the planned batches
//                     deliver for sale per period),
//   MasterGronLista4  the same per group of four periods with a total,
//   PlanteringsLista  the sowing and planting list (the batches' quantities
//                     in the period of their start).
// VBeg and VEnd are the first and last period texts. Mode 0 shows the
// document in the preview, any other value prints it (the printer dialog
// first when PrSetup) and closes it. Each list reads its own settings row.

#include <QString>

namespace brumeo {

class TUtskrifter;

void MasterGronLista(TUtskrifter &form, const QString &VBeg, const QString &VEnd, int Mode,
                     bool PrSetup);
void MasterGronLista4(TUtskrifter &form, const QString &VBeg, const QString &VEnd, int Mode,
                      bool PrSetup);
void PlanteringsLista(TUtskrifter &form, const QString &VBeg, const QString &VEnd, int Mode,
                      bool PrSetup);

} // namespace brumeo
