#pragma once

// A fixed-capacity text of binary records: one length byte followed by N
// bytes of Windows-1252, N + 1 bytes in all, with no padding or alignment, so
// that it can sit inside a packed record read from or written to a file as it
// stands.
//
// Assigning a QString writes its first N characters and the length byte and
// leaves the bytes after the new length as they were: the record files keep
// whatever those bytes held, and rewriting a record must not change them.
// Reading takes the length byte at most up to N, so a damaged length byte
// never reads past the text.

#include "platform/text/codepage.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <type_traits>

namespace brumeo {

namespace shortstring_detail {
// Writes the first `capacity` characters of `text` in Windows-1252 into
// `chars` and their count into `length`; bytes after that count keep their
// values.
void Assign(std::uint8_t &length, char *chars, int capacity, const QString &text);
// The text of a stored length byte and its characters.
QString Read(std::uint8_t length, const char *chars, int capacity);
} // namespace shortstring_detail

template <int N> struct ShortString {
    static_assert(N >= 1 && N <= 255, "a short string holds 1 to 255 characters");

    std::uint8_t len;
    char chars[N];

    static constexpr int capacity() { return N; }

    // Stored length, at most N.
    int length() const { return len <= N ? len : N; }
    bool empty() const { return length() == 0; }

    QString str() const { return shortstring_detail::Read(len, chars, N); }
    // The text without the trailing blanks that fill a fixed-width field, as
    // an edit shows it.
    QString shown() const
    {
        QString text = str();
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
            --end;
        text.truncate(end);
        return text;
    }
    // The stored bytes of the text (without the unused tail).
    QByteArray bytes() const { return QByteArray(chars, length()); }

    ShortString &operator=(const QString &text)
    {
        shortstring_detail::Assign(len, chars, N, text);
        return *this;
    }

    // Equal when lengths and characters are equal; the unused tail does not
    // count.
    friend bool operator==(const ShortString &a, const ShortString &b)
    {
        return a.bytes() == b.bytes();
    }
};

static_assert(sizeof(ShortString<1>) == 2);
static_assert(sizeof(ShortString<20>) == 21);
static_assert(sizeof(ShortString<255>) == 256);
static_assert(alignof(ShortString<40>) == 1);
static_assert(std::is_trivially_copyable_v<ShortString<40>>);
static_assert(std::is_standard_layout_v<ShortString<40>>);

} // namespace brumeo
