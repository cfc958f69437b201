#pragma once

// Printout "6 - Bidr.kalk/omg": the gross-margin calculation per batch. For
// every batch running at the plan start or starting within the plan,
// grouped by crop or by product, the batch's totals (quantity, stock
// values, revenue, direct costs, gross margin, area time, margins per area)
// and its cost lines, a sum line per group and a grand total per pass. The
// report is wider than a page, so it is written in four passes over all
// groups, each on pages of its own: results, two of production costs,
// sales-bound costs with prices and yields. The same report can be written
// as a ";"-separated file with one line per batch instead.

#include "print/economic/grossmarginbatches.h"

#include <QString>

namespace brumeo {

class TUtskrifter;

// The document of a collected report on the print form: H goes into the
// titles; Mode 0 leaves it in the preview, any other value prints it (the
// printer dialog first when PrSetup). The CSV file of the same report
// replaces CsvFile whole (FileError naming it when it cannot be written).
void WritePerBatchDocument(TUtskrifter &form, const GrossMarginReport &r, const QString &H,
                           int Mode, bool PrSetup);
void WritePerBatchCsv(const GrossMarginReport &r, const QString &CsvFile);

} // namespace brumeo
