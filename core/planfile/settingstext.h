#pragma once

// Texts of the global settings file that must read back as they were typed:
// the paths of recent plans and of the backup folder, and the place name.
// The file is Windows-1252 text, as older versions of the program read it,
// and a text whose letters that code page has is written so. A text with a
// letter it lacks ("Łódź") is written in UTF-8 instead; reading tells the
// two apart by the bytes (a text that reads as UTF-8 and has a character
// beyond ASCII). A text whose Windows-1252 bytes would read so is written
// in UTF-8 too, so every text reads back as it was written.

#include "platform/text/codepage.h"
#include "platform/text/shortstring.h"

#include <QByteArray>
#include <QString>

#include <algorithm>

namespace brumeo {

// The bytes a text is written in.
QByteArray SettingsTextBytes(const QString &Text);
// The text of written bytes.
QString SettingsTextOf(const QByteArray &Bytes);

// Whether a text's bytes fit a field of N bytes whole.
inline bool SettingsTextFits(const QString &Text, int N)
{
    return SettingsTextBytes(Text).size() <= N;
}

// Text stored in a short string of N bytes, cut at a character's end when
// it does not fit.
template <int N> void StoreSettingsText(ShortString<N> &Stored, const QString &Text)
{
    QByteArray bytes = SettingsTextBytes(Text);
    qsizetype end = std::min<qsizetype>(bytes.size(), N);
    // A UTF-8 continuation byte (10xxxxxx) never starts the part cut off.
    if (bytes != ToCp1252(Text))
        while (end < bytes.size() && end > 0 && (bytes[end] & 0xC0) == 0x80)
            --end;
    // Each byte is one character of Windows-1252: the short string stores
    // these bytes as they are.
    Stored = FromCp1252(bytes.left(end));
}

template <int N> QString SettingsText(const ShortString<N> &Stored)
{
    return SettingsTextOf(Stored.bytes());
}

} // namespace brumeo
