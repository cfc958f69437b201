#pragma once

// The number forms of the LP scripts. The solver reads "." as the decimal
// separator and no digit grouping, whatever the locale the program runs in.

#include <string>

namespace brumeo {

// V rounded to Decimals in fixed notation, right-aligned in a field of
// Width characters (wider when the number needs it). A value that rounds
// to zero has no minus sign.
std::string LpPadded(double V, int Width, int Decimals);
// The same text without the padding.
std::string LpPlain(double V, int Decimals);
// V in general notation: at most 15 significant digits, no trailing zeros.
std::string LpGeneral(double V);

} // namespace brumeo
