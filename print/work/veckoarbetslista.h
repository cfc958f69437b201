#pragma once

// The weekly work list ("9 - Veckoarbetslista"), as a document or as a CSV
// file, and the special work list limited to chosen task types. A run reads
// the options of the list's settings row (all or the chosen crops or
// products), reloads the plan, computes the labour of the periods, marks
// the batches and walks the periods VBeg..VEnd.

#include <QString>

namespace brumeo {

class TUtskrifter;

// Mode 0 shows the document in the preview, any other value prints it (the
// printer dialog first when PrSetup). With ToCSV the list is written to
// CsvFile instead (through a temporary file; FileError when it cannot be
// written). nr is accepted for the callers' common signature.
void VeckoArbetsLista(TUtskrifter &form, const QString &VBeg, const QString &VEnd, int nr,
                      int Mode, bool PrSetup, bool ToCSV, const QString &CsvFile = QString());

// ArbToSkriv: the task types, numbers separated by ",". A piece that is no
// whole number stops the run with a message naming it before anything is
// written.
void SpecialArbetsLista(TUtskrifter &form, const QString &VBeg, const QString &VEnd,
                        const QString &ArbToSkriv, int nr, int Mode, bool PrSetup);

// The CSV file's proposed name: "Arbete" and the two periods joined by "_".
QString WorkListCsvName(const QString &VBeg, const QString &VEnd);

} // namespace brumeo
