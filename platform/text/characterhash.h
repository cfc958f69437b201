#pragma once

// A hash of a text's characters (FNV-1a over its UTF-16 code units), the
// same in every process: for tables looked up thousands of times a pass,
// where a hash seeded per process costs more than the look-up itself. Text
// is any text with size() and characters that have unicode() (QString,
// QStringView, QLatin1StringView).

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace brumeo {

template <class Text> std::size_t CharacterHash(const Text &text)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (qsizetype i = 0; i < text.size(); ++i)
        h = (h ^ text[i].unicode()) * 0x100000001b3ULL;
    // The high bits folded down, for tables that take the low ones.
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// CharacterHash as the hash of an unordered container.
struct CharacterHasher {
    template <class Text> std::size_t operator()(const Text &text) const noexcept
    {
        return CharacterHash(text);
    }
};

} // namespace brumeo
