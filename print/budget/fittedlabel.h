#pragma once

// The label cell that starts a row of the budget printouts: left-aligned at
// the left margin below the previous object, one line high. The label is
// followed by full stops up to a length in characters, as many of them as
// fit the cell in the font in use; a label wider than the cell by itself is
// written in a smaller size of the font, so that nothing is cut and the
// value cells keep their places.

#include <QString>

namespace brumeo {

class TUtskrifter;

void FittedLabel(TUtskrifter &form, double width, const QString &label, int length);

} // namespace brumeo
