/*
 * Maps font names of print documents to installed families and translates text written in the
 * line-drawing face. Code page 437 codes, carried either directly in the line-drawing ranges or
 * offset into U+F000..U+F0FF, become the Unicode characters the face shows. LineDrawChar produces
 * the form that MapLineDrawText turns back.
 */
#include "platform/printengine/fontsubstitution.h"

#include "platform/text/codepage.h"

namespace brumeo {

namespace {

const QString kSans = QStringLiteral("Liberation Sans");
const QString kSansNarrow = QStringLiteral("Liberation Sans Narrow");
const QString kMono = QStringLiteral("DejaVu Sans Mono");

// The private-use characters U+F000..U+F0FF carry any code of the face.
constexpr char16_t kAnyCodeBase = 0xF000;

char16_t LineDrawShape(char16_t c)
{
    if ((c >= 0xB0 && c <= 0xDF) || c == 0xF9 || c == 0xFA || c == 0xFE)
        return Cp437ToChar(static_cast<unsigned char>(c)).unicode();
    if (c >= kAnyCodeBase && c <= kAnyCodeBase + 0xFF)
        return Cp437ToChar(static_cast<unsigned char>(c - kAnyCodeBase)).unicode();
    return c;
}

} // namespace

QString SubstituteFontFamily(const QString &name)
{
    const QString n = name.trimmed();
    if (n.compare(QLatin1String("Arial Narrow"), Qt::CaseInsensitive) == 0)
        return kSansNarrow;
    if (IsLineDrawFont(n))
        return kMono;
    return kSans;
}

bool IsLineDrawFont(const QString &name)
{
    return name.trimmed().compare(QLatin1String("MS LineDraw"), Qt::CaseInsensitive) == 0;
}

QString MapLineDrawText(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = QChar(LineDrawShape(c.unicode()));
    return out;
}

QChar LineDrawChar(unsigned char code)
{
    // A code stays as it is when it is ASCII or when its mapped shape differs from the code
    // itself; for example 142 maps to itself, so it becomes U+F08E.
    if (code < 0x80 || LineDrawShape(code) != code)
        return QChar(char16_t(code));
    return QChar(char16_t(kAnyCodeBase + code));
}

} // namespace brumeo
