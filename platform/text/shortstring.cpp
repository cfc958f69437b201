#include "platform/text/shortstring.h"

#include <algorithm>
#include <cstring>

namespace brumeo::shortstring_detail {

void Assign(std::uint8_t &length, char *chars, int capacity, const QString &text)
{
    // Cut before converting, so a long text is not converted in full; a
    // surrogate pair needs two QChars for one character, hence the margin.
    const QByteArray bytes = ToCp1252(text.left(2 * capacity));
    const int n = static_cast<int>(std::min<qsizetype>(bytes.size(), capacity));
    std::memcpy(chars, bytes.constData(), static_cast<size_t>(n));
    length = static_cast<std::uint8_t>(n);
}

QString Read(std::uint8_t length, const char *chars, int capacity)
{
    return FromCp1252(QByteArray(chars, std::min<int>(length, capacity)));
}

} // namespace brumeo::shortstring_detail
