/*
 * Prints three lists with periods as columns: weekly sales forecast, four-period sales forecast
 * and the sowing and planting list. Run first collects the rows in one read pass. For each listed
 * crop or product it makes one ForecastRow per unit with values booked by plan position, keeps the
 * rows with a positive total in the span, and then writes pages. WeekPages and FourWeekPages split
 * the span into page groups, set columns_, wide_, lastPage_, heading_ and rowLimit_, and call
 * PageHead and WriteRow, which read that state. A new page head is written whenever lines_ passes
 * rowLimit_.
 */
#include "print/lists/salesforecast.h"

#include "core/db/maindatamodule.h"
#include "core/model/croptypes.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "core/time/periodwords.h"
#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"
#include "print/core/utskrifter.h"
#include "print/lists/listcells.h"
#include "print/lists/listplan.h"

#include <QStringList>

#include <algorithm>
#include <set>
#include <vector>

namespace brumeo {

namespace {

// WeekSales and FourWeekSales book each batch's sales spread over its periods; Planting books the
// batch count in the period its batch starts.
enum class ColumnKind { WeekSales, FourWeekSales, Planting };

// One crop or product of the list with its values per plan position: its
// name (wide layout), pot type and code (narrow layout), a crop's with its
// lane beside them where lanes share its code.
struct ForecastRow {
    QString name;
    QString pot;
    QString code;
    // Has PlanLength + 1 entries, so Book and ValueAt only accept positions inside that size.
    std::vector<double> table; // positions 1..PlanLength; 0 unused
    // Rows of a crop or product are split so that each holds a single unit.
    QString unit;              // of its figures
};

class PeriodColumnList {
public:
    PeriodColumnList(TUtskrifter &form, ColumnKind kind, const QString &VBeg, const QString &VEnd)
        : form_(form), e_(form.VPEngine1), kind_(kind), VBeg_(VBeg.trimmed()),
          VEnd_(VEnd.trimmed())
    {}

    void Run(int Mode, bool PrSetup)
    {
        const Printout printout = kind_ == ColumnKind::WeekSales       ? Printout::SalesForecastWeek
                                  : kind_ == ColumnKind::FourWeekSales ? Printout::SalesForecast4Weeks
                                                                       : Printout::PlantingList;
        options_ = StartList(form_, printout);
        number_ = HeaderNumberOf(printout);
        // Only the planting list gives day plans (366 periods a year) extra label lines with
        // weekday, week and date.
        dayPlan_ = kind_ == ColumnKind::Planting && Gnd.PeriodsPerYear == 366;
        form_.OpenVPEDoc(Mode, options_.Liggande);
        {
            // The walk reads in one read transaction, not a lock per statement.
            const ReadPass pass(MastData->ADOConn);
            // Rows are collected before the span is checked, so an empty span still reads the
            // plan.
            CollectRows();
        }
        const int beg = PeriodTextToIndex(VBeg_);
        const int end = PeriodTextToIndex(VEnd_);
        // An unknown start period or an end before the start gives only the title page.
        if (beg < 1 || end < beg) {
            // Nothing to list: the title page says which span was asked.
            WriteTitle();
        } else if (kind_ == ColumnKind::FourWeekSales) {
            FourWeekPages(beg, end);
        } else {
            WeekPages(beg, end);
        }
        e_.RefreshDoc();
        form_.CloseVPEDoc(Mode, PrSetup);
        form_.CloseSettings();
    }

private:
    // ---- rows ----

    void CollectRows()
    {
        const int length = std::max(int(Gnd.PlanLength), 0);
        const PlanBatches planBatches;
        if (options_.Kultur) {
            const ListedCropNames cropNames;
            for (const int j : ListedCrops(options_.Alla)) {
                if (!DataModule3->ReadKlt(CropList[j].Rnum))
                    continue;
                const CropListType &crop = CropList[j];
                // For a crop, the wide layout's name and the narrow layout's code both come from
                // ListedCropNames, keyed by lane and code.
                const ForecastRow row{cropNames.Named(crop.HGrupp, crop.IDK, CurrentCrop.Namn),
                                      CurrentCrop.KrukTyp.trimmed(),
                                      cropNames(crop.HGrupp, crop.IDK),
                                      std::vector<double>(length + 1, 0.0), QString()};
                DataModule3->LoadArbRader(CurrentCrop.ID.trimmed());
                // AddBatches can return several rows, one per unit, or none when no batch has a
                // positive count.
                for (ForecastRow &r : AddBatches(row, planBatches.OfCrop(CropList[j]), false))
                    Keep(std::move(r));
            }
        } else {
            for (const int i : ListedProducts(options_.Alla)) {
                const QString code = ProductList[i].ProduktKod.trimmed();
                DataModule3->LoadPri(code);
                const ForecastRow row{PriceRowsProduct.ProduktNamn.trimmed(), QString(), code,
                                      std::vector<double>(length + 1, 0.0), QString()};
                for (ForecastRow &r : AddBatches(row, planBatches.OfProduct(code), true))
                    Keep(std::move(r));
            }
        }
        // Rows of more than one unit on the sheet name theirs.
        std::set<QString> units;
        for (const ForecastRow &r : rows_)
            units.insert(r.unit);
        // Units are named only when the kept rows have more than one distinct unit. An empty unit
        // counts as one of them but is never appended.
        if (units.size() > 1)
            for (ForecastRow &r : rows_)
                if (!r.unit.isEmpty()) {
                    const QString named = QStringLiteral(" (") + r.unit + QLatin1Char(')');
                    r.name += named;
                    r.code += named;
                }
    }

    // The unit of a row's figures: thousands of the unit a batch is planted
    // in ("1000 plantor", "ha"), or the plants, kilograms or pieces
    // delivered.
    QString UnitOf(int KulturTyp) const
    {
        return kind_ == ColumnKind::Planting ? CropTypeUnit(KulturTyp)
                                             : TypeCountUnitText(KulturTyp);
    }

    // The rows of a crop or a product: one per unit its batches count in
    // (a product may be grown as plants and as hectares), so that no cell
    // adds them. A product's row shows the pot type when all its batches
    // share one (ProductPots).
    std::vector<ForecastRow> AddBatches(const ForecastRow &proto, const std::vector<int> &batches,
                                        bool ProductPots)
    {
        std::vector<ForecastRow> rows;
        std::vector<std::set<QString>> pots;
        for (const int i : batches) {
            if (!ReadListBatch(i) || !(CurrentBatch.Antal > 0))
                continue;
            const QString unit = UnitOf(CurrentCrop.KulturTyp);
            // k is the index of the row with this unit, or rows.size() when a new one must be
            // added.
            auto k = std::size_t(std::find_if(rows.begin(), rows.end(),
                                              [&](const ForecastRow &r) { return r.unit == unit; })
                                 - rows.begin());
            if (k == rows.size()) {
                rows.push_back(proto);
                rows.back().unit = unit;
                // pots runs parallel to rows and collects the trimmed pot types of each row's
                // batches.
                pots.emplace_back();
            }
            ForecastRow &row = rows[k];
            pots[k].insert(CurrentCrop.KrukTyp.trimmed());
            if (kind_ == ColumnKind::Planting) {
                // A start period that does not give a slot of 1 or more is dropped by Book.
                Book(row, PeriodTextToIndex(CurrentBatch.TmSStart), CurrentBatch.Antal);
                continue;
            }
            const BatchSales sales = SalesOfCurrentBatch();
            // A batch whose sales.first is below 1 has no sales and adds nothing.
            if (sales.first < 1)
                continue;
            for (int m = sales.first; m <= sales.last; ++m)
                Book(row, m, sales.QuantityAt(m) * CurrentBatch.Antal);
        }
        if (ProductPots)
            for (std::size_t k = 0; k < rows.size(); ++k)
                if (pots[k].size() == 1)
                    rows[k].pot = *pots[k].begin();
        return rows;
    }

    static void Book(ForecastRow &row, int slot, double v)
    {
        if (slot < 1)
            return;
        const int p = PositionOfSlot(slot);
        // Positions outside 1..PlanLength are dropped silently.
        if (p >= 1 && p < int(row.table.size()))
            row.table[std::size_t(p)] += v;
    }

    // A row is listed when its values over the span add up above 0.
    void Keep(ForecastRow &&row)
    {
        double total = 0;
        // If the start period is below 1, the loop never runs, so the total is 0 and the row is
        // dropped.
        for (int m = PeriodTextToIndex(VBeg_); m >= 1 && m <= PeriodTextToIndex(VEnd_); ++m)
            total += ValueAt(row, m);
        if (total > 0)
            rows_.push_back(std::move(row));
    }

    static double ValueAt(const ForecastRow &row, int slot)
    {
        const int p = PositionOfSlot(slot);
        return p >= 1 && p < int(row.table.size()) ? row.table[std::size_t(p)] : 0.0;
    }

    // ---- pages ----

    QString Title() const
    {
        const QString per = options_.Kultur ? QStringLiteral("Kultur") : QStringLiteral("Produkt");
        switch (kind_) {
        case ColumnKind::WeekSales:
            return QStringLiteral("Säljprognos per ") + per;
        case ColumnKind::FourWeekSales:
            return QStringLiteral("Säljprognos per ") + per + QStringLiteral(" - Fyraveckorsschema");
        case ColumnKind::Planting:
            break;
        }
        return QStringLiteral("Sådd och Planteringslista per ") + per;
    }

    void WriteTitle()
    {
        // Only the planting list has a landscape headline; the sales lists use the normal headline
        // even in landscape.
        if (kind_ == ColumnKind::Planting && options_.Liggande)
            form_.HeadlineL(Title(), number_, page_);
        else
            form_.Headline(Title(), number_, page_);
    }

    void WeekPages(int beg, int end)
    {
        bool firstGroup = true;
        for (int start = beg; start <= end;) {
            wide_ = options_.Liggande || firstGroup;
            // N is the number of columns minus one. Portrait pages show 8 columns on the first
            // page and 11 after it, and landscape pages show 13.
            int N = options_.Liggande ? 12 : (wide_ ? 7 : 10);
            // Example: beg 5 and end 20 in portrait give 5..12 first (N 7), then start 13 with N
            // min(10, 7), so 13..20.
            N = std::min(N, end - start);
            columns_.clear();
            for (int m = start; m <= start + N; ++m)
                columns_.push_back({m, m});
            // The weekly list never prints a sum column.
            lastPage_ = false;
            // With fewer than three columns, a short heading is used so it fits above them.
            heading_ = N < 3 ? QStringLiteral("Antal")
                       : kind_ == ColumnKind::Planting
                           ? QStringLiteral("Antal att så eller plantera")
                           : QStringLiteral("Beräknad leveranskapacitet per ")
                                 + PeriodWord(Gnd.PeriodsPerYear, false);
            rowLimit_ = 55;
            PageHead();
            for (const ForecastRow &row : rows_)
                WriteRow(row);
            start += N + 1;
            firstGroup = false;
        }
    }

    void FourWeekPages(int beg, int end)
    {
        wide_ = true;
        rowLimit_ = options_.Liggande ? 30 : 55;
        for (int start = beg; start <= end;) {
            int G = options_.Liggande ? 13 : 7;
            // The last group is cut to the columns needed. Example: start 1 and end 10 give G
            // (10+3)/4 = 3, so columns 1-4, 5-8 and 9-10.
            if (start + 4 * G > end)
                G = (end - start + 1 + 3) / 4;
            // The page whose columns reach end is the last page and gets the sum column.
            lastPage_ = end <= start + 4 * G - 1;
            columns_.clear();
            for (int k = 0; k < G; ++k) {
                const int s = start + 4 * k;
                columns_.push_back({s, std::min(s + 3, end)});
            }
            // With fewer than three columns, a short heading is used so it fits above them.
            heading_ = G < 3 ? QStringLiteral("Produktion")
                             : QStringLiteral("Produktion per 4 ") + PeriodsOf()
                                   + QStringLiteral(" period");
            PageHead();
            for (const ForecastRow &row : rows_)
                WriteRow(row);
            start += 4 * G;
        }
    }

    // "4 veckors period": the columns of the four-period list hold four of
    // the plan's own periods, months in a plan of months, days in one of
    // days; a column of the weekly list one of them.
    static QString PeriodsOf()
    {
        switch (PeriodKindOf(Gnd.PeriodsPerYear)) {
        case PeriodKind::Month:
            return QStringLiteral("månaders");
        case PeriodKind::Day:
            return QStringLiteral("dagars");
        case PeriodKind::Week:
            break;
        }
        return QStringLiteral("veckors");
    }

    double ColumnWidth() const { return kind_ == ColumnKind::FourWeekSales ? 160 : 150; }

    double NameWidth() const
    {
        if (!wide_)
            return 200;
        // The narrow layout (200 wide) shows only the code; the wide layout also has a 130-wide
        // pot column.
        return kind_ == ColumnKind::FourWeekSales && options_.Liggande ? 450 : 550;
    }

    QString ColumnLabel(const std::pair<int, int> &c) const
    {
        // Four-period labels join the first column's short code with a part of the last column's
        // short code.
        if (kind_ == ColumnKind::FourWeekSales)
            return PeriodCodeToShort(TimeAxis[c.first].W) + QStringLiteral("-")
                   + PeriodCodeToShort(TimeAxis[c.second].W).mid(2, 3);
        QString label = QStringLiteral(" ") + TimeAxis[c.first].TmSW;
        if (dayPlan_) {
            const Day day = Period::OfPlanCode(TimeAxis[c.first].W).AsDay();
            label += QStringLiteral("\n ") + day.WeekdayName() + QStringLiteral(" v. ")
                     + QString::number(day.Week().Number()) + QStringLiteral("\n")
                     + day.LongDateText();
        }
        return label;
    }

    void PageHead()
    {
        WriteTitle();
        const double LH = StartListLines(form_);
        // The heading block is the heading line plus the label lines: 1+1 lines, or 1+3 for a day
        // plan.
        const double headH = (dayPlan_ ? 4 : 2) * LH;
        const QString nameHeading = kind_ == ColumnKind::Planting || !wide_
                                        ? QStringLiteral("Kultur")
                                        : QStringLiteral("Växtslag - Namnsort");
        e_.WriteBox(PosLeftMargin, PosPrevBottom, -NameWidth(), headH,
                    QStringLiteral("\n\r") + nameHeading);
        if (wide_)
            e_.WriteBox(PosPrevRight, PosPrevTop, -130, headH, QStringLiteral("\n\rKruka"));
        // X is the right edge of the name or pot box; the heading spans every column from there.
        const double X = e_.nRight();
        const double top = e_.nTop();
        e_.TextAlignment(AlignCentred);
        e_.WriteBox(X, top, -double(columns_.size()) * ColumnWidth(), LH,
                    heading_);
        // The column labels start under the heading box, at Y.
        const double Y = e_.nBottom();
        if (lastPage_)
            e_.WriteBox(PosPrevRight, PosPrevTop, -160, 2 * LH, QStringLiteral("\n\rSumma"));
        const double labelH = (dayPlan_ ? 3 : 1) * LH;
        bool firstLabel = true;
        for (const auto &c : columns_) {
            if (firstLabel)
                e_.WriteBox(X, Y, -ColumnWidth(), labelH, ColumnLabel(c));
            else
                e_.WriteBox(PosPrevRight, PosPrevTop, -ColumnWidth(), labelH, ColumnLabel(c));
            firstLabel = false;
        }
        e_.RefreshDoc();
        // Resets the row count, so each new page starts counting its rows from zero.
        lines_ = 0;
    }

    QString CellText(double v) const
    {
        // Zero, negative and NaN values print a blank, so only real quantities appear.
        if (!(v > 0))
            return QStringLiteral(" ");
        if (kind_ == ColumnKind::Planting)
            return QStringLiteral("\n") + ThreeDecimals(v);
        // Deliveries in whole plants, grouped as the language groups them,
        // large and small alike: a cell in thousands with three decimals
        // beside one in plants ("1,425" beside "475") read as another figure.
        return QStringLiteral("\n") + Whole(v);
    }

    void WriteRow(const ForecastRow &row)
    {
        // Each row counts 3, so a page holds 19 rows at limit 55 and 11 at limit 30 before the
        // next page head.
        if (lines_ > rowLimit_)
            PageHead();
        lines_ += 3;
        e_.RefreshDoc();
        e_.TextAlignment(AlignLeft);
        // Every row is two lines high; the name and pot texts go on the lower line when they fit.
        const double rowH = 2 * form_.LineHeight;
        if (wide_) {
            WriteLowerLineBox(e_, PosLeftMargin, PosPrevBottom, NameWidth(), rowH, row.name);
            WriteLowerLineBox(e_, PosPrevRight, PosPrevTop, 130, rowH, row.pot);
        } else {
            WriteLowerLineBox(e_, PosLeftMargin, PosPrevBottom, NameWidth(), rowH, row.code);
        }
        e_.TextAlignment(AlignRight);
        for (const auto &c : columns_) {
            double v = 0;
            for (int m = c.first; m <= c.second; ++m)
                v += ValueAt(row, m);
            // PosPrevBottom as the height keeps each cell level with the name box's bottom.
            e_.WriteBox(PosPrevRight, PosPrevTop, -ColumnWidth(), PosPrevBottom, CellText(v));
        }
        if (lastPage_) {
            double sum = 0;
            // The sum covers the whole span, not just the columns on this page.
            for (int m = PeriodTextToIndex(VBeg_); m >= 1 && m <= PeriodTextToIndex(VEnd_); ++m)
                sum += ValueAt(row, m);
            e_.WriteBox(PosPrevRight, PosPrevTop, -160, PosPrevBottom, CellText(sum));
        }
        e_.RefreshDoc();
    }

    TUtskrifter &form_;
    TVPEngine &e_;
    ColumnKind kind_;
    QString VBeg_, VEnd_;
    PrintoutOptions options_;
    int number_ = 0;
    bool dayPlan_ = false;
    std::vector<ForecastRow> rows_;

    // The page group being written: its columns as first and last slot.
    std::vector<std::pair<int, int>> columns_;
    bool wide_ = true;
    bool lastPage_ = false;
    QString heading_;
    int rowLimit_ = 55;
    int page_ = 0;
    int lines_ = 0;
};

} // namespace

void MasterGronLista(TUtskrifter &form, const QString &VBeg, const QString &VEnd, int Mode,
                     bool PrSetup)
{
    // The three entry points differ only in the ColumnKind they pass.
    PeriodColumnList(form, ColumnKind::WeekSales, VBeg, VEnd).Run(Mode, PrSetup);
}

void MasterGronLista4(TUtskrifter &form, const QString &VBeg, const QString &VEnd, int Mode,
                      bool PrSetup)
{
    PeriodColumnList(form, ColumnKind::FourWeekSales, VBeg, VEnd).Run(Mode, PrSetup);
}

void PlanteringsLista(TUtskrifter &form, const QString &VBeg, const QString &VEnd, int Mode,
                      bool PrSetup)
{
    PeriodColumnList(form, ColumnKind::Planting, VBeg, VEnd).Run(Mode, PrSetup);
}

} // namespace brumeo
