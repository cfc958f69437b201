/*
 * Formats doubles for the LP scripts with std::to_chars, which ignores the locale, and writes
 * non-finite values as 0. LpPlainText fills a fixed buffer in place; LpPlain and LpPadded build
 * strings from it, while LpGeneral uses general notation with 15 significant digits.
 */
#include "lp/model/lpnumbers.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace brumeo {

LpNumberText LpPlainText(double V, int Decimals)
{
    if (!std::isfinite(V))
        V = 0;
    LpNumberText t;
    // to_chars, unlike printf, never follows the locale the program runs in.
    char *const text = t.text_;
    const auto end =
        std::to_chars(text, text + sizeof t.text_, V, std::chars_format::fixed, Decimals);
    // When the fixed text does not fit the 400-character buffer, "0" is written instead.
    if (end.ec != std::errc{}) {
        text[0] = '0';
        t.size_ = 1;
        return t;
    }
    t.size_ = std::size_t(end.ptr - text);
    // "-0.00": a negative value that rounds to zero is written as zero.
    if (text[0] == '-' && t.view().find_first_not_of("-0.") == std::string_view::npos)
        std::memmove(text, text + 1, --t.size_);
    return t;
}

std::string LpPlain(double V, int Decimals)
{
    return std::string(LpPlainText(V, Decimals).view());
}

std::string LpPadded(double V, int Width, int Decimals)
{
    std::string s = LpPlain(V, Decimals);
    // A text already as wide as Width or wider is left as it is.
    if (static_cast<int>(s.size()) < Width)
        s.insert(0, static_cast<std::size_t>(Width) - s.size(), ' ');
    return s;
}

std::string LpGeneral(double V)
{
    if (!std::isfinite(V))
        V = 0;
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, V, std::chars_format::general, 15);
    return std::string(text, end.ptr);
}

} // namespace brumeo
