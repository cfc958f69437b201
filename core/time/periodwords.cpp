/*
 * Maps a plan's periods per year to its kind of period and builds the word for it in Swedish or
 * English. Word picks the text, PeriodLabel joins it to a label prefix or capitalises it, and
 * PeriodWord gives it bare.
 */
#include "core/time/periodwords.h"

#include "platform/text/language.h"

namespace brumeo {

// Example: 366 gives Day, 12 gives Month and 53 gives Week; any count from 20 to 99 also counts as
// weeks.
PeriodKind PeriodKindOf(int PeriodsPerYear)
{
    if (PeriodsPerYear >= 100)
        return PeriodKind::Day;
    if (PeriodsPerYear < 20)
        return PeriodKind::Month;
    return PeriodKind::Week;
}

namespace {

QString Word(int PeriodsPerYear, bool Plural, bool English)
{
    const auto text = [English](const char *swedish, const char *english) {
        return QString::fromUtf8(English ? english : swedish);
    };
    switch (PeriodKindOf(PeriodsPerYear)) {
    case PeriodKind::Day:
        return Plural ? text("dagar", "days") : text("dag", "day");
    case PeriodKind::Month:
        return Plural ? text("månader", "months") : text("månad", "month");
    case PeriodKind::Week:
        break;
    }
    // Week is answered after the switch, so every kind of period gets a word.
    return Plural ? text("veckor", "weeks") : text("vecka", "week");
}

} // namespace

QString PeriodLabel(const char *SwedishPrefix, const char *EnglishPrefix, int PeriodsPerYear,
                    bool Plural)
{
    const QString word = Word(PeriodsPerYear, Plural, EnglishTexts());
    const QString prefix = TextInLanguage(SwedishPrefix, EnglishPrefix);
    if (prefix.isEmpty())
        return word.left(1).toUpper() + word.mid(1);
    // Only English adds a blank, and not after a prefix that already ends in a blank or a line
    // break; Swedish puts the word straight after the prefix.
    if (EnglishTexts() && !prefix.endsWith(QLatin1Char(' ')) && !prefix.endsWith(QLatin1Char('\n')))
        return prefix + QLatin1Char(' ') + word;
    return prefix + word;
}

QString PeriodWord(int PeriodsPerYear)
{
    return Word(PeriodsPerYear, false, EnglishTexts());
}

QString PeriodWord(int PeriodsPerYear, bool English)
{
    return Word(PeriodsPerYear, false, English);
}

} // namespace brumeo
