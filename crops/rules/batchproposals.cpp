/*
 * Small helpers for the new-batch dialogs: whether the plan counts days, the weekday filter of
 * line production, which period to propose and how to label it, warnings for starts outside the
 * plan, and two display formats. Each reads the plan header Gnd and holds no state of its own.
 */
#include "crops/rules/batchproposals.h"

#include "core/model/plancaption.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "core/time/periodwords.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"

#include <QStringList>


namespace brumeo {

bool DayPlan()
{
    // Plans of weeks or months stay below 100 periods a year; only day plans reach it.
    return Gnd.PeriodsPerYear >= 100;
}

bool WeekdayChoiceApplies()
{
    return Gnd.Linjeproduktion && DayPlan();
}

bool WeekdayChosen(QStringView Weekdays, QStringView Period)
{
    // Outside line production or outside day plans, every period is accepted.
    if (!WeekdayChoiceApplies())
        return true;
    const Day day = Period::FromText(PeriodKind::Day, Period).AsDay();
    // The period must read as a valid day whose Weekday() number appears in Weekdays. For example,
    // "135" accepts days whose number is 1, 3 or 5.
    return day.IsValid() && Weekdays.trimmed().contains(QString::number(day.Weekday()));
}

bool ProposalFromEnd(int MallTyp)
{
    return MallTyp == 1 || MallTyp == 3 || MallTyp == 4;
}

QString ProposedBatchPeriod(bool NoBatch, bool FromEnd, QStringView TmsStart, QStringView TmsSlut)
{
    // With no batch yet, the plan's first period is proposed; otherwise the axis period after the
    // current batch's end (or start).
    if (NoBatch)
        return PeriodCodeToText(Gnd.PlanStart);
    return NextAxisPeriodText((FromEnd ? TmsSlut : TmsStart).trimmed());
}

QString NewBatchTimeLabel(int MallTyp, int PeriodsPerYear)
{
    // The period typed is the batch's end in the template uses that count
    // from the end (1, 3 and 4, the harvest period of the development-time
    // row), else its start; named as the plan counts its periods.
    if (ProposalFromEnd(MallTyp))
        return PeriodLabel("Slut", "End", PeriodsPerYear);
    return PeriodLabel("Start", "Start", PeriodsPerYear);
}

SeriesLabels SeriesDialogLabels(int MallTyp, int PeriodsPerYear)
{
    // The series steps by the plan's periods: in a plan of months its
    // fields and interval are months.
    const SeriesLabels start{PeriodLabel("Första start", "First start", PeriodsPerYear),
                             PeriodLabel("Sista start", "Last start", PeriodsPerYear),
                             PeriodLabel("", "", PeriodsPerYear, true)};
    if (MallTyp == 2)
        return start;
    return {PeriodLabel("Första slut", "First end", PeriodsPerYear),
            PeriodLabel("Sista slut", "Last end", PeriodsPerYear), start.Unit};
}

QString BatchOutsidePlanText(const QString &TmSStart)
{
    const QString start = TmSStart.trimmed();
    // With no start typed or no plan start in the header, nothing is warned.
    if (start.isEmpty() || Gnd.PlanStart == 0)
        return {};
    const QString first = PeriodCodeToText(Gnd.PlanStart);
    if (start < first)
        return TextInLanguage("Omgången startar %1, före planens första period %2.",
                              "The batch starts in %1, before the plan's first period %2.")
            .arg(start, first);
    const QString last = LastPlanPeriodText();
    // With no last plan period, only the lower bound is checked.
    if (!last.isEmpty() && start > last)
        return TextInLanguage("Omgången startar %1, efter planens sista period %2.",
                              "The batch starts in %1, after the plan's last period %2.")
            .arg(start, last);
    return {};
}

QString SeriesOutsidePlanText(const std::vector<NewBatchStart> &Batches)
{
    // At most 10 batches are named. With 13 outside, 10 lines follow and then "... and 3 more
    // batches."
    constexpr int kNamed = 10;
    QStringList lines;
    int outside = 0;
    for (const NewBatchStart &batch : Batches) {
        const QString text = BatchOutsidePlanText(batch.TmSStart);
        if (text.isEmpty())
            continue;
        if (++outside <= kNamed)
            lines << batch.ID.trimmed() + QStringLiteral(": ") + text;
    }
    if (outside == 0)
        return {};
    if (outside > kNamed)
        lines << CountTexts{"... och %1 omgång till.", "... and %1 more batch.",
                            "... och %1 omgångar till.", "... and %1 more batches."}
                     .Of(outside - kNamed);
    return TextInLanguage("%1 av seriens %2 omgångar startar utanför planen:",
                          "%1 of the series' %2 batches start outside the plan:")
               .arg(outside)
               .arg(Batches.size())
           + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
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
        // Any class other than 2 to 5 shows "0".
        return QStringLiteral("0");
    }
}

QString PlantCountText(double Antal)
{
    // Fixed notation with 3 decimals and a precision of 8.
    return FloatToStrF(Antal, FloatFormat::Fixed, 8, 3);
}

} // namespace brumeo
