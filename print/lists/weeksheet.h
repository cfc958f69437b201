#pragma once

// The week sheet of one period: per crop of the current house group, the
// batches that start in the period (planned and planted quantity) and,
// after them, the batches that deliver for sale in it (expected and
// harvested quantity). Started from the diary; reads no settings row.

#include <QString>

namespace brumeo {

class TUtskrifter;

void Veckoblad(TUtskrifter &form, const QString &VBeg, int Mode, bool PrSetup);

} // namespace brumeo
