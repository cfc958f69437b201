/*
 * Sorts Belysn columns into value kinds by name and checks each value read against its kind's
 * range. Each check gives a refusal text in the program's language, or empty. LightingWeeks
 * collects one crop's weeks so a reader can refuse a repeated week, or one more week than
 * MaxLightingRows allows. A reader calls LightingValueOf once per column, LightingValueProblem
 * once per value, then Add once per week.
 */
#include "core/model/lightingrow.h"

#include "core/model/planmodel.h"
#include "platform/text/language.h"
#include "platform/text/textexcerpt.h"

#include <cmath>

namespace brumeo {

namespace {

constexpr int kLastWeek = 53;
constexpr double kHoursPerDay = 24;
// The plan model holds a CO2 level in 16 bits.
constexpr double kLargestCo2Level = 65535;

} // namespace

LightingValue LightingValueOf(QStringView Column)
{
    const auto starts = [Column](const char *Start) {
        return Column.startsWith(QLatin1StringView(Start), Qt::CaseInsensitive);
    };
    if (Column.compare(QLatin1StringView("Vecka"), Qt::CaseInsensitive) == 0)
        return LightingValue::Vecka;
    // CO2tim needs its own test because it does not start with tim; the other kinds match by
    // prefix, so "tim2" is Hours and "ppm3" is Co2Level.
    if (starts("tim") || starts("CO2tim"))
        return LightingValue::Hours;
    if (starts("ppm"))
        return LightingValue::Co2Level;
    return LightingValue::Other;
}

QString LightingValueProblem(LightingValue Kind, std::optional<double> Value, const QString &Text)
{
    // A missing value is refused only for the week; a missing hours or CO2 value passes.
    if (!Value)
        return Kind == LightingValue::Vecka ? TextInLanguage("veckan saknas", "the week is missing")
                                            : QString();
    const double v = *Value;
    switch (Kind) {
    case LightingValue::Vecka:
        // 2.5 fails the trunc test, so a fractional week is refused, as are 0 and 54.
        if (v >= 1 && v <= kLastWeek && v == std::trunc(v))
            return {};
        return TextInLanguage("vecka %1 finns inte (1..%2)", "there is no week %1 (1..%2)")
            .arg(TextExcerpt(Text))
            .arg(kLastWeek);
    case LightingValue::Hours:
        if (v >= 0 && v <= kHoursPerDay)
            return {};
        return TextInLanguage("%1 timmar per dygn ryms inte (0..%2)",
                              "%1 hours per day do not fit (0..%2)")
            .arg(TextExcerpt(Text))
            .arg(kHoursPerDay);
    case LightingValue::Co2Level:
        if (v >= 0 && v <= kLargestCo2Level && v == std::trunc(v))
            return {};
        return TextInLanguage("CO2-halten %1 ryms inte (ett heltal 0..%2)",
                              "the CO2 level %1 does not fit (a whole number 0..%2)")
            .arg(TextExcerpt(Text))
            .arg(kLargestCo2Level);
    case LightingValue::Other:
        break;
    }
    return {};
}

QString LightingWeekCountProblem(int Weeks)
{
    if (Weeks < MaxLightingRows)
        return {};
    return TextInLanguage("en kultur har högst %1 belysningsveckor",
                          "a crop has at most %1 lighting weeks")
        .arg(MaxLightingRows);
}

QString LightingWeeks::Add(int Week)
{
    if (weeks_.contains(Week))
        return TextInLanguage("vecka %1 finns redan", "week %1 is there twice").arg(Week);
    // The count is taken before the insert. With MaxLightingRows - 1 weeks held, one more week
    // joins; with MaxLightingRows held, it is refused. A repeated week is reported as twice even
    // when the table is full.
    if (QString problem = LightingWeekCountProblem(static_cast<int>(weeks_.size()));
        !problem.isEmpty())
        return problem;
    weeks_.insert(Week);
    return {};
}

} // namespace brumeo
