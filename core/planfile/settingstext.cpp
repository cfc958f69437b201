#include "core/planfile/settingstext.h"

#include <QStringDecoder>

namespace brumeo {

QString SettingsTextOf(const QByteArray &Bytes)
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

QByteArray SettingsTextBytes(const QString &Text)
{
    const QByteArray bytes = ToCp1252(Text);
    if (FromCp1252(bytes) == Text && SettingsTextOf(bytes) == Text)
        return bytes;
    return Text.toUtf8();
}

} // namespace brumeo
