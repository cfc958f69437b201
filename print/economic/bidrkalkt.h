#pragma once

// Printout "5 - Bidr.kalk/1000": the gross-margin calculation per 1000
// plants (or per 1000 m², per hectare ... as the batch's quantity is
// counted). The same batches, groups and order as the report per batch,
// each batch shown with its stored results per unit of quantity: prices,
// share of first class, yield, revenue, direct costs, margin, area time,
// margins per area and every cost line; no sums. Three passes: results,
// production costs, sales-bound costs. The same report can be written as a
// ";"-separated file with one line per batch instead.

#include "print/economic/grossmarginbatches.h"

#include <QString>

namespace brumeo {

class TUtskrifter;

// The document of a collected report on the print form: H goes into the
// titles; Mode 0 leaves it in the preview, any other value prints it (the
// printer dialog first when PrSetup). The CSV file of the same report
// replaces CsvFile whole (FileError naming it when it cannot be written).
void WritePer1000Document(TUtskrifter &form, const GrossMarginReport &r, const QString &H, int Mode,
                          bool PrSetup);
void WritePer1000Csv(const GrossMarginReport &r, const QString &CsvFile);

} // namespace brumeo
