#pragma once

#include <QString>

namespace brumeo {

// The trimmed start of a text read from a file, for quoting it in a message:
// at most MaxChars characters, followed by "..." when the text was longer.
// A bad field of a damaged file may be megabytes long; a message shows
// enough of it to find it.
QString TextExcerpt(const QString &Text, int MaxChars = 40);

// The refusal of a text read from a file that is longer than the Width
// characters its column holds, quoting the text's start.
QString TextTooWide(const QString &Text, int Width, const QString &Column);

} // namespace brumeo
