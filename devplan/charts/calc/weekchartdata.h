#pragma once

// What the three week charts of line production draw, without windows:
//
// - the prognosis chart: per sales week the sales prognosis and the
//   planned production of one product (Lane().WeeklySalesProg and
//   WeeklySales, which the caller fills first), with the chosen batch's end
//   week picked out;
// - the development-time chart: the development times of a crop's rows
//   from the plan start's week to the last screen day's week;
// - the minimal-use chart: per week 1..53 the computed minimal use of the
//   lane (the development-time matrix's TraysNeeded) against its trays.
//
// Weeks are counted from the reference Sunday: the Sunday on or after the
// plan's first day. Week texts use the ISO week-numbering year.

#include "core/model/laneresults.h"
#include "devplan/charts/calc/lanechartdata.h"

#include <QString>

#include <vector>

namespace brumeo {

class Connection;

// The calendar day a time point of the open plan stands for: the day of a
// plan of days, the first day of a week's or month's period
// (Period::FirstDay); 0 when the text is no period.
int ChartDayOfText(const QString &Text);
// "YYYY-WW": the ISO week-numbering year and week of a time point's day
// (in a plan of days 30 December 2013 gives "2014-01", 1 January 2016
// "2015-53"); empty for a text that is no period.
QString ChartWeekText(const QString &DayText);
// The Sunday on or after the plan's first day (a day number).
int ReferenceSunday();
// Bottom-axis label of week n: the ISO week number of RefSunday + 7n; the
// top-axis label: its ISO year, "-" and week number.
QString WeekAxisLabel(int RefSunday, int n, bool WithYear);
// Left-axis label of the prognosis chart, in thousands: 5000 gives "5";
// a value below 1000 gives an empty label.
QString ThousandsLabel(double Value);

struct WeekChart {
    QString Title;
    double LeftMin = 0, LeftMax = 0;
    int RefSunday = 0;
    std::vector<double> X;
    std::vector<double> Series1, Series2, Series3;
};

// The prognosis chart of product Batch.IDP.
WeekChart MakePrognosisChart(const LaneResults &Lane, const LaneChartBatch &Batch, bool Overview);

// The development-time rows of crop (HGrupp, IDK) from the plan start's
// week to the last screen day's week, in week order.
struct DevTimeChartRow {
    int TidIGro = 0;
    int UtvInnanRannor = 0;
    int UtvTid = 0;
};
std::vector<DevTimeChartRow> FetchDevTimeRows(Connection &Conn, const QString &HGrupp,
                                              const QString &IDK);
// Series1: UtvTid, Series2: TidIGro, Series3: UtvInnanRannor per row.
WeekChart MakeDevTimeChart(const std::vector<DevTimeChartRow> &Rows, const QString &IDK);

// Series1: the trays the lane's houses hold (BrickorIHus), Series2: the
// matrix's minimal use of weeks 1..53.
WeekChart MakeMinimalUseChart(const std::vector<UtvMatRow> &UtvMat, double BrickorIHus,
                              const QString &IDK);

} // namespace brumeo
