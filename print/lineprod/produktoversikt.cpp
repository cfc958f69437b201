/*
 * Prints one product's harvest overview. ProduktOversikt checks the week range, the product's
 * lanes and its plants per box, then ReadHarvest fills per-lane, per-week tables of pots and batch
 * counts, plus each week's total, largest lane batch count and prognosis. LanePagesOf splits the
 * lanes into sets that fit a page, and each set becomes one run of week rows through LanePages,
 * with the prognosis columns only on the first set and the totals beside the last set or on a
 * closing page of their own. Nothing is written before both refusals have passed, so a refused
 * product leaves no document open.
 */
#include "print/lineprod/produktoversikt.h"

#include "core/messages.h"
#include "core/model/quantitytext.h"
#include "core/planfile/globsettings.h"
#include "core/time/periods.h"
#include "platform/db/connection.h"
#include "platform/notify/usernotices.h"
#include "platform/text/numformat.h"
#include "platform/text/rounding.h"
#include "print/core/utskrifter.h"
#include "print/lineprod/dayweeks.h"
#include "print/lineprod/lanepages.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace brumeo {

namespace {

constexpr double kProdFigureWidth = 150;
constexpr double kProdWeekWidth = 110;
constexpr double kProdBatchWidth = 50;
constexpr double kProdLaneWidth = 130;

// Whole number with digit grouping, however large (never an exponent
// form), and two blanks after it.
QString ProdFigure(double value)
{
    return Format(QStringLiteral("%.0n"), {value}) + QStringLiteral("  ");
}

// One week's figures over all lanes; prognosis stays 0 when VeckoProd has no row for the week or
// its SaljProg is null.
struct HarvestWeek {
    std::int64_t prognosis = 0;
    std::int64_t totalPots = 0;
    // The largest batch count of a single lane in the week, not the sum over lanes; AddTotalCells
    // divides the week's boxes by it as harvest days.
    std::int64_t mostBatches = 0;
};

// Tables are indexed [lane][week] with lanes in the order HarvestLanes returns; pots and batches
// always share that shape.
struct ProductHarvest {
    QStringList lanes;
    // Per lane, per week.
    std::vector<std::vector<std::int64_t>> pots;
    std::vector<std::vector<std::int64_t>> batches;
    std::vector<HarvestWeek> weeks;
};

// The lanes are the distinct trimmed HGrupp texts in sorted order, which is their column order.
// ReadHarvest looks up each batch's lane by the same trimmed text, so both queries must trim alike
// or batches are skipped.
QStringList HarvestLanes(Connection &conn, const QString &ProdKod, const CalendarWeeks &weeks)
{
    Statement q = conn.prepare(QStringLiteral(
        "SELECT DISTINCT TRIM(HGrupp) FROM Omg WHERE IDP = ? AND TmSSlut >= ? AND TmSSlut <= ?"
        " ORDER BY 1"));
    q.bind({ProdKod, weeks.FirstPoint, weeks.LastPoint});
    QStringList lanes;
    while (q.step())
        lanes << q.columnText(0);
    return lanes;
}

ProductHarvest ReadHarvest(Connection &conn, const QString &ProdKod, const CalendarWeeks &weeks,
                           QStringList lanes)
{
    ProductHarvest h;
    h.lanes = std::move(lanes);
    const std::size_t weekCount = static_cast<std::size_t>(weeks.Count());
    h.pots.assign(static_cast<std::size_t>(h.lanes.size()), std::vector<std::int64_t>(weekCount));
    // Copying the zeroed pots table gives batches the same lanes-by-weeks shape.
    h.batches = h.pots;
    h.weeks.resize(weekCount);

    Statement q = conn.prepare(QStringLiteral(
        "SELECT TRIM(o.HGrupp), o.TmSSlut, o.Antal, k.KulturTyp FROM Omg o"
        " LEFT JOIN Klt k ON k.IDK = o.IDK AND k.HGrupp IS o.HGrupp"
        " WHERE o.IDP = ? AND o.TmSSlut >= ? AND o.TmSSlut <= ?"
        " ORDER BY o.HGrupp, o.TmSSlut, o.Rnum"));
    q.bind({ProdKod, weeks.FirstPoint, weeks.LastPoint});
    while (q.step()) {
        // A batch whose lane is not in the list, or whose harvest point falls in no week row, is
        // skipped rather than counted.
        const qsizetype lane = h.lanes.indexOf(q.columnText(0));
        const int week = weeks.RowOfPoint(q.columnText(1));
        if (lane < 0 || week < 0)
            continue;
        const std::size_t l = static_cast<std::size_t>(lane);
        const std::size_t w = static_cast<std::size_t>(week);
        // The LEFT JOIN keeps batches that have no matching crop, and their null KulturTyp reads
        // as 0 through toInt. Each batch is rounded before it is added, so a cell is a sum of
        // rounded values.
        h.pots[l][w] += Round(BatchUnits(q.columnDouble(2), q.columnValue(3).toInt()));
        h.batches[l][w] += 1;
    }
    // Example: two lanes with 3000 and 5000 pots and 2 and 4 batches in a week give totalPots 8000
    // and mostBatches 4.
    for (std::size_t w = 0; w < weekCount; ++w)
        for (std::size_t l = 0; l < h.pots.size(); ++l) {
            h.weeks[w].totalPots += h.pots[l][w];
            h.weeks[w].mostBatches = std::max(h.weeks[w].mostBatches, h.batches[l][w]);
        }

    Statement p = conn.prepare(QStringLiteral(
        "SELECT TmSVecka, SaljProg FROM VeckoProd WHERE IDP = ? AND TmSVecka >= ?"
        " AND TmSVecka <= ? ORDER BY TmSVecka"));
    // The caller returns before this when there are no weeks, so Labels has a first and a last
    // entry.
    p.bind({ProdKod, weeks.Labels.first(), weeks.Labels.last()});
    while (p.step()) {
        const QString week = p.columnText(0).trimmed();
        // lower_bound needs Labels in ascending order. A prognosis row lands on the first label
        // not ordered before its trimmed week text, and one that is past the last label is
        // dropped.
        const auto at = std::lower_bound(weeks.Labels.begin(), weeks.Labels.end(), week);
        if (at != weeks.Labels.end())
            h.weeks[static_cast<std::size_t>(at - weeks.Labels.begin())].prognosis =
                p.isNull(1) ? 0 : Round(p.columnDouble(1));
    }
    return h;
}

// The lanes of each page: the first page has firstPlaces places, every
// further page laterPlaces; a page shows its places up to the last lane.
struct LanePage {
    int first = 0;   // 0-based
    int last = 0;    // past the last lane shown
    int nominal = 0; // past its last place
};

// Always returns at least one page, even for zero lanes. Example: 25 lanes with 10 and then 13
// places give {0,10,10}, {10,23,23} and {23,25,36}.
std::vector<LanePage> LanePagesOf(int lanes, int firstPlaces, int laterPlaces)
{
    std::vector<LanePage> pages;
    int first = 0;
    int places = firstPlaces;
    do {
        pages.push_back({first, std::min(first + places, lanes), first + places});
        first += places;
        places = laterPlaces;
    } while (first < lanes);
    return pages;
}

// Blank for no batches, a dot for exactly five, and otherwise the count itself.
QString BatchCellText(std::int64_t most)
{
    if (most == 0)
        return QStringLiteral("  ");
    if (most == 5)
        return QStringLiteral(".");
    return QString::number(most);
}

std::vector<LaneCell> TotalHeadings()
{
    return {{kProdFigureWidth, QStringLiteral("\n\rKrukor"), true, AlignCentred},
            {kProdFigureWidth, QStringLiteral("\n\rLådor"), true, AlignCentred},
            {kProdFigureWidth, QStringLiteral("Lådor\n\r/dag"), true, AlignCentred}};
}

// The fourth, untitled column holds the week's largest batch count from BatchCellText.
std::vector<LaneCell> PrognosisHeadings()
{
    return {{kProdFigureWidth, QStringLiteral("Sälj-\n\rprognos"), true, AlignCentred},
            {kProdFigureWidth, QStringLiteral("\n\rAvvikelse"), true, AlignCentred},
            {kProdWeekWidth, QStringLiteral("\n\rVecka"), true, AlignCentred},
            {kProdBatchWidth, QString(), true, AlignCentred}};
}

void AddPrognosisCells(std::vector<LaneCell> &line, const HarvestWeek &week, const QString &label)
{
    line.push_back({kProdFigureWidth, ProdFigure(double(week.prognosis)), false, AlignRight});
    // The deviation is total pots minus prognosis, so it is negative when the lanes harvest less
    // than the forecast.
    line.push_back({kProdFigureWidth, ProdFigure(double(week.totalPots - week.prognosis)), false,
                    AlignRight});
    // Only the last two characters of the week label are shown.
    line.push_back({kProdWeekWidth, label.right(2), true, AlignCentred});
    line.push_back({kProdBatchWidth, BatchCellText(week.mostBatches), true, AlignCentred});
}

void AddTotalCells(std::vector<LaneCell> &line, const HarvestWeek &week, std::int64_t perBox)
{
    // perBox is above 0 here because ProduktOversikt refuses otherwise. Example: 12000 pots at 8 a
    // box give 1500 boxes, and with mostBatches 3 the per-day cell shows 500.
    const double boxes = double(week.totalPots) / double(perBox);
    line.push_back({kProdFigureWidth, ProdFigure(double(week.totalPots)), false, AlignRight});
    line.push_back({kProdFigureWidth, ProdFigure(boxes), false, AlignRight});
    // A week without batches leaves boxes per day blank instead of dividing by zero.
    line.push_back({kProdFigureWidth,
                    week.mostBatches > 0 ? ProdFigure(boxes / double(week.mostBatches)) : QString(),
                    false, AlignRight});
}

} // namespace

void ProduktOversikt(TUtskrifter &form, const QString &VeckoBeg, const QString &VeckoEnd,
                     const QString &ProdKod, int, bool, int Mode, bool PrSetup, bool Landscape)
{
    const CalendarWeeks weeks = WeeksOfRange(VeckoBeg, VeckoEnd);
    // Both ends are checked before any query, so a bad week text opens no document.
    if (RefuseInvalidDay(weeks.FirstDay) || RefuseInvalidDay(weeks.LastDay))
        return;
    const QString product = ProdKod.trimmed();
    Connection &conn = *form.ADOQuery1.GetConnection();
    QStringList lanes = HarvestLanes(conn, product, weeks);
    if (lanes.isEmpty() || weeks.Count() == 0) {
        Notices().ShowCaptioned(QStringLiteral("Denna produkt odlas ej under vald period."),
                                QString());
        return;
    }
    Statement p = conn.prepare(QStringLiteral(
        "SELECT AntPerLada, ProduktNamn FROM Produkter WHERE ProduktKod = ? ORDER BY ProduktKod"));
    p.bind({product});
    const bool found = p.step();
    // A missing product row or a null AntPerLada gives 0, which is refused below. The name falls
    // back to the product code when it is absent or blank.
    const std::int64_t perBox = found && !p.isNull(0) ? p.columnInt(0) : 0;
    const QString name = found && !p.isNull(1) && !p.columnText(1).trimmed().isEmpty()
                             ? p.columnText(1).trimmed()
                             : product;
    if (perBox <= 0) {
        ShowInfo(0, QStringLiteral("Antal per låda måste anges i produktdata!"));
        return;
    }
    const ProductHarvest h = ReadHarvest(conn, product, weeks, std::move(lanes));
    const int n = static_cast<int>(h.lanes.size());
    // Portrait gives 10 lanes to the first page and 13 to each further one. Example: 6 lanes make
    // one page with nominal 10, and 6 < 7 puts the totals beside them. 8 lanes fail that test, so
    // the totals get a page of their own.
    const std::vector<LanePage> lanePages =
        LanePagesOf(n, Landscape ? 18 : 10, Landscape ? 21 : 13);
    // The totals stand beside the last lanes when four places stay free.
    const bool totalsFit = n < lanePages.back().nominal - 3;

    form.OpenVPEDoc(Mode, Landscape);
    LanePages pages(form,
                    QStringLiteral("Skördeöversikt ") + name + QStringLiteral("    ")
                        + weeks.FirstPoint + QStringLiteral(" - ") + weeks.LastPoint,
                    Landscape ? 27 : 43);
    // Each lane page reprints every week. Only the first page adds the prognosis columns, and only
    // the last adds the totals, and only when they fit.
    for (std::size_t page = 0; page < lanePages.size(); ++page) {
        const LanePage &lp = lanePages[page];
        const bool first = page == 0;
        const bool totals = totalsFit && page + 1 == lanePages.size();
        std::vector<LaneCell> headings = first ? PrognosisHeadings() : std::vector<LaneCell>{};
        for (int l = lp.first; l < lp.last; ++l)
            headings.push_back(
                {kProdLaneWidth, QStringLiteral("\n\r") + h.lanes[l], true, AlignCentred});
        headings.push_back({kProdWeekWidth, QStringLiteral("\n\rVecka"), true, AlignCentred});
        if (totals)
            for (const LaneCell &c : TotalHeadings())
                headings.push_back(c);
        pages.Page(std::move(headings), true);
        for (int w = 0; w < weeks.Count(); ++w) {
            const HarvestWeek &week = h.weeks[static_cast<std::size_t>(w)];
            std::vector<LaneCell> line;
            if (first)
                AddPrognosisCells(line, week, weeks.Labels[w]);
            for (int l = lp.first; l < lp.last; ++l) {
                const std::int64_t pots =
                    h.pots[static_cast<std::size_t>(l)][static_cast<std::size_t>(w)];
                // A lane without pots in the week shows a dot instead of 0.
                line.push_back({kProdLaneWidth,
                                pots > 0 ? ProdFigure(double(pots)) : QStringLiteral(". "), false,
                                AlignRight});
            }
            // The week column is repeated after the lanes, so every page set carries its week
            // labels.
            line.push_back({kProdWeekWidth, weeks.Labels[w].right(2), true, AlignCentred});
            if (totals)
                AddTotalCells(line, week, perBox);
            pages.Line(line);
        }
    }
    // When the totals did not fit beside the last lanes, a final page repeats the prognosis
    // columns together with the totals for every week.
    if (!totalsFit) {
        std::vector<LaneCell> headings = PrognosisHeadings();
        for (const LaneCell &c : TotalHeadings())
            headings.push_back(c);
        pages.Page(std::move(headings), false);
        for (int w = 0; w < weeks.Count(); ++w) {
            const HarvestWeek &week = h.weeks[static_cast<std::size_t>(w)];
            std::vector<LaneCell> line;
            AddPrognosisCells(line, week, weeks.Labels[w]);
            AddTotalCells(line, week, perBox);
            pages.Line(line);
        }
    }
    form.VPEngine1.RefreshDoc();
    form.CloseVPEDoc(Mode, PrSetup);
}

} // namespace brumeo
