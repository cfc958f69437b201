#include "platform/printengine/fontsubstitution.h"

namespace brumeo {

namespace {

const QString kSans = QStringLiteral("Liberation Sans");
const QString kSansNarrow = QStringLiteral("Liberation Sans Narrow");
const QString kMono = QStringLiteral("DejaVu Sans Mono");

// Shapes of the codes 0xB0..0xDF of the line-drawing face.
constexpr char16_t kBoxShapes[48] = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0..B7
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8..BF
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0..C7
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8..CF
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0..D7
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8..DF
};

char16_t LineDrawShape(char16_t c)
{
    if (c >= 0xB0 && c <= 0xDF)
        return kBoxShapes[c - 0xB0];
    switch (c) {
    case 0xF9:
        return 0x2219; // small centred dot
    case 0xFA:
        return 0x00B7; // middle dot
    case 0xFE:
        return 0x25A0; // small square
    default:
        return c;
    }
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

} // namespace brumeo
