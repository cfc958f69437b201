/*
 * Works out the development-time planning's figures from plain numbers, reading only the calendar,
 * the period definitions and the language setting. DeriveDevRow places one row's start,
 * setting-out and planting weeks, and MakeUtvMatRow builds on it to add the seasonal lower bound
 * and tray needs of a matrix row. MakeLpFigures turns a gutter house and the matrix's gutter-time
 * range into LP bounds. The other functions stand alone, and HarvestPeriodNote uses
 * HarvestDaysOfPeriod for its count.
 */
#include "devplan/data/devtimeformulas.h"

#include "core/planfile/globsettings.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "platform/calendar/calendar.h"
#include "platform/text/language.h"
#include "platform/text/rounding.h"

#include <cmath>
#include <numbers>

namespace brumeo {

DevRowWeeks DeriveDevRow(int Year, int HarvestWeek, double U, double G, double R)
{
    DevRowWeeks out;
    int startYear = Year;
    // Example: harvest week 3 with U = 35 gives start -2; if the year before has 52 weeks, the
    // loop makes it week 50 of that year. The loop stops at year 1.
    double start = HarvestWeek - U / 7;
    // Week 0 is the last week of the year before, whether it has 52 weeks
    // or 53; a start further back counts on into the years before that.
    while (start <= 0 && startYear > 1) {
        --startYear;
        start += WeeksInWeekYear(startYear);
    }
    out.StartVecka = start;
    const double weeks = WeeksInWeekYear(startYear);
    // The weeks of the start's year are subtracted once, and only above N + 0.5, so a week 52.4
    // stays. Example: start 50 with G = 21 gives 53, which becomes week 1 in a 52-week year.
    const auto wrap = [weeks](double week) { return week > weeks + 0.5 ? week - weeks : week; };
    out.UtstVecka = wrap(out.StartVecka + G / 7);
    out.TidIBK = R - G;
    out.PlantVecka = wrap(out.StartVecka + (G + R) / 7);
    out.TidIRannor = U - R;
    return out;
}

QString LongDevelopmentText(int Year, int Week, double U, int AxisFirstDay)
{
    const int monday = IsoWeekMonday(Year, Week);
    // The ceiling moves a fractional U a whole day earlier, so U = 10.5 starts 11 days before the
    // Monday. An AxisFirstDay of 0 or below turns the axis check off.
    const int start = monday - static_cast<int>(std::ceil(U));
    const bool overAYear = U >= 365;
    const bool beforeAxis = AxisFirstDay > 0 && start < AxisFirstDay;
    if (!overAYear && !beforeAxis)
        return {};
    const bool english = GlobSettings.EngelskText;
    QString text = (english ? QStringLiteral("The development time of %1 days for harvest week "
                                             "%2 starts the batch in week %3")
                            : QStringLiteral("Utvecklingstiden %1 dagar för skörd vecka %2 ger "
                                             "start vecka %3"))
                       .arg(QString::number(U, 'f', 0),
                            ZeroPadInt(Year, 4) + QLatin1Char('-') + ZeroPadInt(Week, 2),
                            WeekTextOfDay(start));
    if (overAYear)
        text += english ? QStringLiteral(", more than a year before the harvest")
                        : QStringLiteral(", mer än ett år före skörden");
    if (beforeAxis)
        text += english ? QStringLiteral(", before the time axis begins (%1): no batch can be "
                                         "made for that harvest week")
                              .arg(WeekTextOfDay(AxisFirstDay))
                        : QStringLiteral(", före tidsaxelns början (%1): ingen omgång kan "
                                         "skapas för den skördeveckan")
                              .arg(WeekTextOfDay(AxisFirstDay));
    return text + QLatin1Char('.');
}

int IsoMondayDayOfYear(int Year, int Week)
{
    return DayOfYear(IsoWeekMonday(Year, Week));
}

QString WeekTextOfDay(int DayNumber)
{
    return Day::OfNumber(DayNumber).Week().Text();
}

QString PeriodWeekText(int Code, int PerYear)
{
    return Period::OfCode(PeriodKindOf(PerYear), Code).FirstWeek().Text();
}

QString DayDateText(int DayNumber)
{
    return Day::OfNumber(DayNumber).DateText();
}

QString DayWeekdayText(int DayNumber)
{
    const Day day = Day::OfNumber(DayNumber);
    return day.WeekdayName() + QLatin1Char('-') + QString::number(day.HarvestWeek().Number());
}

int FirstSundayOnOrAfter(int Day)
{
    return Day + (6 - DayOfWeek(Day));
}

// Example with Sunday = 100: days 94 to 99 give 0, days 100 to 106 give 1, and day 107 gives 2, so
// each sales week begins on a Sunday.
int SalesWeekIndex(int Day, int Sunday)
{
    // Integer division truncates towards zero, as the weeks are counted.
    return (Day - Sunday + 7) / 7;
}

double AlivePer1000(std::span<const double> Svinn)
{
    double alive = 1000;
    for (const double s : Svinn)
        if (s != 0)
            alive = alive * (100 - s) / 100;
    return alive;
}

std::optional<double> NormalBatchPlants(int Gutters, double HolesPerGutter, double PlantsPerTray,
                                        int Days, int HarvestDays)
{
    // Example: 40 gutters of 100 holes with b = 10, Days = 28 and one harvest day give 40 * 100 *
    // 7 / 10 / 28 / 5 = 20 trays, which is 0.2 thousand plants.
    const std::int64_t b = Round(PlantsPerTray);
    if (Days <= 0 || b == 0)
        return std::nullopt;
    const double trays =
        Gutters * HolesPerGutter * 7 / static_cast<double>(b) / Days / 5 * HarvestDays;
    const std::int64_t n = Round(trays);
    return static_cast<double>(b * n) / 1000;
}

int HarvestDaysOfPeriod(int Code, int PerYear)
{
    if (PerYear == 53)
        return 5;
    // Period counts other than 53 and 12 give one harvest day.
    if (PerYear != 12)
        return 1;
    const Period month = Period::OfCode(PeriodKind::Month, Code);
    int days = 0;
    for (Day d = month.FirstDay(); month.Holds(d); ++d)
        days += d.Weekday() <= 4 ? 1 : 0;
    return days;
}

QString HarvestPeriodNote(int Code, int PerYear)
{
    if (PerYear != 53 && PerYear != 12)
        return QString();
    return (PerYear == 53
                ? TextInLanguage("veckan %1 (%2 skördedagar)", "the week %1 (%2 harvest days)")
                : TextInLanguage("månaden %1 (%2 skördedagar)", "the month %1 (%2 harvest days)"))
        .arg(PeriodCodeToText(Code))
        .arg(HarvestDaysOfPeriod(Code, PerYear));
}

UtvMatRow MakeUtvMatRow(const QString &TmSTPkt, int SkordeDag, int UtvTid, int TidIGro,
                        int UtvInnanRannor, const SeasonValues &Season)
{
    UtvMatRow row;
    // The year comes from the first four characters and the week from the last two, so a longer
    // text takes its week from its end.
    row.TmSTPkt = TmSTPkt.left(7);
    row.SkordeDag = SkordeDag;
    row.HarvestWeek = TmSTPkt.right(2).toInt();
    row.UtvTid = UtvTid;
    row.TidIGro = TidIGro;
    row.UtvInnanRannor = UtvInnanRannor;
    const DevRowWeeks weeks = DeriveDevRow(TmSTPkt.left(4).toInt(),
                                           static_cast<int>(row.HarvestWeek), UtvTid, TidIGro,
                                           UtvInnanRannor);
    row.StartVecka = weeks.StartVecka;
    row.UtstVecka = weeks.UtstVecka;
    row.TidIBK = weeks.TidIBK;
    row.PlantVecka = weeks.PlantVecka;
    row.TidIRannor = weeks.TidIRannor;

    // A crop without a standard deviation has no seasonal increase: its
    // bound is SimLPLowBound all year, as the LP starting plan reads it.
    const double sigma = Season.StdAvik;
    // Without a positive sigma, the density and factor keep UtvMatRow's own values.
    if (sigma > 0) {
        const double scale = sigma * std::sqrt(2 * std::numbers::pi);
        const double n0 = std::exp(-0.5 / (sigma * sigma)) / scale;
        const double d = SkordeDag - Season.Snabbast;
        row.SeasonDensity = std::exp(-(d * d) / 2 / (sigma * sigma)) / scale;
        // The factor works out to exp(-(d² - 1) / (2σ²)), which is just above 1 at the mean.
        // Example: σ = 10, d = 0, a bound of 10 and SommarOkn 20 give 10 + 10 * 0.2 * 1.005 ≈
        // 12.01.
        row.SeasonFactor = n0 > 0 ? row.SeasonDensity / n0 : 0;
    }
    row.SeasonLowBound = Season.SimLPLowBound +
                         Season.SimLPLowBound * Season.SommarOkn / 100 * row.SeasonFactor;
    row.GutterTrays = row.SeasonLowBound * row.TidIRannor;
    row.TraysNeeded = row.GutterTrays * 5 / 7;
    return row;
}

LpFigures MakeLpFigures(int Gutters, double HolesPerGutter, double PlantsPerTray, int MaxRannTid,
                        int MinRannTid)
{
    LpFigures out;
    // Example: 40 gutters * 100 holes / 10 plants per tray = 400 trays. MaxRannTid 56 then gives a
    // lower bound of 10 and MinRannTid 28 an upper bound of 20, with KalkSommOkn 100. Both times
    // divide, so they must be above 0.
    out.BrickorIHus = static_cast<int>(Round(Gutters * HolesPerGutter / PlantsPerTray));
    out.KalkLPLowBound = out.BrickorIHus * 7.0 / MaxRannTid / 5;
    out.KalkLPUpBound = out.BrickorIHus * 7.0 / MinRannTid / 5;
    out.MaxRannTid = MaxRannTid;
    out.MinRannTid = MinRannTid;
    out.KalkSommOkn = static_cast<double>((MaxRannTid - MinRannTid) * 100) / MinRannTid;
    return out;
}

} // namespace brumeo
