#pragma once

// Column widths that keep a row within the printable width: a column that
// needs more room than its printout gives it takes that room from the
// widest column, so that no text runs past the margin or is set too small
// to read.

#include <vector>

namespace brumeo {

// Widths (0.1 mm) summing to more than Room are narrowed, the widest
// column first, until they fit; narrower widths are left as they are.
void FitColumnWidths(std::vector<double> &Widths, double Room);

} // namespace brumeo
