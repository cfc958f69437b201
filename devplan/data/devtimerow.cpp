/*
 * Checks the values of development-time rows one at a time as a reader meets them: the kind of a
 * column by its name, week texts, the harvest-day range, whether the derived nursery and gutter
 * times fit 32-bit whole numbers, and repeated weeks through DevTimeWeeks. Each check gives an
 * empty string when the value is taken, or a message in the current language quoting it.
 */
#include "devplan/data/devtimerow.h"

#include "core/time/day.h"
#include "core/time/periods.h"
#include "platform/text/language.h"
#include "platform/text/textexcerpt.h"

#include <limits>

namespace brumeo {

namespace {

// The last day of the longest year.
constexpr qint64 kLastDayOfYear = 366;

} // namespace

DevTimeValue DevTimeValueOf(QStringView Column)
{
    const auto is = [Column](const char *Name) {
        // Column names match without regard to case.
        return Column.compare(QLatin1StringView(Name), Qt::CaseInsensitive) == 0;
    };
    if (is("TmSTPkt"))
        return DevTimeValue::Week;
    if (is("SkordeDag"))
        return DevTimeValue::HarvestDay;
    return DevTimeValue::Other;
}

QString DevTimeWeekProblem(const QString &Text)
{
    const QStringView week = QStringView(Text).trimmed();
    // The trimmed text is checked, but the message quotes an excerpt of the untrimmed text.
    if (IsoWeek::FromText(week).IsValid())
        return {};
    return TextInLanguage("\"%1\" är ingen vecka (ÅÅÅÅ-VV)", "\"%1\" is no week (YYYY-WW)")
        .arg(TextExcerpt(Text));
}

QString DevTimeValueProblem(DevTimeValue Kind, std::optional<qint64> Value)
{
    if (!Value)
        return {};
    switch (Kind) {
    case DevTimeValue::HarvestDay:
        // Both bounds are inclusive: 0 means not worked out yet.
        if (*Value >= 0 && *Value <= kLastDayOfYear)
            return {};
        return TextInLanguage("skördedagen %1 ryms inte (0..%2)",
                              "the harvest day %1 does not fit (0..%2)")
            .arg(*Value)
            .arg(kLastDayOfYear);
    case DevTimeValue::Week:
    case DevTimeValue::Other:
        break;
    }
    return {};
}

QString DevTimeRowProblem(std::optional<qint64> UtvTid, std::optional<qint64> TidIGro,
                          std::optional<qint64> UtvInnanRannor)
{
    const qint64 r = UtvInnanRannor.value_or(0);
    const struct {
        qint64 days;
        const char *swedish, *english;
    } derived[] = {
        {r - TidIGro.value_or(0), "tiden i barnkammaren %1", "the time in the nursery %1"},
        {UtvTid.value_or(0) - r, "tiden i rännorna %1", "the time in the gutters %1"},
    };
    // The differences are taken in 64 bits and checked against the 32-bit range. The first one
    // that does not fit is reported, the nursery time before the gutter time.
    for (const auto &d : derived)
        if (d.days < std::numeric_limits<qint32>::min()
            || d.days > std::numeric_limits<qint32>::max())
            return TextInLanguage("%1 ryms inte i ett heltal", "%1 does not fit a whole number")
                .arg(TextInLanguage(d.swedish, d.english).arg(d.days));
    return {};
}

QString DevTimeWeeks::Add(const QString &Week)
{
    const QString week = Week.trimmed();
    // Weeks are compared trimmed, and a repeated week is not inserted again.
    if (weeks_.contains(week))
        return TextInLanguage("vecka %1 finns redan", "week %1 is there twice").arg(week);
    weeks_.insert(week);
    return {};
}

} // namespace brumeo
