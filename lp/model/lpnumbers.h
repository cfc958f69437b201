#pragma once

// The number forms of the LP scripts. The solver reads "." as the decimal
// separator and no digit grouping, whatever the locale the program runs in.

#include <cstddef>
#include <string>
#include <string_view>

namespace brumeo {

// The text of a number in one of the forms below, kept in place (a script
// writes hundreds of thousands of them).
class LpNumberText {
public:
    std::string_view view() const { return {text_, size_}; }

private:
    friend LpNumberText LpPlainText(double V, int Decimals);
    char text_[400];
    std::size_t size_ = 0;
};

// V rounded to Decimals in fixed notation; a value that rounds to zero has
// no minus sign.
LpNumberText LpPlainText(double V, int Decimals);

// V rounded to Decimals in fixed notation, right-aligned in a field of
// Width characters (wider when the number needs it). A value that rounds
// to zero has no minus sign.
std::string LpPadded(double V, int Width, int Decimals);
// The same text without the padding (LpPlainText as a string).
std::string LpPlain(double V, int Decimals);
// V in general notation: at most 15 significant digits, no trailing zeros.
std::string LpGeneral(double V);

} // namespace brumeo
