#pragma once

// The two gross-margin reports as the menus and the batch print start
// them: the options of the report's settings row, the plan reloaded and
// its gross margins recomputed (all batches, or those of the chosen crops
// or products), the reported batches collected, and the document or the
// CSV file written.

#include "print/economic/grossmarginbatches.h"

#include <QString>

namespace brumeo {

class TUtskrifter;

// Reads the options of the report's settings row (defaults when the table
// has none), brings the plan and the stored gross margins up to date and
// collects the reported batches.
GrossMarginReport CollectGrossMarginReport(TUtskrifter &form, GrossMarginKind kind);

// "6 - Bidr.kalk/omg" and "5 - Bidr.kalk/1000". H goes into the titles;
// Tusen is accepted for the callers' common signature and has no effect.
// Mode 0 shows the document in the preview, any other value prints it (the
// printer dialog first when PrSetup). With ToCSV the report is written to
// CsvFile instead of a document.
void SkrivBidrKalkV(TUtskrifter &form, const QString &H, bool Tusen, int Mode, bool PrSetup,
                    bool ToCSV, const QString &CsvFile = QString());
void SkrivBidrKalkT(TUtskrifter &form, const QString &H, bool Tusen, int Mode, bool PrSetup,
                    bool ToCSV, const QString &CsvFile = QString());

} // namespace brumeo
