#pragma once

// The data-file check: every crop's work rows, growing-template rows and
// batch rows must end with the crop's last row number (Klt.Sista). One
// line per crop, template or batch that does not; a consistent plan prints
// the page header only. Nothing is written to the plan.

namespace brumeo {

class TUtskrifter;

// Writes the whole document before it is shown: Mode 0 then opens the
// preview on it, any other Mode prints it (printer dialog first when
// PrSetup) and closes it.
void OdlMallKoll(TUtskrifter &form, int Mode, bool PrSetup);

} // namespace brumeo
