/*
 * Keeps the time-axis table contiguous through dataset event handlers on Mast.TbTid. The global
 * TimeAxisRules carries the insert place and period code from TidBeforeInsert to TidAfterInsert,
 * and the end-delete flag from TidBeforeDelete to TidAfterDelete, so each pair must run in that
 * order. A filled new row raises the plan header's axis count by one and each delete lowers it by
 * one. PreviousAxisPeriod steps a packed period code back by one period for inserts before the
 * first row.
 */
#include "core/rules/timeaxisrules.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/climatefiles.h"
#include "core/time/periods.h"
#include "platform/calendar/calendar.h"
#include "platform/db/silentabort.h"
#include "platform/notify/usernotices.h"
#include "platform/text/language.h"

namespace brumeo {

TimeAxisRuleState TimeAxisRules;

namespace {

using Place = TimeAxisRuleState::Place;

void ShowRowCount(TMastData &Mast, const Dataset &Tid)
{
    emit Mast.TimeAxisRowsChanged(Tid.RecordCount());
}

// The plan header's axis count, which inserts and deletes keep equal to the table's row count.
std::uint16_t &AxisCount()
{
    return Gnd.GN[kGNTimeAxis].N;
}

void TidBeforeInsert(Dataset &Tid)
{
    TimeAxisRuleState &s = TimeAxisRules;
    // While a new plan builds its axis, only the place is set; AxisRowCode is whatever the builder
    // put there.
    if (s.NewAxisMode) {
        s.InsertPlace = Tid.IsEmpty() ? Place::Empty : Place::End;
        return;
    }
    if (AxisCount() >= MaxAxisPeriods) {
        ShowWarning(TextInLanguage("Max antal tidsperioder är begränsat till %1",
                                   "The number of periods is limited to %1")
                        .arg(MaxAxisPeriods));
        throw SilentAbort{};
    }
    if (Tid.IsEmpty()) {
        // The first row of an empty table is made from the axis start of the global settings.
        s.AxisRowCode = PeriodTextToCode(GlobSettings.AxisStart.str().trimmed());
        s.InsertPlace = Place::Empty;
        return;
    }
    if (Tid.IsAppending())
        Tid.Last(); // the new row follows the last period
    s.AxisRowCode = Tid.FieldByName(QStringLiteral("W")).AsInteger();
    // A cursor after the end or an appended row goes after the last period; a cursor on the first
    // row goes before it. Any other position is refused without a message.
    if (Tid.IsAppending() || Tid.Eof())
        s.InsertPlace = Place::End;
    else if (Tid.Bof() || Tid.RecNo() == 1)
        s.InsertPlace = Place::Start;
    else
        throw SilentAbort{}; // only at the two ends of the axis
    // When no earlier period can be made, the axis cannot grow backwards.
    if (s.InsertPlace == Place::Start
        && PreviousAxisPeriod(s.AxisRowCode, Gnd.PeriodsPerYear) == 0) {
        ShowWarning(TextInLanguage("Tidsaxeln kan inte förlängas bakåt i denna plan.",
                                   "The time axis cannot be extended backwards in this plan."));
        throw SilentAbort{};
    }
}

void TidAfterInsert(Dataset &Tid)
{
    const TimeAxisRuleState &s = TimeAxisRules;
    bool filled = false;
    switch (s.InsertPlace) {
    case Place::Empty:
        // Only the End case passes 2. The Start case first steps back one period and fills from
        // that code.
        filled = FillTidRowTemplate(s.AxisRowCode, 1);
        break;
    case Place::End:
        filled = FillTidRowTemplate(s.AxisRowCode, 2);
        break;
    case Place::Start: {
        const std::int32_t before = PreviousAxisPeriod(s.AxisRowCode, Gnd.PeriodsPerYear);
        filled = before != 0 && FillTidRowTemplate(before, 1);
        break;
    }
    }
    // When FillTidRowTemplate finds no row, the new row is cancelled and the axis count is not
    // raised.
    if (!filled) {
        // No period can be made for this plan: nothing is added.
        Tid.Cancel();
        throw SilentAbort{};
    }
    const TimeAxisType &t = TidRowTemplate;
    auto set = [&Tid](const char *name, const QVariant &value) {
        Tid.FieldByName(QString::fromLatin1(name)).SetValue(value);
    };
    set("W", t.W);
    set("TmSW", PeriodCodeToText(t.W));
    set("M", t.M);
    set("TmSM", PeriodCodeToText(t.M));
    set("YtterTemp", static_cast<double>(t.YtterTemp));
    set("MedelMax", static_cast<double>(t.MedelMax));
    set("MedelMin", static_cast<double>(t.MedelMin));
    set("SolkWh", static_cast<double>(t.SolkWh));
    set("PerLgd", static_cast<int>(t.PerLgd));
    // Working times and accumulators of a new row all start at 0.
    for (const char *zero : {"EgetArbete", "FastArbete", "Arbete", "ArbKost", "Bransle",
                             "TomBransle", "TomCO2", "SlaskYta"})
        set(zero, 0.0);
    // The count rises only for a row that was filled.
    ++AxisCount();
}

// Working time per week is a number of hours: a cell emptied in the grid
// means none, as an empty value in the range dialog does, and is stored as
// 0 (every reader of the time axis takes the hours as a number).
void TidBeforePost(Dataset &Tid)
{
    for (const char *hours : {"EgetArbete", "FastArbete"}) {
        Field &field = Tid.FieldByName(QString::fromLatin1(hours));
        if (field.IsNull())
            field.SetValue(0.0);
    }
}

void TidBeforeDelete(Dataset &Tid)
{
    // In a one-row table row 1 is also the last, so it is taken as a delete at the end.
    const int row = Tid.RecNo();
    if (row == Tid.RecordCount()) {
        TimeAxisRules.AxisDeleteAtEnd = true;
        return;
    }
    TimeAxisRules.AxisDeleteAtEnd = false;
    // Deleting the first row is allowed and clears the end flag.
    if (row == 1)
        return;
    Notices().ShowCaptioned(
        QStringLiteral("Radering endast tillåten i början och slutet av Tidsaxeln"),
        QStringLiteral("Otillåten åtgärd"));
    throw SilentAbort{};
}

void TidAfterDelete(TMastData &Mast, Dataset &Tid)
{
    ShowRowCount(Mast, Tid);
    // After a delete at the end, the cursor goes to the new last row.
    if (TimeAxisRules.AxisDeleteAtEnd)
        Tid.Last();
    // The count does not go below 0.
    if (AxisCount() > 0)
        --AxisCount();
}

} // namespace

std::int32_t PreviousAxisPeriod(std::int32_t Code, int PeriodsPerYear)
{
    // A code packs the year in the high 16 bits and the period number in the low 16 bits.
    const int year = Code >> 16;
    const int period = Code & 0xFFFF;
    // Inside a year it steps back one number: period 5 of a year gives period 4 of the same year.
    if (period > 1)
        return (year << 16) + period - 1;
    int last = 0;
    switch (PeriodsPerYear) {
    case 12:
        last = 12;
        break;
    case 53:
        // For week plans the previous year's last period is its ISO week count, 52 or 53.
        last = IsoWeeksInYear(year - 1);
        break;
    case 366:
        // For day plans it is 366 or 365, as ClimateLeapYear judges the previous year.
        last = ClimateLeapYear(year - 1) ? 366 : 365;
        break;
    default:
        // Any other PeriodsPerYear gives 0, and a Start insert reads that as no earlier period.
        return 0;
    }
    return ((year - 1) << 16) + last;
}

void AttachTimeAxisRules(TMastData &Mast)
{
    Dataset &tid = Mast.TbTid;
    tid.BeforeInsert = TidBeforeInsert;
    tid.AfterInsert = TidAfterInsert;
    tid.BeforePost = TidBeforePost;
    // The row count is announced after each post and each delete; Mast is captured by reference
    // and must outlive TbTid.
    tid.AfterPost = [&Mast](Dataset &ds) { ShowRowCount(Mast, ds); };
    tid.BeforeDelete = TidBeforeDelete;
    tid.AfterDelete = [&Mast](Dataset &ds) { TidAfterDelete(Mast, ds); };
}

} // namespace brumeo
