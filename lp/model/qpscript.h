#pragma once

// The quadratic model script: the programme stated through one optimality
// row per variable of the linear script, built from each variable's values
// A, B and C and its coefficients in the labour, area and spill-limit rows,
// followed by the rows and bounds of the linear script copied unchanged and
// the QCP command naming the first of them.

#include "lp/model/lpscript.h"

class QIODevice;

namespace brumeo {

// Writes the script to Device. LinearScript is the whole linear script as
// written; its rows and bounds are copied. Throws LpFileError when a device
// refuses.
void WriteQpScript(const LpScriptResult &Linear, QIODevice &LinearScript, QIODevice &Device,
                   const LpProgress &Progress);

} // namespace brumeo
