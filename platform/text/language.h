#pragma once

#include <QString>

namespace brumeo {

// The language of the program's texts: Swedish unless the flag says
// English. The flag itself lives with the program's global settings; the
// lower layers (message boxes, database errors) read it through here.
using EnglishTextsFlag = bool (*)();
void SetEnglishTextsFlag(EnglishTextsFlag flag);
bool EnglishTexts();

// One of two UTF-8 texts by the program's language.
QString TextInLanguage(const char *swedish, const char *english);

} // namespace brumeo
