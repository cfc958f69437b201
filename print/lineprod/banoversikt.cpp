/*
 * Prints a lane's sowing overview or harvest overview as a grid with one row per week. Each row
 * has a week cell, seven day cells and a sum cell. ReadLaneWeeks reads the lane's batches and
 * places each on its sowing day (or harvest day) in one of two lines per week, adding its plants
 * to that line. LaneGrid sizes a row so that every text offset fits, and draws the headings and
 * the lines. LaneOverview opens the document, pages the weeks, prints a week's second line only
 * when it holds trays, and ensures at least one page. SaddOversikt and SkordeOversikt differ only
 * in byHarvest and ignore their int and bool parameters.
 */
#include "print/lineprod/banoversikt.h"

#include "core/model/quantitytext.h"
#include "platform/db/connection.h"
#include "platform/text/numformat.h"
#include "print/core/utskrifter.h"
#include "print/lineprod/dayweeks.h"
#include "print/lineprod/gridpen.h"
#include "print/lineprod/slotrows.h"
#include "print/lineprod/trays.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace brumeo {

namespace {

constexpr double kLaneWeekWidth = 130;
constexpr double kLaneDayWidth = 200;
constexpr double kLaneSumWidth = 150;
// The number of week lines per page that ListPages allows before it starts a new page.
constexpr int kLaneLinesPerPage = 21;

// One batch in its day cell. In the sowing overview the other day is the
// harvest, in the harvest overview the sowing.
struct LaneSlot {
    double trays = 0;
    QString crop;
    int otherWeek = 0;       // 0: no such day
    // Set only when both days are valid and the harvest does not come before the sowing. For
    // example, a sowing on day 10 and a harvest on day 52 give 42.
    std::optional<int> days; // sowing to harvest, the sowing day not counted
    int otherDay = 0;        // day of the year; 0: no such day
};

struct LaneWeek {
    SlotRows<LaneSlot, 7> cells;
    std::array<double, 2> plants{}; // of the first and second line
};

QString LaneNumberText(double value)
{
    // Prints the value rounded to no decimals, as used for tray, sum and plant figures.
    return Format(QStringLiteral("%.0n"), {value});
}

// The batches of the lane placed on their sowing (or harvest) day.
std::vector<LaneWeek> ReadLaneWeeks(Connection &conn, const CalendarWeeks &weeks,
                                    const QString &Bana, bool byHarvest,
                                    CropsWithoutTraySize &missing)
{
    // There is one row per week of the range, and the week index equals the row index used by
    // LaneOverview.
    std::vector<LaneWeek> rows(static_cast<std::size_t>(weeks.Count()));
    // The LEFT JOIN keeps batches whose crop has no row, so they are still printed, with no tray
    // size. The IS comparison also matches when both house groups are null. The ordering by day,
    // crop and Rnum sets the order in which batches fill a day's two lines.
    Statement q = conn.prepare(
        byHarvest ? QStringLiteral(
                        "SELECT o.IDK, o.TmSStart, o.TmSSlut, o.Antal, k.AntPerBratt, k.KulturTyp"
                        " FROM Omg o LEFT JOIN Klt k ON k.IDK = o.IDK AND k.HGrupp IS o.HGrupp"
                        " WHERE o.HGrupp = ? AND o.TmSSlut >= ? AND o.TmSSlut <= ?"
                        " ORDER BY o.TmSSlut, o.IDK, o.Rnum")
                  : QStringLiteral(
                        "SELECT o.IDK, o.TmSStart, o.TmSSlut, o.Antal, k.AntPerBratt, k.KulturTyp"
                        " FROM Omg o LEFT JOIN Klt k ON k.IDK = o.IDK AND k.HGrupp IS o.HGrupp"
                        " WHERE o.HGrupp = ? AND o.TmSStart >= ? AND o.TmSStart <= ?"
                        " ORDER BY o.TmSStart, o.IDK, o.Rnum"));
    q.bind({Bana, weeks.FirstPoint, weeks.LastPoint});
    while (q.step()) {
        const QString crop = q.columnText(0).trimmed();
        const Day start = PlanPointDay(q.columnText(1));
        const Day end = PlanPointDay(q.columnText(2));
        const Day placed = byHarvest ? end : start;
        const Day other = byHarvest ? start : end;
        // A harvest stands in its harvest week, a sowing in its sowing week:
        // the weeks of the range are of that kind.
        const int row = weeks.RowOfDay(placed);
        // A batch whose placed day falls outside the range's weeks is skipped.
        if (row < 0)
            continue;
        const QVariant perTray = q.columnValue(4);
        // A crop without a usable tray size is remembered for the report, but the batch is still
        // placed with the trays BatchTrays gives.
        if (!HasTraySize(perTray))
            missing.Add(crop);
        LaneSlot slot;
        slot.trays = BatchTrays(q.columnValue(3), perTray);
        slot.crop = crop;
        // The other day's week as the sowing list names it: a sowing's ISO
        // week, a harvest's harvest week.
        slot.otherWeek = (byHarvest ? other.Week() : other.HarvestWeek()).Number();
        slot.otherDay = other.DayOfYear();
        if (start.IsValid() && end.IsValid() && end >= start)
            slot.days = end - start;
        LaneWeek &week = rows[static_cast<std::size_t>(row)];
        // Gives the day's column, 0 to 6, counted from the first day of the batch's week.
        const std::size_t day =
            static_cast<std::size_t>(placed - weeks.FirstDays[std::size_t(row)]);
        // Place returns the line (0 or 1) that took the slot, and the batch's plants are added to
        // that line.
        const int line = week.cells.Place(day, slot);
        week.plants[static_cast<std::size_t>(line)] +=
            BatchUnits(q.columnValue(3).toDouble(), q.columnValue(5).toInt());
    }
    return rows;
}

class LaneGrid {
public:
    LaneGrid(TUtskrifter &form, bool byHarvest, Day firstDay)
        : form_(form), pen_(form), byHarvest_(byHarvest), firstDay_(firstDay)
    {
        pen_.Font(10);
        // The form's line height is stored negated. As a result, -2 * form_.LineHeight is two
        // 10-point lines, the least height a heading row may have.
        form_.LineHeight = -pen_.LineHeight();
        rowHeight_ = std::max(-2 * form_.LineHeight, pen_.BoxHeight(QStringLiteral("\n\rVecka")));
        // Each font is set before its LineHeight is read. Each step raises the row height to fit a
        // text drawn at that offset: the week number at 30, the trays at 40, the sum at 10 or 40,
        // the plants at 60 (harvest only), and the day line at 85 plus 2.
        pen_.Font(14, true);
        rowHeight_ = std::max(rowHeight_, 30 + pen_.LineHeight());
        pen_.Font(12, true);
        rowHeight_ = std::max(rowHeight_, 40 + pen_.LineHeight());
        pen_.Font(11, true);
        rowHeight_ = std::max(rowHeight_, (byHarvest ? 10 : 40) + pen_.LineHeight());
        pen_.Font(9, true);
        if (byHarvest)
            rowHeight_ = std::max(rowHeight_, 60 + pen_.LineHeight());
        pen_.Font(7);
        rowHeight_ = std::max(rowHeight_, 85 + pen_.LineHeight() + 2);
    }

    double RowHeight() const { return rowHeight_; }

    double Headings()
    {
        pen_.Font(10);
        // Returns the bottom of the heading row, which is where the first week line starts.
        const double top = pen_.StartHeadings(200);
        pen_.Align(AlignCentred);
        double x = pen_.LeftMargin();
        const auto heading = [&](double width, const QString &word) {
            pen_.Box(x, top, width, rowHeight_, QStringLiteral("\n\r") + word);
            x += width;
        };
        heading(kLaneWeekWidth, QStringLiteral("Vecka"));
        // Harvest weeks run from Sunday, sowing weeks from Monday.
        for (int d = 0; d < 7; ++d)
            heading(kLaneDayWidth, (firstDay_ + d).WeekdayLongName());
        heading(kLaneSumWidth, QStringLiteral("Summa"));
        form_.VPEngine1.RefreshDoc();
        return top + rowHeight_;
    }

    // One line of a week: its number, its seven day cells (the calendar
    // days always, the batches where there are any) and its sum.
    void Line(double top, const QString &label, Day firstDay, const std::array<LaneSlot, 7> &cells,
              double plants, bool first)
    {
        const double left = pen_.LeftMargin();
        pen_.Font(14, first);
        pen_.Box(left, top, kLaneWeekWidth, rowHeight_);
        pen_.Align(AlignCentred);
        // Only the last two characters of the label are printed, as a number. For example, a label
        // ending in "07" prints 7.
        pen_.TextLine(left, top + 30, kLaneWeekWidth, QString::number(label.right(2).toInt()));
        double sum = 0;
        for (std::size_t d = 0; d < 7; ++d) {
            DayCell(left + kLaneWeekWidth + d * kLaneDayWidth, top, cells[d],
                    firstDay + static_cast<int>(d));
            sum += cells[d].trays;
        }
        const double x = left + kLaneWeekWidth + 7 * kLaneDayWidth;
        pen_.Font(7);
        pen_.Box(x, top, kLaneSumWidth, rowHeight_);
        // When no cell has trays, the sum box is left empty. The !(sum > 0) test also leaves it
        // empty for a NaN sum.
        if (!(sum > 0))
            return;
        pen_.Align(AlignCentred);
        pen_.Font(11, true);
        pen_.TextLine(x, top + (byHarvest_ ? 10 : 40), kLaneSumWidth, LaneNumberText(sum));
        // Only the harvest overview adds the plants of the line, below the tray sum.
        if (byHarvest_) {
            pen_.Font(9, true);
            pen_.TextLine(x, top + 60, kLaneSumWidth, LaneNumberText(plants));
        }
    }

private:
    void DayCell(double x, double top, const LaneSlot &slot, Day day)
    {
        pen_.Font(7);
        pen_.Box(x, top, kLaneDayWidth, rowHeight_);
        if (slot.trays > 0) {
            // The week at the top right, the crop beside it in the room
            // the week leaves.
            const QString week = slot.otherWeek > 0 ? QString::number(slot.otherWeek) : QString();
            pen_.Align(AlignRight);
            pen_.Box(x, top, kLaneDayWidth, rowHeight_, week);
            // The crop's width is what the day cell leaves after the insets and the right-aligned
            // week with two spaces, so the two do not overlap.
            const double room = kLaneDayWidth - 2 * BoxInsetX - pen_.TextWidth(week + QStringLiteral("  "));
            pen_.Align(AlignLeft);
            pen_.TextLine(x + BoxInsetX, top + BoxInsetY, room, slot.crop);
            pen_.Font(12, true);
            pen_.Align(AlignCentred);
            pen_.TextLine(x, top + 40, kLaneDayWidth, LaneNumberText(slot.trays));
            pen_.Font(7);
            pen_.Align(AlignLeft);
            pen_.TextLine(x + 12, top + 40, 190,
                          slot.days ? QString::number(*slot.days) : QString());
            pen_.Align(AlignRight);
            pen_.TextLine(x, top + 40, 190,
                          slot.otherDay > 0 ? QString::number(slot.otherDay) : QString());
        }
        // The day of the year and the date are drawn for every cell, including an empty one.
        pen_.Font(7);
        pen_.Align(AlignRight);
        pen_.TextLine(x, top + 85, 45, QString::number(day.DayOfYear()));
        pen_.TextLine(x, top + 85, 190, day.DateText());
    }

    TUtskrifter &form_;
    GridPen pen_;
    bool byHarvest_;
    Day firstDay_; // of the range's first week
    double rowHeight_ = 0;
};

void LaneOverview(TUtskrifter &form, const QString &VeckoBeg, const QString &VeckoEnd,
                  const QString &Bana, bool byHarvest, int Mode, bool PrSetup)
{
    const CalendarWeeks weeks =
        WeeksOfRange(VeckoBeg, VeckoEnd, byHarvest ? WeekStart::Sunday : WeekStart::Monday);
    // The overview stops before reading or opening anything if the first or last day of the range
    // is invalid.
    if (RefuseInvalidDay(weeks.FirstDay) || RefuseInvalidDay(weeks.LastDay))
        return;
    const QString lane = Bana.trimmed();
    CropsWithoutTraySize missing;
    const std::vector<LaneWeek> rows =
        ReadLaneWeeks(*form.ADOQuery1.GetConnection(), weeks, lane, byHarvest, missing);
    // Crops without a tray size are reported before the document opens.
    missing.Tell();

    form.OpenVPEDoc(Mode, false);
    LaneGrid grid(form, byHarvest, weeks.FirstDay);
    const QString title =
        (byHarvest ? QStringLiteral("Skördeöversikt bana ") : QStringLiteral("Såddöversikt bana "))
        + lane + QStringLiteral("    ") + weeks.FirstPoint + QStringLiteral(" - ")
        + weeks.LastPoint;
    ListPages pages(form, title, kLaneLinesPerPage, [&grid] { return grid.Headings(); });
    for (int w = 0; w < weeks.Count(); ++w) {
        const LaneWeek &week = rows[static_cast<std::size_t>(w)];
        const QString &label = weeks.Labels[w];
        const Day firstDay = weeks.FirstDays[static_cast<std::size_t>(w)];
        // The first line of a week is always printed, in bold. In the sowing overview the document
        // is refreshed after each line, and in the harvest overview only at the end.
        grid.Line(pages.NextRow(grid.RowHeight()), label, firstDay, week.cells.first,
                  week.plants[0], true);
        if (!byHarvest)
            form.VPEngine1.RefreshDoc();
        // The second line is printed only when its cells hold trays.
        if (SlotRows<LaneSlot, 7>::Trays(week.cells.second) > 0) {
            grid.Line(pages.NextRow(grid.RowHeight()), label, firstDay, week.cells.second,
                      week.plants[1], false);
            if (!byHarvest)
                form.VPEngine1.RefreshDoc();
        }
    }
    // A range that printed no line still gets one page with headings.
    if (pages.Pages() == 0)
        pages.NewPage([&grid] { return grid.Headings(); });
    form.VPEngine1.RefreshDoc();
    form.CloseVPEDoc(Mode, PrSetup);
}

} // namespace

void SaddOversikt(TUtskrifter &form, const QString &VeckoBeg, const QString &VeckoEnd,
                  const QString &Bana, int, bool, int Mode, bool PrSetup)
{
    LaneOverview(form, VeckoBeg, VeckoEnd, Bana, false, Mode, PrSetup);
}

void SkordeOversikt(TUtskrifter &form, const QString &VeckoBeg, const QString &VeckoEnd,
                    const QString &Bana, int, bool, int Mode, bool PrSetup)
{
    LaneOverview(form, VeckoBeg, VeckoEnd, Bana, true, Mode, PrSetup);
}

} // namespace brumeo
