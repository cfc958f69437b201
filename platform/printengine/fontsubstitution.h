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
// box-drawing, shade and dot characters that the face shows for them. Every
// other character stays as it is.
QString MapLineDrawText(const QString &text);

} // namespace brumeo
