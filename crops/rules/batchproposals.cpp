#include "crops/rules/batchproposals.h"

#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"

#include <cmath>

namespace brumeo {

bool DayPlan()
{
    return Gnd.PeriodsPerYear >= 100;
}

bool WeekdayChoiceApplies()
{
    return Gnd.Linjeproduktion && DayPlan();
}

bool WeekdayChosen(QStringView Weekdays, QStringView Period)
{
    if (!WeekdayChoiceApplies())
        return true;
    return Weekdays.trimmed().contains(QString::number(DayTextToWeekday(Period)));
}

bool ProposalFromEnd(int MallTyp)
{
    return MallTyp == 1 || MallTyp == 3 || MallTyp == 4;
}

QString ProposedBatchPeriod(bool NoBatch, bool FromEnd, QStringView TmsStart, QStringView TmsSlut)
{
    if (NoBatch)
        return PeriodCodeToText(Gnd.PlanStart);
    return NextAxisPeriodText((FromEnd ? TmsSlut : TmsStart).trimmed());
}

QString NewBatchTimeLabel(int MallTyp, bool DayPlan)
{
    switch (MallTyp) {
    case 1:
    case 4: // the harvest period of the development-time row
        return DayPlan ? ProgramText("Slutdag", "End day") : ProgramText("Slutvecka", "End week");
    case 2:
        return DayPlan ? ProgramText("Startdag", "Start day")
                       : ProgramText("Startvecka", "Start week");
    case 3:
        return ProgramText("Slutdag", "End day");
    default:
        return ProgramText("Startvecka", "Start week");
    }
}

SeriesLabels SeriesDialogLabels(int MallTyp, int PeriodsPerYear)
{
    const bool start = MallTyp == 2;
    if (PeriodsPerYear >= 100) {
        if (start)
            return {ProgramText("Första startdag", "First start day"),
                    ProgramText("Sista startdag", "Last start day"), ProgramText("Dagar", "Days")};
        return {ProgramText("Första slutdag", "First end day"),
                ProgramText("Sista slutdag", "Last end day"), ProgramText("Dagar", "Days")};
    }
    // The series steps by the plan's periods: in a plan of months its
    // fields and interval are months.
    if (PeriodsPerYear < 20) {
        if (start)
            return {ProgramText("Första startmånad", "First start month"),
                    ProgramText("Sista startmånad", "Last start month"),
                    ProgramText("Månader", "Months")};
        return {ProgramText("Första slutmånad", "First end month"),
                ProgramText("Sista slutmånad", "Last end month"), ProgramText("Månader", "Months")};
    }
    if (start)
        return {ProgramText("Första startvecka", "First start week"),
                ProgramText("Sista startvecka", "Last start week"), ProgramText("Veckor", "Weeks")};
    return {ProgramText("Första slutvecka", "First end week"),
            ProgramText("Sista slutvecka", "Last end week"), ProgramText("Veckor", "Weeks")};
}

QString TimeClassSymbol(std::uint8_t TimeClass)
{
    switch (TimeClass) {
    case 2:
        return QStringLiteral("»");
    case 3:
        return QStringLiteral("<");
    case 4:
        return QStringLiteral(" ");
    case 5:
        return QStringLiteral(">");
    default:
        return QStringLiteral("0");
    }
}

QString PlantCountText(double Antal)
{
    return FloatToStrF(Antal, FloatFormat::Fixed, 8, 3);
}

QString BatchQuantityProblem(double Thousands, const QString &Caption, double PerTray)
{
    if (Thousands >= 0 && Thousands <= kLargestBatchQuantity)
        return {};
    if (PerTray > 0)
        return TextInLanguage("%1 måste vara ett tal från 0 till %2 brickor",
                              "%1 must be a number from 0 to %2 trays")
            .arg(Caption, FloatToStrF(std::floor(kLargestBatchQuantity * 1000 / PerTray),
                                      FloatFormat::Number, 15, 0));
    return TextInLanguage("%1 måste vara ett tal från 0 till %2",
                          "%1 must be a number from 0 to %2")
        .arg(Caption, FloatToStrF(kLargestBatchQuantity, FloatFormat::Number, 15, 3));
}

} // namespace brumeo
