// Feeds arbitrary bytes through the code-page converters: decoding must take
// every byte and encoding the result must give the same bytes back; encoding
// arbitrary UTF-16 text must give one byte per character.
#include "platform/text/codepage.h"
#include "platform/text/shortstring.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace brumeo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    if (ToCp1252(FromCp1252(bytes)) != bytes)
        std::abort();
    if (ToOem850(FromOem850(bytes)) != bytes)
        std::abort();

    // The same bytes read as UTF-16 text, including lone surrogates.
    const QString text(reinterpret_cast<const QChar *>(data), static_cast<qsizetype>(size / 2));
    const QByteArray ansi = ToCp1252(text);
    const QByteArray oem = ToOem850(text);
    if (ansi.size() > text.size() || oem.size() != ansi.size())
        std::abort();
    if (ToCp1252(FromCp1252(ansi)) != ansi)
        std::abort();

    ShortString<20> s;
    std::memset(&s, 0x5A, sizeof s);
    s = text;
    if (s.length() > 20 || s.str().size() != s.length())
        std::abort();
    if (size > 0) {
        std::memcpy(&s, data, size < sizeof s ? size : sizeof s);
        if (s.str().size() > 20)
            std::abort();
    }
    return 0;
}
