/*
 * Computes the series of a lane's harvest chart. SpreadHarvest turns one batch's harvest rows into
 * trays per period, and MakeHarvestChart adds these per crop into a day-by-crop table. From that
 * table it derives the axis maximum, title, totals and mark series. The calendar helpers decide
 * which days carry the holiday, feast and month-end marks; weekdays count 0 Monday to 6 Sunday.
 * MakeHarvestChart reads the global CropList, LaneBatchList and BatchRowList, so the two loader
 * calls must come before its loops.
 */
#include "devplan/charts/calc/harvestchartdata.h"

#include "core/model/gmresult.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/calendar/calendar.h"
#include "platform/text/numformat.h"
#include "platform/text/rounding.h"

#include <algorithm>
#include <utility>

namespace brumeo {

namespace {

// The calendar day a time point of the plan stands for (a day plan's day
// itself); 0 when it is no period.
int HarvestDayNumber(const QString &Text)
{
    return Period::OfPlanText(Text).FirstDay().Number();
}

// The months whose first days, when a weekend, carry the month-end marks of
// the month before (the rules of the chart, by the weekday of the 1st or
// of 24 February).
bool MonthEndMonth(int Year, int Month)
{
    const int feb24 = DayOfWeek(Year, 2, 24); // 0 Monday .. 6 Sunday
    const int first = DayOfWeek(Year, Month, 1);
    switch (Month) {
    // February and March go by the weekday of 24 February, the listed other months by that of
    // their 1st; January and any month outside 1..12 give false.
    case 2:
        return feb24 == 5;
    case 3:
        // A Tuesday 24 February counts for March only in a common year.
        return feb24 == 0 || feb24 == 5 || feb24 == 6 || (feb24 == 1 && !LeapYear(Year));
    case 5:
    case 7:
    case 10:
    case 12:
        return first == 5 || first == 6;
    case 4:
    case 6:
    case 8:
    case 9:
    case 11:
        return first == 6;
    default:
        return false;
    }
}

} // namespace

std::vector<double> SpreadHarvest(const AreaCrop &Crop, const std::vector<QString> &RowTimes,
                                  const QString &TmSSlut, int F, int T)
{
    // One slot per period F..T; a T below F still gives a single slot.
    std::vector<double> share(static_cast<size_t>(std::max(0, T - F) + 1), 0.0);
    // A crop without plants per tray divides by 1.
    const double perTray = Crop.AntPerBratt > 0 ? Crop.AntPerBratt : 1;
    // Only rows that have both a crop row and a time point are read.
    const int n = static_cast<int>(std::min(Crop.Rows.size(), RowTimes.size()));
    double sum = 0;
    for (int j = 1; j <= n; ++j) {
        const double skord = Crop.Rows[static_cast<size_t>(j - 1)].Skord;
        if (skord <= 0)
            continue;
        const QString time = RowTimes[static_cast<size_t>(j - 1)].trimmed();
        const int s = PeriodTextToIndex(time);
        int e = s;
        // For type 1, rows at indexes 10 and 13 give the first row periods 10 to 12. A next row
        // with the same time gives it just that one period. The last row runs to TmSSlut only when
        // its time text sorts before it.
        if (Crop.KulturTyp == 1) {
            if (j < n) {
                const QString next = RowTimes[static_cast<size_t>(j)].trimmed();
                e = PeriodTextToIndex(next) - (next != time ? 1 : 0);
            } else if (time < TmSSlut.trimmed()) {
                e = PeriodTextToIndex(TmSSlut.trimmed());
            }
        }
        for (int p = s; p <= e; ++p) {
            // The sum counts every day of every row, also those outside F..T, so a cut span keeps
            // the scale of the full harvest.
            sum += skord;
            // A harvest day outside the batch's development span has no
            // place in its series.
            if (p - F >= 0 && p - F < static_cast<int>(share.size()))
                share[static_cast<size_t>(p - F)] += skord;
        }
    }
    if (sum > 0) {
        // Crop types outside 1..8 use the factor at index 0.
        const int type = Crop.KulturTyp >= 1 && Crop.KulturTyp <= 8 ? Crop.KulturTyp : 0;
        // With a factor of 1, shares summing to 20 and 10 plants per tray, each share unit is
        // 100/20/10 = 0.5 trays, so a day with share 10 gets 5 trays.
        const double trays = 100.0 * RevenueUnitFactor[static_cast<size_t>(type)] / sum / perTray;
        for (double &v : share)
            v *= trays;
    }
    return share;
}

std::vector<int> EasterHolidays(int Year)
{
    const CalendarDate easter = GetEasterDate(Year);
    const int e = JulDay(easter.Year, easter.Month, easter.Day);
    std::vector<int> days;
    // Offsets count days from Easter Sunday.
    for (const int offset : {-2, -1, 0, 1, 39, 48, 49})
        days.push_back(e + offset);
    return days;
}

bool IsFeastDay(int DayNumber)
{
    const CalendarDate d = GetDate(DayNumber);
    return (d.Month == 12 && (d.Day == 24 || d.Day == 25 || d.Day == 26 || d.Day == 31)) ||
           (d.Month == 1 && d.Day == 1) || (d.Month == 4 && d.Day == 30) ||
           (d.Month == 5 && d.Day == 1);
}

bool IsMonthEndWeekend(int DayNumber)
{
    const CalendarDate d = GetDate(DayNumber);
    const int w = DayOfWeek(DayNumber);
    const bool weekend = w == 5 || w == 6;
    // Weekend days 1 to 4 of a listed month match, and so does a Saturday from the 25th or a
    // Sunday from the 26th in any month but December.
    return (d.Day < 5 && weekend && MonthEndMonth(d.Year, d.Month)) ||
           (d.Day >= 25 && w == 5 && d.Month < 12) || (d.Day >= 26 && w == 6 && d.Month < 12);
}

HarvestChart MakeHarvestChart(TDataModule3 &Loader, const AreaCrops &Crops,
                              const LaneChartBatch &Batch, bool Overview)
{
    HarvestChart c;
    const LaneChartFrame f = MakeLaneChartFrame(Overview, Batch);
    c.TopIncrement = f.TopIncrement;
    c.BottomIncrement = f.BottomIncrement;
    const int endIndex = PeriodTextToIndex(Batch.TmSSlut.trimmed());
    // Rows run 0..500; row 0 is never filled, row 1 is the plan start.
    c.Trays.assign(HarvestDays + 1, {});

    // The harvest of the lane's crops, batch by batch.
    const QString lane = CurrentHouseGroup();
    Loader.LoadKltNames(true);
    Loader.LoadMarvoOmgNames(true);
    const int crops = std::clamp(CropCount, 0, MaxBatchEntries);
    for (int ci = 1; ci <= crops; ++ci) {
        const QString idk = CropList[ci].IDK.trimmed();
        // Crops after the seventh are only named; their batches are not read.
        if (ci > HarvestCrops) {
            c.CropsLeftOut << idk;
            continue;
        }
        // The crop's own batches: those of its lane and code.
        const QString key = CropKeyText(CropList[ci].HGrupp, idk);
        for (int b = 1; b <= std::clamp(LaneBatchCount, 0, MaxBatchEntries); ++b) {
            const BatchListType &entry = LaneBatchList[b];
            // Only batches of status 3 or 4 with a positive quantity are counted.
            if (CropKeyText(entry.HGrupp, entry.IDK) != key
                || (entry.Status != 3 && entry.Status != 4) || entry.Antal <= 0)
                continue;
            // A batch without a house group is looked up under the current lane.
            const AreaCrop *crop = Crops.Find(entry.HGrupp.isEmpty() ? lane : entry.HGrupp, idk);
            if (!crop)
                continue;
            const int first = PeriodTextToIndex(entry.TmSUtv0.trimmed());
            const int last = PeriodTextToIndex(entry.TmSUtv9.trimmed());
            std::vector<QString> times;
            for (int j = 1; j <= static_cast<int>(crop->Rows.size()) && j <= MaxRowNumber; ++j)
                times.push_back(BatchRowList[b].Rows[j].TmSTPkt);
            const std::vector<double> share =
                SpreadHarvest(*crop, times, entry.TmSSlut, first, last);
            for (int pos = 0; pos <= last - first; ++pos) {
                // A period at the plan start index PS lands in row 1; earlier periods and those
                // past row 500 are dropped.
                const int r = first + pos - f.PS + 1;
                if (r >= 1 && r <= HarvestDays)
                    c.Trays[static_cast<size_t>(r)][static_cast<size_t>(ci - 1)] +=
                        share[static_cast<size_t>(pos)] * entry.Antal;
            }
        }
    }
    const int inTotal = std::min(crops, HarvestCrops);
    // Sums the first columns crops of one row; rows outside 1..500 give 0.
    const auto rowSum = [&c](int r, int columns) {
        if (r < 1 || r > HarvestDays)
            return 0.0;
        double sum = 0;
        for (int k = 0; k < columns; ++k)
            sum += c.Trays[static_cast<size_t>(r)][static_cast<size_t>(k)];
        return sum;
    };
    double maxDay = 0;
    // The axis looks only at rows 1 to 405, though rows run to 500.
    for (int r = 1; r <= 405; ++r)
        maxDay = std::max(maxDay, rowSum(r, HarvestCrops));
    // A highest day of 123 trays gives Round(12.8) = 13 and an axis of 130.
    c.AxisMax = static_cast<double>(Round((maxDay + 5) / 10)) * 10;

    const QString slut = Batch.TmSSlut.trimmed();
    // An end before the frame's first period gives a title total of 0.
    const double endTotal = endIndex >= f.First ? rowSum(endIndex - f.PS + 1, HarvestCrops) : 0;
    QString dateText;
    // The date is added to the title only when the end is a period.
    if (HarvestDayNumber(slut) != 0)
        dateText = Period::OfPlanText(slut).FirstDay().DateText();
    c.Title = slut + QStringLiteral("   ") + dateText + QStringLiteral("   ") +
              FloatToStrF(endTotal, FloatFormat::General, 6, 0) + QStringLiteral(" brickor");

    // The Easter holidays of the year before, of the plan start's year and
    // of the year after that lie within the plan's screen days.
    const int planDay = HarvestDayNumber(PeriodCodeToText(Gnd.PlanStart));
    const int lastIndex = f.PS + Gnd.ScreenPeriods - 1;
    // An end index outside the axis leaves lastDay 0, so no holiday passes the filter.
    const int lastDay = lastIndex >= 1 && lastIndex <= TimeAxisCount()
                            ? HarvestDayNumber(TimeAxis[static_cast<size_t>(lastIndex)].TmSW)
                            : 0;
    std::vector<int> holidays;
    // A plan start that is no period leaves the holiday list empty.
    if (planDay != 0) {
        const int year = GetDate(planDay).Year;
        for (int y = year - 1; y <= year + 1; ++y)
            for (const int day : EasterHolidays(y))
                if (day >= planDay && day <= lastDay)
                    holidays.push_back(day);
    }

    c.CropsInTotal = inTotal;
    // Each period stands under itself, from the frame's first: row
    // X - PS + 1 holds the harvests of the period with axis index X.
    ChartDays days = MakeChartDays(f);
    // The marks stand at the full axis height on the days they apply to, 0 elsewhere.
    for (const int x : days.Index) {
        const int day = HarvestDayNumber(TimeAxis[static_cast<size_t>(x)].TmSW);
        const int r = x - f.PS + 1;
        c.Holidays.push_back(
            std::find(holidays.begin(), holidays.end(), day) != holidays.end() ? c.AxisMax : 0);
        c.Feasts.push_back(IsFeastDay(day) ? c.AxisMax : 0);
        c.MonthEnds.push_back(IsMonthEndWeekend(day) ? c.AxisMax : 0);
        c.Total.push_back(rowSum(r, inTotal));
        // EndDay holds only the first two crops' sum, and only on the batch's end period.
        c.EndDay.push_back(x == endIndex ? rowSum(r, 2) : 0);
    }
    // The bars stand at the middles of their periods, not at their first days.
    c.X = std::move(days.BarX);
    return c;
}

} // namespace brumeo
