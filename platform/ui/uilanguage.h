#pragma once

// The language of the texts the platform layer writes itself (the print
// preview, the printing progress window): Swedish unless the program
// chooses English at start.

#include <QString>

namespace brumeo {

void SetUiEnglish(bool english);
bool UiEnglish();

// The text of the chosen language.
inline QString UiText(const char *swedish, const char *english)
{
    return QString::fromUtf8(UiEnglish() ? english : swedish);
}

} // namespace brumeo
