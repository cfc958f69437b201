#pragma once

// Cells whose text must not be cut although their width is fixed (the
// columns after them keep their places): a text wider than its cell in the
// font in use is written in a smaller size of that font.
//
// A new-line cell starts at the left margin below the previous object, one
// line high; a next cell follows the previous object on its line.

#include "print/economic/reportcells.h"

#include <QString>

namespace brumeo {

class TUtskrifter;

// One cell, as ReportCells writes it, its text fitted to its width.
void FittedCell(TUtskrifter &form, const Cell &cell, bool newLine);

// The label cell that starts a row of the budget printouts: left-aligned,
// followed by full stops up to a length in characters, as many of them as
// fit the cell.
void FittedLabel(TUtskrifter &form, double width, const QString &label, int length);

} // namespace brumeo
