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

// A sentence about a count of things, in Swedish and in English, in the
// singular for one ("1 omgång saknar antal", "1 batch has no number") and in
// the plural for any other count. Each text holds "%1" for the count; the
// further places are left for the caller's own arg().
struct CountTexts {
    const char *SwedishOne, *EnglishOne;
    const char *Swedish, *English;

    // The sentence for Count in the given language, "%1" filled.
    QString Of(long long Count, bool English) const;
    // The same in the program's language.
    QString Of(long long Count) const { return Of(Count, EnglishTexts()); }
};

} // namespace brumeo
