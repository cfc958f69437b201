#pragma once

// The faces that stand in for the font names the printouts use, and the
// character mapping of the line-drawing face.

#include <QString>

namespace brumeo {

// The installed family used for a font name: "Arial" -> Liberation Sans,
// "Arial Narrow" -> Liberation Sans Narrow, "MS LineDraw" -> DejaVu Sans Mono
// (names compared without regard to case); any other name, such as a
// misspelt "Ariel", gets the sans face.
QString SubstituteFontFamily(const QString &name);

// True for the fixed-pitch line-drawing face.
bool IsLineDrawFont(const QString &name);

// Text written in the line-drawing face carries the face's 8-bit codes as
// characters U+00B0..U+00DF and U+00F9, U+00FA, U+00FE; they become the
// box-drawing, shade and dot characters that the face shows for them; the
// characters U+F000..U+F0FF carry any code of the face (code page 437) in
// their low byte. Every other character stays as it is.
QString MapLineDrawText(const QString &text);

// The character that shows a code of the face (code page 437) in text
// written in the line-drawing face: ASCII and the line-drawing codes above
// as they are, other codes (letters such as the face's "Ä" at 142) as
// U+F000 + code.
QChar LineDrawChar(unsigned char code);

} // namespace brumeo
