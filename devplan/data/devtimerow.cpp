#include "devplan/data/devtimerow.h"

#include "core/time/day.h"
#include "core/time/periods.h"
#include "platform/text/language.h"
#include "platform/text/textexcerpt.h"

namespace brumeo {

namespace {

// The last day of the longest year.
constexpr qint64 kLastDayOfYear = 366;

} // namespace

DevTimeValue DevTimeValueOf(QStringView Column)
{
    const auto is = [Column](const char *Name) {
        return Column.compare(QLatin1StringView(Name), Qt::CaseInsensitive) == 0;
    };
    if (is("TmSTPkt"))
        return DevTimeValue::Week;
    if (is("SkordeDag"))
        return DevTimeValue::HarvestDay;
    for (const char *time : {"UtvTid", "TidIGro", "UtvInnanRannor", "TidIBK", "TidIRannor"})
        if (is(time))
            return DevTimeValue::Time;
    return DevTimeValue::Other;
}

QString DevTimeWeekProblem(const QString &Text)
{
    const QStringView week = QStringView(Text).trimmed();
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
        if (*Value >= 0 && *Value <= kLastDayOfYear)
            return {};
        return TextInLanguage("skördedagen %1 ryms inte (0..%2)",
                              "the harvest day %1 does not fit (0..%2)")
            .arg(*Value)
            .arg(kLastDayOfYear);
    case DevTimeValue::Time:
        if (*Value >= 0)
            return {};
        return TextInLanguage("tiden %1 är negativ", "the time %1 is negative").arg(*Value);
    case DevTimeValue::Week:
    case DevTimeValue::Other:
        break;
    }
    return {};
}

QString DevTimeWeeks::Add(const QString &Week)
{
    const QString week = Week.trimmed();
    if (weeks_.contains(week))
        return TextInLanguage("vecka %1 finns redan", "week %1 is there twice").arg(week);
    weeks_.insert(week);
    return {};
}

} // namespace brumeo
