#pragma once

// The print engine as the printouts use it: the print form's engine
// component is a TVPEngine, written with the operations, position codes
// (PosFree, PosPrevRight, PosLeftMargin, PosRightMargin, PosPrevTop,
// PosPrevBottom) and alignments of platform/printengine.

#include "platform/printengine/printengine.h"

namespace brumeo {

using TVPEngine = PrintEngine;

} // namespace brumeo
