/*
 * Prints lane utilisation as a grid with weeks down the side and lanes across the top. It first
 * reads the plan's lanes and fills a flat lane-by-week grid with the product of each batch
 * harvested in the range. Batches on lanes the list lacks are reported before the document opens.
 * The grid is then written through LanePages in groups of up to 13 lanes, each group with its own
 * headings over every week. The page of overfull lanes comes last.
 */
#include "print/lineprod/odlingsoversikt.h"

#include "area/calc/ytcalc.h"
#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/time/periods.h"
#include "platform/db/connection.h"
#include "print/core/utskrifter.h"
#include "print/lineprod/dayweeks.h"
#include "print/lineprod/lanepages.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace brumeo {

namespace {

// Lanes per column group and lines per page, handed to LanePages; the widths are in the engine's
// page units.
constexpr int kUseLanesPerPage = 13;
constexpr int kUseLinesPerPage = 43;
constexpr double kUseWeekWidth = 110;
constexpr double kUseLaneWidth = 130;

// Returns the trimmed lane IDs in ID order, leaving out any whose trimmed ID is "0". This order
// becomes the column order of the grid.
QStringList PlanLanes(Connection &conn)
{
    Statement q = conn.prepare(
        QStringLiteral("SELECT ID FROM HusGrupp WHERE TRIM(ID) <> '0' ORDER BY ID"));
    QStringList lanes;
    while (q.step())
        lanes << q.columnText(0).trimmed();
    return lanes;
}

// The lanes that need more gutters (nursery trays) than their houses have
// within the printed weeks, as the lane calculation of every batch of the
// plan finds them: each lane, then each stretch of periods with how many
// too many, on a page after the weeks.
void OverfullLanePage(LanePages &Pages, const CalendarWeeks &Weeks)
{
    const int first = PeriodTextToIndex(Weeks.FirstPoint);
    const int last = PeriodTextToIndex(Weeks.LastPoint);
    // A zero index for either end of the range, or no MastData to calculate from, leaves the page
    // out.
    if (first == 0 || last == 0 || !MastData)
        return;
    // Within narrows the plan-wide check to the printed periods.
    const OverfullPeriods lanes = CheckPlanLanes(MastData->Calc()).Lanes.Within(first, last);
    if (lanes.IsEmpty())
        return;
    // Spans the week column plus a full group of lanes: 110 + 13 * 130 = 1800.
    const double width = kUseWeekWidth + kUseLanesPerPage * kUseLaneWidth;
    Pages.Page({{width,
                 ProgramText("Banor som behöver fler rännor eller brickplatser än husen har",
                             "Lanes that need more gutters or tray places than their houses "
                             "have"),
                 false, AlignLeft}},
               false);
    for (const OverfullPeriods::SubjectStretches &lane : lanes.Stretches()) {
        Pages.Line({{width, lane.Subject.trimmed(), false, AlignLeft}});
        // Each stretch goes on its own line, indented past the week column.
        for (const OverfullPeriods::Stretch &st : lane.Stretches)
            Pages.Line({{kUseWeekWidth, QString(), false, AlignLeft},
                        {width - kUseWeekWidth,
                         st.Text() + QStringLiteral(": ") + TYtCalcSnabb::TooManyText(st.Most),
                         false, AlignLeft}});
    }
}

} // namespace

void OdlingsOversikt(TUtskrifter &form, const QString &VeckoBeg, const QString &VeckoEnd, int,
                     bool, int Mode, bool PrSetup)
{
    const CalendarWeeks weeks = WeeksOfRange(VeckoBeg, VeckoEnd);
    if (RefuseInvalidDay(weeks.FirstDay) || RefuseInvalidDay(weeks.LastDay))
        return;
    Connection &conn = *form.ADOQuery1.GetConnection();
    const QStringList lanes = PlanLanes(conn);
    if (lanes.isEmpty()) {
        ShowInfoText(ProgramText("Planen har inga banor.", "The plan has no lanes."));
        return;
    }
    // Maps a trimmed lane ID to its column, so each batch finds its column in one lookup.
    QHash<QString, int> laneColumn;
    for (int l = 0; l < lanes.size(); ++l)
        laneColumn.insert(lanes[l], l);

    // Product per lane and week; a later harvest of the week replaces an
    // earlier one.
    std::vector<QString> cells(static_cast<std::size_t>(lanes.size()) *
                               static_cast<std::size_t>(weeks.Count()));
    QStringList unlisted;
    // The query sorts by lane, then time point, then Rnum, so the rows of a week arrive in time
    // order and the last one written stays in the cell.
    Statement q = conn.prepare(QStringLiteral(
        "SELECT HGrupp, IDP, TmSSlut, Antal FROM Omg WHERE TmSSlut >= ? AND TmSSlut <= ?"
        " ORDER BY HGrupp, TmSSlut, Rnum"));
    q.bind({weeks.FirstPoint, weeks.LastPoint});
    while (q.step()) {
        const QString lane = q.columnText(0).trimmed();
        const auto column = laneColumn.constFind(lane);
        // Batches on lane "0" also land here, because PlanLanes leaves that lane out. Each missing
        // lane is named only once.
        if (column == laneColumn.constEnd()) {
            if (!unlisted.contains(lane))
                unlisted << lane;
            continue;
        }
        const int week = weeks.RowOfPoint(q.columnText(2));
        // A batch outside the printed weeks is skipped, and so is one whose quantity is not above
        // zero (NaN included). Empty batches therefore never overwrite a product.
        if (week < 0 || !(q.columnDouble(3) > 0))
            continue;
        // Index is lane * weeks + week. With 20 weeks, lane 2 in week 3 is cell 2 * 20 + 3 = 43.
        cells[static_cast<std::size_t>(*column) * static_cast<std::size_t>(weeks.Count())
              + static_cast<std::size_t>(week)] = q.columnText(1).trimmed();
    }
    if (!unlisted.isEmpty())
        ShowInfoText(ProgramText("Omgångar på banor som inte finns i banlistan är utelämnade: ",
                                 "Batches on lanes the lane list does not hold are left out: ")
                     + unlisted.join(QStringLiteral(", ")));

    // The document opens only after both messages, so neither message interrupts a half-built
    // document.
    form.OpenVPEDoc(Mode, false);
    LanePages pages(form,
                    QStringLiteral("Banutnyttjande    ") + weeks.FirstPoint + QStringLiteral(" - ")
                        + weeks.LastPoint,
                    kUseLinesPerPage);
    // With 30 lanes the groups are 0–12, 13–25 and 26–29; the last group is cut short by last.
    for (int first = 0; first < lanes.size(); first += kUseLanesPerPage) {
        const int last = std::min<int>(first + kUseLanesPerPage, static_cast<int>(lanes.size()));
        std::vector<LaneCell> headings{
            {kUseWeekWidth, QStringLiteral("\n\rVecka"), true, AlignCentred}};
        for (int l = first; l < last; ++l)
            headings.push_back({kUseLaneWidth, QStringLiteral("bana\n\r") + lanes[l], true,
                                AlignCentred});
        pages.Page(std::move(headings), false);
        for (int w = 0; w < weeks.Count(); ++w) {
            std::vector<LaneCell> line{
                {kUseWeekWidth, weeks.Labels[w].right(2), true, AlignCentred}};
            for (int l = first; l < last; ++l) {
                const QString &product =
                    cells[static_cast<std::size_t>(l) * static_cast<std::size_t>(weeks.Count())
                          + static_cast<std::size_t>(w)];
                // ". " marks a lane that has no harvest with plants that week.
                line.push_back({kUseLaneWidth, product.isEmpty() ? QStringLiteral(". ") : product,
                                false, AlignCentred});
            }
            pages.Line(line);
        }
    }
    // Comes after every lane group, so it always follows the last week.
    OverfullLanePage(pages, weeks);
    form.VPEngine1.RefreshDoc();
    form.CloseVPEDoc(Mode, PrSetup);
}

} // namespace brumeo
