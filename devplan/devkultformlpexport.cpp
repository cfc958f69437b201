// The planning windows' "Kör LP": the LP model export of the window's
// kind (line production also fixes the batches after the lane's LP window),
// then the solver; the batch views show the recomputed margins and the
// starting sizes afterwards (the export announces them to every open
// planning window).

#include "devplan/devkultform.h"

#include "lp/lpexportcommand.h"

namespace brumeo {

void TDevKultForm::MakeLPMatrix()
{
    RunLpExport(LineProduction() ? LpExportForm::LineProduction : LpExportForm::LpPlanning);
}

} // namespace brumeo
