#include "lp/model/lpnumbers.h"

#include <charconv>
#include <cmath>

namespace brumeo {

std::string LpPlain(double V, int Decimals)
{
    if (!std::isfinite(V))
        V = 0;
    // to_chars, unlike printf, never follows the locale the program runs in.
    char text[400];
    const auto end = std::to_chars(text, text + sizeof text, V, std::chars_format::fixed, Decimals);
    if (end.ec != std::errc{})
        return "0";
    std::string s(text, end.ptr);
    // "-0.00": a negative value that rounds to zero is written as zero.
    if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    return s;
}

std::string LpPadded(double V, int Width, int Decimals)
{
    std::string s = LpPlain(V, Decimals);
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
