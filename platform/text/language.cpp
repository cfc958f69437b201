#include "platform/text/language.h"

namespace brumeo {

namespace {

EnglishTextsFlag &flag()
{
    static EnglishTextsFlag installed = nullptr;
    return installed;
}

} // namespace

void SetEnglishTextsFlag(EnglishTextsFlag english)
{
    flag() = english;
}

bool EnglishTexts()
{
    return flag() && flag()();
}

QString TextInLanguage(const char *swedish, const char *english)
{
    return QString::fromUtf8(EnglishTexts() ? english : swedish);
}

QString CountTexts::Of(long long Count, bool InEnglish) const
{
    const char *text = Count == 1 ? (InEnglish ? EnglishOne : SwedishOne)
                                  : (InEnglish ? English : Swedish);
    return QString::fromUtf8(text).arg(Count);
}

} // namespace brumeo
