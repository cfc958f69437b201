#include "core/planfile/recentplans.h"

#include "platform/text/codepage.h"

#include <QStringDecoder>

#include <algorithm>

namespace brumeo {

namespace {

// The text of stored bytes: UTF-8 when they read as such and hold more
// than ASCII, Windows-1252 otherwise.
QString Decoded(const QByteArray &Bytes)
{
    const bool ascii =
        std::all_of(Bytes.begin(), Bytes.end(), [](char c) { return (c & 0x80) == 0; });
    if (!ascii) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(Bytes);
        if (!utf8.hasError())
            return text;
    }
    return FromCp1252(Bytes);
}

// Text in a short string of N bytes, in the form Decoded reads back: the
// Windows-1252 bytes when they hold it and read back as it, else UTF-8 cut
// at a character's end.
template <int N> void Encode(ShortString<N> &Stored, const QString &Text)
{
    QByteArray bytes = ToCp1252(Text);
    if (FromCp1252(bytes) != Text || Decoded(bytes) != Text) {
        bytes = Text.toUtf8();
        qsizetype end = std::min<qsizetype>(bytes.size(), N);
        // A continuation byte (10xxxxxx) never starts the part cut off.
        while (end < bytes.size() && end > 0 && (bytes[end] & 0xC0) == 0x80)
            --end;
        bytes.truncate(end);
    }
    // Each byte is one character of Windows-1252: the short string stores
    // these bytes as they are.
    Stored = FromCp1252(bytes.left(N));
}

} // namespace

TRecentFile RecentFileOf(const QString &Path)
{
    TRecentFile entry{};
    Encode(entry.Name, Path.mid(Path.lastIndexOf(QLatin1Char('/')) + 1));
    Encode(entry.Path, Path);
    return entry;
}

QString RecentFileName(const TRecentFile &Entry)
{
    return Decoded(Entry.Name.bytes());
}

QString RecentFilePath(const TRecentFile &Entry)
{
    return Decoded(Entry.Path.bytes());
}

} // namespace brumeo
