#include "print/lineprod/saddlistor.h"

#include "devplan/data/croplists.h"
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

constexpr double kSowNameWidth = 260;
constexpr double kSowDayWidth = 200;
constexpr int kSowRowsPerPage = 21;

struct SowingSlot {
    double trays = 0;
    int harvestWeek = 0;         // 0: no harvest day
    // Sowing to harvest, the sowing day not counted: as the lane overviews
    // show them and the development-time table's total time counts them.
    std::optional<int> days;
};

struct SowingCrop {
    QString code;
    QString lane;
    SlotRows<SowingSlot, 7> cells;
};

// Days of the overview: the Sunday before the week, Monday to Saturday and
// the Sunday ending it.
constexpr int kOverviewDays = 8;

struct SownProduct {
    QString code;
    std::array<double, kOverviewDays> trays{};
};

QString SowTraysText(double trays)
{
    return Format(QStringLiteral("%.0n"), {trays});
}

// The grid both lists write: a name column and day columns headed with the
// weekday, the day of the year and the date.
class SowingGrid {
public:
    SowingGrid(TUtskrifter &form, Day firstDay, int dayColumns, bool perProduct)
        : form_(form), pen_(form), firstDay_(firstDay), dayColumns_(dayColumns),
          perProduct_(perProduct)
    {
        pen_.Font(10);
        form_.LineHeight = -pen_.LineHeight();
        // Twice the line height, or what the texts of a cell need.
        rowHeight_ = -2 * form_.LineHeight;
        pen_.Font(10, true);
        rowHeight_ = std::max(rowHeight_, pen_.BoxHeight(QStringLiteral("\n\rKultur")));
        pen_.Font(11, true);
        rowHeight_ = std::max(rowHeight_, pen_.BoxHeight(QStringLiteral("X\n\r ")));
        rowHeight_ = std::max(rowHeight_, 50 + pen_.LineHeight());
        pen_.Font(12, true);
        rowHeight_ = std::max(rowHeight_, 10 + pen_.LineHeight());
        pen_.Font(8);
        rowHeight_ = std::max(rowHeight_, 70 + pen_.LineHeight());
        pen_.Font(7);
        rowHeight_ = std::max(rowHeight_, 40 + pen_.LineHeight());
    }

    double RowHeight() const { return rowHeight_; }

    double Headings()
    {
        pen_.Font(10);
        const double top = pen_.StartHeadings(perProduct_ ? 260 : 200);
        const double left = pen_.LeftMargin();
        pen_.Align(AlignCentred);
        pen_.Font(10, true);
        pen_.Box(left, top, kSowNameWidth, rowHeight_,
                 perProduct_ ? QStringLiteral("\n\rProdukt") : QStringLiteral("\n\rKultur"));
        Day day = firstDay_;
        for (int c = 0; c < dayColumns_; ++c, ++day) {
            const double x = left + kSowNameWidth + c * kSowDayWidth;
            pen_.Font(10, true);
            pen_.Align(AlignCentred);
            pen_.Box(x, top, kSowDayWidth, rowHeight_,
                     day.WeekdayLongName() + QStringLiteral("\n\r"));
            pen_.Font(8);
            pen_.Align(AlignRight);
            pen_.TextLine(x, top + 70, 55, QString::number(day.DayOfYear()));
            pen_.TextLine(x, top + 70, 190, day.DateText());
        }
        return top + rowHeight_;
    }

    // The name cell of a row; its lane below the code in the sowing list.
    void NameCell(double top, const QString &code, const QString &lane, bool bold)
    {
        const double left = pen_.LeftMargin();
        if (perProduct_) {
            pen_.Font(11, bold);
            pen_.Align(AlignLeft);
            pen_.Box(left, top, kSowNameWidth, rowHeight_, code + QStringLiteral("\n\r "));
            return;
        }
        pen_.Font(10, bold);
        pen_.Align(AlignRight);
        pen_.Box(left, top, kSowNameWidth, rowHeight_, code + QStringLiteral("\n\r "));
        pen_.Font(11, bold);
        pen_.Align(AlignCentred);
        pen_.TextLine(left, top + 50, kSowNameWidth, lane);
    }

    // A day cell: framed, with the trays when there are any, and in the
    // sowing list the harvest week at its top and the days to harvest.
    void DayCell(double top, int column, double trays, int harvestWeek, std::optional<int> days)
    {
        const double x = pen_.LeftMargin() + kSowNameWidth + column * kSowDayWidth;
        pen_.Font(7);
        pen_.Box(x, top, kSowDayWidth, rowHeight_);
        if (!(trays > 0))
            return;
        if (!perProduct_ && harvestWeek > 0) {
            pen_.Align(AlignRight);
            pen_.Box(x, top, kSowDayWidth, rowHeight_, QString::number(harvestWeek));
        }
        pen_.Font(12, true);
        pen_.Align(AlignCentred);
        pen_.TextLine(x, top + 10, kSowDayWidth, SowTraysText(trays));
        if (!perProduct_ && days) {
            pen_.Font(7);
            pen_.Align(AlignRight);
            pen_.TextLine(x, top + 40, 190, QString::number(*days));
        }
    }

private:
    TUtskrifter &form_;
    GridPen pen_;
    Day firstDay_;
    int dayColumns_;
    bool perProduct_;
    double rowHeight_ = 0;
};

// The crops sown in the sowing week (whose days run from the first to the
// last day), in code order, each with its two slot rows.
std::vector<SowingCrop> ReadSownCrops(Connection &conn, Day firstDay, Day lastDay,
                                      const QString &Lista, CropsWithoutTraySize &missing)
{
    const bool allLists = Lista == QStringLiteral("alla");
    // A crop without a list stands on the default list.
    const bool defaultList = CropListOf(Lista) == DefaultCropList();
    Statement q = conn.prepare(
        QStringLiteral("SELECT o.IDK, k.HGrupp, o.TmSStart, o.TmSSlut, o.Antal, k.AntPerBratt"
                       " FROM Omg o JOIN Klt k ON k.IDK = o.IDK AND k.HGrupp IS o.HGrupp"
                       " WHERE o.TmSStart >= ? AND o.TmSStart <= ?"
                       " AND (? OR k.Lista = ? OR (? AND IFNULL(TRIM(k.Lista), '') = ''))"
                       " ORDER BY o.IDK, k.HGrupp, o.TmSStart, o.Rnum"));
    const PlanPoints points = PlanPointsOfDays(firstDay, lastDay);
    q.bind({points.First, points.Last, allLists, Lista, defaultList});
    std::vector<SowingCrop> crops;
    while (q.step()) {
        const QString code = q.columnText(0).trimmed();
        const QString lane = q.columnText(1).trimmed();
        if (crops.empty() || crops.back().code != code || crops.back().lane != lane)
            crops.push_back({code, lane, {}});
        const Day start = PlanPointDay(q.columnText(2));
        const Day end = PlanPointDay(q.columnText(3));
        if (!start.IsValid() || start < firstDay || start > lastDay)
            continue;
        const QVariant perTray = q.columnValue(5);
        if (!HasTraySize(perTray))
            missing.Add(code);
        SowingSlot slot;
        slot.trays = BatchTrays(q.columnValue(4), perTray);
        slot.harvestWeek = end.HarvestWeek().Number();
        if (end.IsValid() && end >= start)
            slot.days = end - start;
        crops.back().cells.Place(static_cast<std::size_t>(start.Weekday()), slot);
    }
    return crops;
}

// The overview's column of a sowing day: by its weekday, Sunday first, so
// that the Sunday before the week stands first; the last day (the Sunday
// ending the week) has the last column.
int OverviewColumn(Day Sown, Day LastDay)
{
    return Sown == LastDay ? kOverviewDays - 1 : (Sown.Weekday() + 1) % 7;
}

// The products sown from the first to the last day (the Sunday before the
// week to the Sunday ending it): trays by the day's column.
std::vector<SownProduct> ReadSownProducts(Connection &conn, Day firstDay, Day lastDay,
                                          CropsWithoutTraySize &missing)
{
    Statement q = conn.prepare(QStringLiteral(
        "SELECT IFNULL(o.IDP, ''), o.IDK, o.TmSStart, o.Antal, k.AntPerBratt"
        " FROM Omg o LEFT JOIN Klt k ON k.IDK = o.IDK AND k.HGrupp IS o.HGrupp"
        " WHERE o.TmSStart >= ? AND o.TmSStart <= ?"
        " ORDER BY o.IDP, o.TmSStart, o.Rnum"));
    const PlanPoints points = PlanPointsOfDays(firstDay, lastDay);
    q.bind({points.First, points.Last});
    std::vector<SownProduct> products;
    while (q.step()) {
        const QString code = q.columnText(0).trimmed();
        if (products.empty() || products.back().code != code)
            products.push_back({code, {}});
        const Day start = PlanPointDay(q.columnText(2));
        if (!start.IsValid() || start < firstDay || start > lastDay)
            continue;
        const QVariant perTray = q.columnValue(4);
        if (!HasTraySize(perTray))
            missing.Add(q.columnText(1).trimmed());
        const int column = OverviewColumn(start, lastDay);
        products.back().trays[static_cast<std::size_t>(column)] +=
            BatchTrays(q.columnValue(3), perTray);
    }
    return products;
}

void FinishSowingDocument(TUtskrifter &form, int Mode, bool PrSetup)
{
    form.VPEngine1.RefreshDoc();
    form.CloseVPEDoc(Mode, PrSetup);
}

} // namespace

void SaddListaMarvoKlt(TUtskrifter &form, const QString &VeckoBeg, const QString &Lista, int,
                       bool, int Mode, bool PrSetup)
{
    const QString week = VeckoBeg.left(8);
    const QString list = Lista.left(8);
    const Day firstDay = IsoWeek::FromText(week).Monday();
    if (RefuseInvalidDay(firstDay))
        return;
    const Day lastDay = firstDay + 6;
    CropsWithoutTraySize missing;
    const std::vector<SowingCrop> crops =
        ReadSownCrops(*form.ADOQuery1.GetConnection(), firstDay, lastDay, list, missing);
    missing.Tell();

    form.OpenVPEDoc(Mode, false);
    SowingGrid grid(form, firstDay, 7, false);
    ListPages pages(form,
                    QStringLiteral("Sålista ") + list + QStringLiteral("    vecka ")
                        + QStringLiteral("    ") + week,
                    kSowRowsPerPage, [&grid] { return grid.Headings(); });
    for (const SowingCrop &crop : crops) {
        const auto row = [&](const auto &cells, bool first) {
            const double top = pages.NextRow(grid.RowHeight());
            grid.NameCell(top, crop.code, crop.lane, first);
            for (int d = 0; d < 7; ++d) {
                const SowingSlot &s = cells[static_cast<std::size_t>(d)];
                grid.DayCell(top, d, s.trays, s.harvestWeek, s.days);
            }
        };
        row(crop.cells.first, true);
        if (SlotRows<SowingSlot, 7>::Trays(crop.cells.second) > 0)
            row(crop.cells.second, false);
    }
    if (pages.Pages() == 0)
        pages.NewPage([&grid] { return grid.Headings(); });
    FinishSowingDocument(form, Mode, PrSetup);
}

void SaddListaMarvoProd(TUtskrifter &form, const QString &VeckoBeg, const QString &VeckoEnd, int,
                        bool, int Mode, bool PrSetup)
{
    // The Sunday before the week's Monday to the Sunday ending VeckoEnd's
    // week: the callers' one week gives eight days.
    const QString week = VeckoBeg.left(8);
    const Day monday = IsoWeek::FromText(week).Monday();
    const Day lastDay = IsoWeek::FromText(VeckoEnd.left(8)).Sunday();
    if (RefuseInvalidDay(monday) || RefuseInvalidDay(lastDay))
        return;
    const Day firstDay = monday - 1;
    CropsWithoutTraySize missing;
    const std::vector<SownProduct> products =
        ReadSownProducts(*form.ADOQuery1.GetConnection(), firstDay, lastDay, missing);
    missing.Tell();

    form.OpenVPEDoc(Mode, false);
    SowingGrid grid(form, firstDay, kOverviewDays, true);
    ListPages pages(form, QStringLiteral("Sålista översikt vecka     ") + week, kSowRowsPerPage,
                    [&grid] { return grid.Headings(); });
    for (const SownProduct &product : products) {
        const double top = pages.NextRow(grid.RowHeight());
        grid.NameCell(top, product.code, QString(), true);
        for (int c = 0; c < kOverviewDays; ++c) {
            grid.DayCell(top, c, product.trays[static_cast<std::size_t>(c)], 0, std::nullopt);
            form.VPEngine1.RefreshDoc();
        }
    }
    if (pages.Pages() == 0)
        pages.NewPage([&grid] { return grid.Headings(); });
    FinishSowingDocument(form, Mode, PrSetup);
}

} // namespace brumeo
