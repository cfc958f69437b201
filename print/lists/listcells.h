#pragma once

// Cells the planning lists write the same way.

#include "print/vpengine.h"

#include <QString>

namespace brumeo {

// A framed box Width wide and Height high (negative: a height) whose text
// stands on its lower line when it fits one line; a text too wide for one
// line takes both lines, so nothing of it is cut.
void WriteLowerLineBox(TVPEngine &e, double Left, double Top, double Width, double Height,
                       const QString &Text);

// True when Text fits on one line of a framed box Width wide in the
// engine's current font.
bool FitsBoxLine(TVPEngine &e, const QString &Text, double Width);

} // namespace brumeo
