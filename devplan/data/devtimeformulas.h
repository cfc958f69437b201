#pragma once

// The calculations of the development-time planning, without the database:
// the weeks derived from a development-time row, sales weeks,
// plants left after wastage, the normal batch size and the rows and LP
// figures of the development-time matrix. The data modules and the matrix
// run (devdatamodule.h, devtimematrix.h) feed them from the tables.
//
// Days are day numbers of platform/calendar (Julian day numbers).

#include "core/model/laneresults.h"
#include "core/time/periods.h"

#include <QString>

#include <optional>
#include <span>

namespace brumeo {

// ---- Development-time rows ----------------------------------------------

// The weeks and days that follow from harvest week W of the week-numbering
// year Year and the days U (start to harvest), G (in germination) and R
// (before the gutters): start S = W - U/7; a start that is not above 0
// lies in the year before and counts back from that year's last week
// (W + 52 - U/7 or W + 53 - U/7, by the calendar). Setting out S + G/7 and
// planting S + (G + R)/7, each less the weeks N of the start's year when
// above N + 0.5 (it lies in the following year then); nursery R - G and
// gutters U - R days. Unrounded.
struct DevRowWeeks {
    double StartVecka = 0;
    double UtstVecka = 0;
    double TidIBK = 0;
    double PlantVecka = 0;
    double TidIRannor = 0;
};
DevRowWeeks DeriveDevRow(int Year, int HarvestWeek, double U, double G, double R);

// What the grower is told of a development time of U days for the harvest
// week Week of Year whose start falls more than a year before the harvest
// (the row's start week, a week number without a year, then names the year
// before) or before the time axis's first day AxisFirstDay (no batch can be
// made for that week): the start week with its year and why it is told.
// Empty when neither.
QString LongDevelopmentText(int Year, int Week, double U, int AxisFirstDay);

// The day of the year of the Monday of ISO week Week of Year, counted in
// the calendar year the Monday falls in (week 1 may begin in December).
int IsoMondayDayOfYear(int Year, int Week);

// ---- Periods as days ----------------------------------------------------

// A period's days: Period (core/time/period.h).
// The week text "YYYY-WW" of the ISO week holding a day.
QString WeekTextOfDay(int DayNumber);
// The week text of a period's first day (the plan start's week, from which
// development-time rows count).
QString PeriodWeekText(int Code, int PerYear);
// The harvest week of a batch ending in a period: HarvestWeekText
// (core/model/templateschedule.h).
// " 5 feb": the day of the month and the month's short name.
QString DayDateText(int DayNumber);
// "mån-6": the weekday's short name, "-" and the harvest week's number (a
// Sunday counted to the following week, Day::HarvestWeek).
QString DayWeekdayText(int DayNumber);

// ---- Sales weeks --------------------------------------------------------

// The first Sunday on or after Day.
int FirstSundayOnOrAfter(int Day);
// The sales week of Day: Trunc((Day - Sunday + 7) / 7), Sunday being the
// first Sunday of the plan (FirstSundayOnOrAfter of its first day); days
// before that Sunday are week 0. Negative for days a week or more before.
int SalesWeekIndex(int Day, int Sunday);

// ---- Crops --------------------------------------------------------------

// Plants left of 1000 after each work row's wastage in percent:
// 1000 * (100 - s1) / 100 * (100 - s2) / 100 ...; rows with 0 count not.
double AlivePer1000(std::span<const double> Svinn);

// The normal batch size in thousands of plants of a batch that stays Days
// days in the gutters and is harvested over HarvestDays days: n =
// Round(Gutters * HolesPerGutter * 7 / b / Days / 5 * HarvestDays) trays at
// 5 harvest days a week (b = PlantsPerTray rounded), then b * n / 1000.
// Nothing when Days is not above 0 or b is 0.
std::optional<double> NormalBatchPlants(int Gutters, double HolesPerGutter, double PlantsPerTray,
                                        int Days, int HarvestDays = 1);

// The harvest days of the period Code of a plan of PerYear periods, in
// which one lane batch is harvested: a day of a plan of days is one; a week
// has 5; a month its days Monday to Friday (20 to 23).
int HarvestDaysOfPeriod(int Code, int PerYear);
// The period a lane batch's normal quantity is counted for, as the grower
// is told it: empty in a plan of days; "veckan 2026-040 (5 skördedagar)" or
// "månaden 2026-010 (22 skördedagar)" otherwise.
QString HarvestPeriodNote(int Code, int PerYear);

// ---- Development-time matrix ------------------------------------------

// The crop's season values of the matrix: the LP lower bound (trays per
// harvest day), the harvest day number of the fastest development, the
// standard deviation in days (0: no seasonal increase) and the summer
// increase (%).
struct SeasonValues {
    double SimLPLowBound = 0;
    double Snabbast = 0;
    double StdAvik = 0;
    double SommarOkn = 0;
};

// One matrix row from one development-time row: the derived weeks and
// days, the normal density of its harvest day around Snabbast relative to
// the density one day from the mean, the seasonal lower bound
// SimLPLowBound * (1 + SommarOkn / 100 * factor), the trays it keeps in the
// gutters and those spread over 7 days of 5 harvest days.
UtvMatRow MakeUtvMatRow(const QString &TmSTPkt, int SkordeDag, int UtvTid, int TidIGro,
                        int UtvInnanRannor, const SeasonValues &Season);

// The crop's LP figures from its gutter house and the matrix's longest and
// shortest gutter time (both above 0): trays in the house
// Round(Gutters * HolesPerGutter / PlantsPerTray), the lower and upper
// bound of trays per harvest day (the house filled at 5 harvest days a
// week when every batch stays the longest or the shortest time) and the
// seasonal increase (max - min) * 100 / min.
struct LpFigures {
    int BrickorIHus = 0;
    double KalkLPLowBound = 0;
    double KalkLPUpBound = 0;
    int MaxRannTid = 0;
    int MinRannTid = 0;
    double KalkSommOkn = 0;
};
LpFigures MakeLpFigures(int Gutters, double HolesPerGutter, double PlantsPerTray, int MaxRannTid,
                        int MinRannTid);

} // namespace brumeo
