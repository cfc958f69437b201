/*
 * Turns the open plan's dates and the lane results into the values of the three week charts, and
 * supplies the week labels their windows show. Period texts become day numbers through
 * ChartDayOfText, and days become weeks counted from the reference Sunday. Each Make function
 * fills a WeekChart whose X values are week indices (for the development-time chart, row
 * positions) and whose three series the windows copy in order. FetchDevTimeRows reads the rows
 * that MakeDevTimeChart then draws.
 */
#include "devplan/charts/calc/weekchartdata.h"

#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/calendar/calendar.h"
#include "platform/db/connection.h"
#include "platform/text/rounding.h"

#include <algorithm>
#include <cstdlib>

namespace brumeo {

namespace {

bool IsSunday(int Day)
{
    return DayOfWeek(Day) == 6;
}

// Whole weeks between two days.
int WeeksBetween(int A, int B)
{
    // The order of the two days does not matter, and part weeks are dropped: days 10 and 24 give
    // 2, days 10 and 23 give 1.
    return std::abs(A - B) / 7;
}

QString IsoWeekText(int Day)
{
    const IsoWeekDate w = IsoWeekOf(Day);
    // The week is zero-padded to two digits, so week 5 of 2020 gives "2020-05" and texts of this
    // form sort as text in week order.
    return QString::number(w.Year) + QLatin1Char('-') + ZeroPadInt(w.Week, 2);
}

// The day of the last screen period.
int LastScreenDay()
{
    // The axis index of the last period on screen: with the plan start at index 10 and 52 screen
    // periods it is 61. An index off the time axis gives 0, which FetchDevTimeRows treats as no
    // range.
    const int last = PeriodCodeToIndex(Gnd.PlanStart) + Gnd.ScreenPeriods - 1;
    if (last < 1 || last > TimeAxisCount())
        return 0;
    return ChartDayOfText(TimeAxis[static_cast<size_t>(last)].TmSW);
}

} // namespace

int ChartDayOfText(const QString &Text)
{
    return Period::OfPlanText(Text).FirstDay().Number();
}

QString ChartWeekText(const QString &DayText)
{
    const int day = ChartDayOfText(DayText);
    return day == 0 ? QString() : IsoWeekText(day);
}

int ReferenceSunday()
{
    const int d0 = ChartDayOfText(PeriodCodeToText(Gnd.PlanStart));
    // Adds the days left up to Sunday: a first day whose DayOfWeek is 2 gets 4 added, and a Sunday
    // stays as it is.
    return d0 + (6 - DayOfWeek(d0)); // DayOfWeek: 6 is Sunday
}

QString WeekAxisLabel(int RefSunday, int n, bool WithYear)
{
    const IsoWeekDate w = IsoWeekOf(RefSunday + 7 * n);
    return WithYear ? QString::number(w.Year) + QLatin1Char('-') + QString::number(w.Week)
                    : QString::number(w.Week);
}

QString ThousandsLabel(double Value)
{
    // Truncation is toward zero: 1999 gives "1", -1500 gives "-1", and anything from -999 to 999
    // gives an empty label.
    const double thousands = std::trunc(Value / 1000);
    return thousands == 0 ? QString() : QString::number(static_cast<long long>(thousands));
}

WeekChart MakePrognosisChart(const LaneResults &Lane, const LaneChartBatch &Batch, bool Overview)
{
    WeekChart c;
    const int d0 = ChartDayOfText(PeriodCodeToText(Gnd.PlanStart));
    const int dLast = LastScreenDay();
    const int dStart = ChartDayOfText(Batch.TmSStart);
    const int dEnd = ChartDayOfText(Batch.TmSSlut);
    c.RefSunday = ReferenceSunday();
    // ref0 is the Sunday on or before the plan's first day, so the end week counts whole weeks
    // from a Sunday: an end 20 days after it falls in week 2.
    const int ref0 = IsSunday(d0) ? c.RefSunday : c.RefSunday - 7;
    const int endWeek = WeeksBetween(dEnd, ref0);

    const QString product = Batch.IDP.trimmed();
    const WeeklySalesRow *prognosis = LaneResults::RowOf(Lane.WeeklySalesProg, product);
    const WeeklySalesRow *sales = LaneResults::RowOf(Lane.WeeklySales, product);
    int firstW = 0, lastW = 0;
    if (Overview) {
        // Overview starts at week 0 only when the plan begins on a Sunday.
        firstW = IsSunday(d0) ? 0 : 1;
        lastW = WeeksBetween(dLast, d0);
    } else {
        // Detail starts at the batch's start week and spans twice the batch's length: a batch
        // starting in week 4 and ending 21 days later covers weeks 4 to 10.
        firstW = WeeksBetween(dStart, d0);
        lastW = 2 * WeeksBetween(dStart, dEnd) + firstW;
    }
    c.Title = Batch.IDK.trimmed() + QStringLiteral("  ") + Batch.TmSStart.trimmed() +
              QStringLiteral(" - ") + Batch.TmSSlut.trimmed();
    c.LeftMin = 0;
    c.LeftMax = 50000;
    // Both ends are included. A product without a prognosis or sales row reads 0, and Series3
    // carries the sold value only in the end week.
    for (int w = firstW; w <= lastW; ++w) {
        const double sold = sales ? sales->Week(w) : 0;
        c.X.push_back(w);
        c.Series1.push_back(prognosis ? prognosis->Week(w) : 0);
        c.Series2.push_back(sold);
        c.Series3.push_back(w == endWeek ? sold : c.LeftMin);
    }
    return c;
}

std::vector<DevTimeChartRow> FetchDevTimeRows(Connection &Conn, const QString &HGrupp,
                                              const QString &IDK)
{
    std::vector<DevTimeChartRow> rows;
    const QString w1 = ChartWeekText(PeriodCodeToText(Gnd.PlanStart));
    const int last = LastScreenDay();
    if (w1.isEmpty() || last == 0)
        return rows;
    Statement q = Conn.prepare(
        QStringLiteral("SELECT TidIGro, UtvInnanRannor, UtvTid FROM UtvTidRad WHERE HGrupp=?"
                       " AND IDK=? AND TmSTPkt>=? AND TmSTPkt<=? ORDER BY TmSTPkt"));
    q.bind({HGrupp.trimmed(), IDK.trimmed(), w1, IsoWeekText(last)});
    while (q.step())
        rows.push_back({static_cast<int>(q.columnInt(0)), static_cast<int>(q.columnInt(1)),
                        static_cast<int>(q.columnInt(2))});
    return rows;
}

WeekChart MakeDevTimeChart(const std::vector<DevTimeChartRow> &Rows, const QString &IDK)
{
    WeekChart c;
    c.RefSunday = ReferenceSunday();
    int maxU = 0;
    for (const DevTimeChartRow &r : Rows)
        maxU = std::max(maxU, r.UtvTid);
    c.Title = QStringLiteral("Aktuella utvecklingstider ") + IDK.trimmed();
    c.LeftMin = 0;
    // The axis reaches one above the longest development time, so 12 gives 13; no rows give the
    // range 0..1.
    c.LeftMax = maxU + 1;
    for (size_t i = 0; i < Rows.size(); ++i) {
        // X is the row's position counted from 1, not its week.
        c.X.push_back(static_cast<double>(i + 1));
        c.Series1.push_back(Rows[i].UtvTid);
        c.Series2.push_back(Rows[i].TidIGro);
        c.Series3.push_back(Rows[i].UtvInnanRannor);
    }
    return c;
}

WeekChart MakeMinimalUseChart(const std::vector<UtvMatRow> &UtvMat, double BrickorIHus,
                              const QString &IDK)
{
    WeekChart c;
    const double b = static_cast<double>(Round(BrickorIHus));
    c.Title = QStringLiteral("Beräknat mininmalt ytutnyttjande ") + IDK.trimmed();
    // With 1234 trays, LeftMax is 12.34 rounded to 12, times 100, plus 100, giving 1300; LeftMin
    // is 4.936 rounded to 5, times 100, plus 100, giving 600.
    c.LeftMax = NearestHundreds(b / 100) + 100;
    c.LeftMin = NearestHundreds(0.4 * b / 100) + 100;
    // There are always 53 weeks; weeks past the matrix's rows read 0.
    for (int w = 1; w <= 53; ++w) {
        c.X.push_back(w);
        c.Series1.push_back(b);
        c.Series2.push_back(w <= static_cast<int>(UtvMat.size())
                                ? UtvMat[static_cast<size_t>(w - 1)].TraysNeeded
                                : 0);
    }
    return c;
}

} // namespace brumeo
