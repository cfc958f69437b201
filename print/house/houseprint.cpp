/*
 * Prints a chosen house's use over a plan window. The batch sheet and the product sheet show each
 * batch's area per period in landscape blocks of at most 14 periods, batch by batch or grouped by
 * product. A batch sheet without batch rows is instead a portrait table of the house's free area
 * beside the area its batches use in other houses. HouseSheet::Run first builds per-house batch
 * lists with the area planning set aside, then picks the layout. In the block layout the batch
 * rows add to sums_, so the closing row can give the chosen house's free area, and OtherHouses
 * rebuilds sums_ for each other house. lines_ counts rows per page and triggers the repeated
 * headings.
 */
#include "print/house/houseprint.h"

#include "core/model/cropnames.h"
#include "core/model/planmodel.h"
#include "core/model/quantitytext.h"
#include "core/planfile/planheader.h"
#include "core/messages.h"
#include "core/time/periodlabels.h"
#include "core/time/periods.h"
#include "core/time/periodwords.h"
#include "core/time/timeaxis.h"
#include "platform/notify/usernotices.h"
#include "print/core/utskrifter.h"
#include "print/lists/groupbarsheet.h"
#include "print/lists/listplan.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace brumeo {

namespace {

// The page header of every house printout carries this number.
constexpr int kHousePrintoutNr = 10;
// Landscape columns: 390 + 170 + 14 x 140 + 180 = 2700 within the 2790 of
// the page, so that a full last block keeps its final-number column. The
// quantity and the final number carry their units ("12 500 st",
// "0,500 ha", "9 500 kg"): a house holds batches of every crop type.
constexpr double kHouseNameW = 390;
constexpr double kHouseQtyW = 170;
constexpr double kHousePeriodW = 140;
constexpr double kHouseFinalW = 180;
// Label rows, such as area rows and product labels without a quantity, span the name and quantity
// columns: 390 + 170 = 560.
constexpr double kHouseLabelW = kHouseNameW + kHouseQtyW;
// BlockHeader resets the count, and past 30 rows a new heading follows. After the chosen house's
// rows, more than 25 lines starts a fresh heading before the other houses.
constexpr int kHouseRowsPerPage = 30;
constexpr int kHouseRowsBeforeOthers = 25;
// Portrait free-area table: the period column and as many house columns
// as fit 1870.
constexpr double kFreeDayW = 250;
constexpr double kFreeHouseW = 200;
// 250 + 8 × 200 = 1850 fits the 1870, so a section holds the chosen house and up to seven others.
constexpr int kFreeColumnsPerPage = 8;
constexpr int kFreeRowsPerPage = 47;

QString HouseText(double v)
{
    // Values of 0.001 or less, negatives included, print as a blank.
    return v > 0.001 ? Whole(v) : QStringLiteral(" ");
}

QString HouseLabel(int h)
{
    return Houses[h].ID.trimmed();
}

class HouseSheet {
public:
    HouseSheet(TUtskrifter &form, CalcState &State, const HousePrintoutCall &Call, bool Products)
        : form_(form), e_(form.VPEngine1), state_(State), c_(Call), products_(Products),
          lists_(std::make_unique<HouseUseLists>())
    {}

    void Run(const HouseUseSource &Source)
    {
        // A house number outside 1..MaxHouses prints and computes nothing.
        if (c_.xHnr < 1 || c_.xHnr > MaxHouses)
            return; // no house chosen
        LoadListPlan(form_);
        {
            BusySpell busy;
            // The set-aside ends with this scope, before any page is written. BuildHouseUse fills
            // lists_ per house and returns the batches it could not place; an empty Source means
            // the engine's batches.
            AreaPlanningSetAside aside(state_);
            notPlaced_ = BuildHouseUse(state_, c_.VBeg, c_.VEnd, c_.xHnr, *lists_,
                                          Source ? Source : EngineHouseUseSource(state_));
        }
        ShowStatus(QString());
        // Built after the lists; used to name batch rows.
        names_ = std::make_unique<ListedCropNames>();
        // Products or shown batches take the landscape blocks; otherwise the portrait free-area
        // table is printed.
        const bool landscape = products_ || c_.ShowOmg;
        form_.OpenVPEDoc(c_.Mode, landscape);
        page_ = 0;
        e_.SetStatusText(QStringLiteral("Kalkylering pågår ..... Vänta ..."));
        e_.SetStatusText(QString());
        e_.OpenProgressBar();
        if (landscape)
            Blocks();
        else
            FreeAreaTable();
        e_.RefreshDoc();
        form_.CloseVPEDoc(c_.Mode, c_.PrSetup);
        form_.CloseSettings();
        // The unplaced batches are named only after the document and the settings are closed.
        NameBatchesNotPlaced(notPlaced_);
    }

private:
    // ---- Blocks of up to 14 periods ----

    void Blocks()
    {
        const int begin = PeriodTextToIndex(c_.VBeg.trimmed());
        const int end = PeriodTextToIndex(c_.VEnd.trimmed());
        // An index of 0, or an end before the begin, is not treated as a range of the axis.
        if (begin == 0 || end < begin) {
            // Not a range of the axis: the heading and the area line only.
            Block(1, 0, true);
            return;
        }
        int cur = begin;
        int last = begin;
        do {
            // Each block spans up to 14 axis periods. With begin 10 and end 40 the blocks are
            // 10–23, 24–37 and 38–40, and only the last is flagged as last.
            const int n = cur + 13 > end ? end - cur : 13;
            last = cur + n;
            Block(cur, last, last >= end);
            cur = last + 1;
        } while (last < end);
    }

    void Measure()
    {
        e_.SetFont(QStringLiteral("Arial"), 10);
        e_.RenderPrintBox(0, 0, QStringLiteral("x"));
        // The line height comes from a rendered "x" in Arial 10 and is kept both in form_ and in
        // LH_.
        form_.LineHeight = -e_.nRenderHeight();
        LH_ = form_.LineHeight;
    }

    QString Title() const
    {
        return QString::fromUtf16(products_ ? u"Produkter i hus " : u"Omgångar i hus ")
               + HouseLabel(c_.xHnr);
    }

    // The batch sheet always has quantities; the product sheet has them only when batch rows or
    // other houses are shown.
    bool HasQuantity() const { return !products_ || c_.ShowOmg || c_.AndraHus; }

    void BlockHeader()
    {
        form_.Headline(Title(), kHousePrintoutNr, page_);
        Measure();
        e_.TextAlignment(AlignLeft);
        if (!products_)
            e_.WriteBox(PosLeftMargin, PosPrevBottom, -kHouseNameW, LH_,
                        QStringLiteral("Kulturomgång"));
        else
            e_.WriteBox(PosLeftMargin, PosPrevBottom, HasQuantity() ? -kHouseNameW : -kHouseLabelW,
                        LH_,
                        c_.ShowOmg ? QStringLiteral("Produkt / Kulturomgång")
                                   : QStringLiteral("Produkt"));
        e_.TextAlignment(AlignRight);
        e_.SetFont(QStringLiteral("Arial Narrow"), 10);
        if (HasQuantity())
            e_.WriteBox(PosPrevRight, PosPrevTop, -kHouseQtyW, PosPrevBottom, QStringLiteral("Antal"));
        for (int p = w_.FromRel; p <= w_.ToRel; ++p)
            e_.WriteBox(PosPrevRight, PosPrevTop, -kHousePeriodW, PosPrevBottom,
                        TimeAxis[PlanStartIndex + p].TmSW.trimmed());
        // The final-number heading appears only in the last block, matching the final numbers
        // written by BatchRow.
        if (lastBlock_ && HasQuantity())
            e_.WriteBox(PosPrevRight, PosPrevTop, -kHouseFinalW, PosPrevBottom,
                        QStringLiteral("Slutantal"));
        e_.SetFont(QStringLiteral("Arial"), 10);
        lines_ = 0;
    }

    void Block(int first, int last, bool lastBlock)
    {
        // Axis indexes become plan-relative periods, clamped to 0..Gnd.ScreenPeriods.
        w_.FromRel = std::max(first - PlanStartIndex, 0);
        w_.ToRel = std::min(last - PlanStartIndex, int(Gnd.ScreenPeriods));
        lastBlock_ = lastBlock;
        BlockHeader();
        Measure();
        // The sums start afresh per block and hold only this block's periods.
        sums_.assign(Periods(), 0.0);
        const std::vector<RlViewOmgUse> &own = (*lists_)[c_.xHnr];
        if (products_)
            ProductGroups(own);
        else
            for (const RlViewOmgUse &u : own) {
                BatchRow(u, lastBlock_);
                NextRow();
            }
        e_.RefreshDoc();
        HouseAreaRow(c_.xHnr, true);
        e_.RefreshDoc();
        // More than 25 lines used before the other houses brings a fresh heading.
        if (lines_ > kHouseRowsBeforeOthers)
            BlockHeader();
        if (c_.AndraHus)
            OtherHouses();
    }

    int Periods() const { return std::max(w_.ToRel - w_.FromRel + 1, 0); }

    void NextRow()
    {
        // After 30 rows the heading is repeated and the line height measured again.
        if (++lines_ > kHouseRowsPerPage) {
            BlockHeader();
            Measure();
        }
    }

    // A batch's row: its code and quantity, its area per period (added to
    // the column sums) and, with Final, its final number.
    void BatchRow(const RlViewOmgUse &u, bool Final)
    {
        e_.TextAlignment(AlignLeft);
        // A batch of a code that lanes share is named with its lane.
        WriteFittedBox(e_, PosLeftMargin, PosPrevBottom, kHouseNameW, LH_,
                       names_->Named(u.HGrupp, u.IDK, u.OmgKod));
        e_.TextAlignment(AlignRight);
        e_.WriteBox(PosPrevRight, PosPrevTop, -kHouseQtyW, PosPrevBottom,
                    BatchQuantityText(u.Antal, u.KulturTyp, QuantityScale::Units).Text());
        for (int p = w_.FromRel; p <= w_.ToRel; ++p) {
            const double v = u.Yta[p];
            // Only positive areas enter the column sums, so the free area is net less booked area.
            if (v > 0)
                sums_[static_cast<std::size_t>(p - w_.FromRel)] += v;
            e_.WriteBox(PosPrevRight, PosPrevTop, -kHousePeriodW, PosPrevBottom,
                        v > 0 ? Whole(v) : QStringLiteral(" "));
        }
        if (Final)
            e_.WriteBox(PosPrevRight, PosPrevTop, -kHouseFinalW, PosPrevBottom,
                        HarvestCountText(u.SlutAntal * 1000, u.KulturTyp));
    }

    void ProductGroups(const std::vector<RlViewOmgUse> &own)
    {
        // Products go in list order, with the count capped to MaxProducts.
        for (int k = 1; k <= Gnd.GN[kGNProducts].N && k <= MaxProducts; ++k) {
            const QString code = ProductList[k].ProduktKod.trimmed();
            std::vector<double> product(static_cast<std::size_t>(Periods()), 0.0);
            bool any = false;
            for (const RlViewOmgUse &u : own) {
                // A batch whose product code is not in ProductList is neither shown nor summed on
                // the product sheet.
                if (u.ProdKod.trimmed() != code)
                    continue;
                any = true;
                for (int p = w_.FromRel; p <= w_.ToRel; ++p)
                    if (u.Yta[p] > 0)
                        product[static_cast<std::size_t>(p - w_.FromRel)] += u.Yta[p];
                if (c_.ShowOmg) {
                    BatchRow(u, lastBlock_); // adds to the column sums
                    NextRow();
                } else
                    for (int p = w_.FromRel; p <= w_.ToRel; ++p)
                        if (u.Yta[p] > 0)
                            sums_[static_cast<std::size_t>(p - w_.FromRel)] += u.Yta[p];
            }
            // A product with no batch in this house gets no area row.
            if (!any)
                continue;
            AreaRow(QStringLiteral("Använd yta till ") + code, product);
            // The product row is counted but not checked for a page break; the next NextRow sees
            // the count.
            ++lines_;
        }
    }

    void AreaRow(const QString &Label, const std::vector<double> &Values)
    {
        e_.TextAlignment(AlignLeft);
        WriteFittedBox(e_, PosLeftMargin, PosPrevBottom, kHouseLabelW, LH_, Label);
        e_.TextAlignment(AlignRight);
        for (const double v : Values)
            e_.WriteBox(PosPrevRight, PosPrevTop, -kHousePeriodW, PosPrevBottom, HouseText(v));
    }

    // The line that closes a house's rows: the chosen house's free area,
    // another house's area used by these batches.
    void HouseAreaRow(int h, bool Chosen)
    {
        std::vector<double> values(sums_);
        if (Chosen)
            for (double &v : values)
                v = Houses[h].YtaN - v;
        AreaRow(QString::fromUtf16(Chosen ? u"Ledig yta av " : u"Använd yta till dessa av ")
                    + Whole(Houses[h].YtaN) + QStringLiteral(" m2"),
                values);
        ++lines_;
    }

    void OtherHouses()
    {
        for (int r = 1; r <= MaxHouses; ++r) {
            // The chosen house and houses without batches are skipped.
            if (r == c_.xHnr || (*lists_)[r].empty())
                continue;
            sums_.assign(static_cast<std::size_t>(Periods()), 0.0);
            bool first = true;
            for (const RlViewOmgUse &u : (*lists_)[r]) {
                if (first) {
                    e_.TextBold(true);
                    // A blank spacer a third of a line high precedes each house's bold heading.
                    e_.Write(PosLeftMargin, PosPrevBottom, -150, std::trunc(LH_ / 3), QString());
                    e_.TextAlignment(AlignLeft);
                    e_.Write(PosLeftMargin, PosPrevBottom, -kHouseNameW, LH_,
                             QStringLiteral("Hus ") + HouseLabel(r));
                    ++lines_;
                    e_.TextBold(false);
                    e_.RefreshDoc();
                    first = false;
                }
                // Other houses get final numbers only on the product sheet's last block.
                BatchRow(u, products_ && lastBlock_);
                NextRow();
            }
            HouseAreaRow(r, false);
            e_.RefreshDoc();
        }
    }

    // ---- Free area and waste ----

    void FreeAreaTable()
    {
        w_ = WindowOf(c_.VBeg, c_.VEnd);
        // Period sums of the chosen house and, with AndraHus, of every
        // other house the batches use at the same time.
        std::vector<int> columns{c_.xHnr};
        auto sumsOf = [&](int h) {
            std::vector<double> s(static_cast<std::size_t>(Periods()), 0.0);
            for (const RlViewOmgUse &u : (*lists_)[h])
                for (int p = w_.FromRel; p <= w_.ToRel; ++p)
                    if (u.Yta[p] > 0)
                        s[static_cast<std::size_t>(p - w_.FromRel)] += u.Yta[p];
            return s;
        };
        std::vector<std::vector<double>> sums{sumsOf(c_.xHnr)};
        if (c_.AndraHus)
            for (int r = 1; r <= MaxHouses; ++r) {
                if (r == c_.xHnr || (*lists_)[r].empty())
                    continue;
                std::vector<double> s = sumsOf(r);
                double total = 0;
                for (const double v : s)
                    total += v;
                // Another house gets a column only if its batches use area within the window.
                if (total > 0) {
                    columns.push_back(r);
                    sums.push_back(std::move(s));
                }
            }
        // The chosen house stands first in every section; the other houses
        // follow as many as fit the page, then the next section.
        const std::size_t perSection = kFreeColumnsPerPage - 1;
        std::size_t next = 1;
        do {
            std::vector<std::size_t> section{0};
            for (; next < columns.size() && section.size() <= perSection; ++next)
                section.push_back(next);
            FreeSection(columns, sums, section);
        } while (next < columns.size());
        e_.RefreshDoc();
    }

    void FreeHeader(const std::vector<int> &columns, const std::vector<std::size_t> &section)
    {
        form_.Headline(QStringLiteral("Ledig yta och slaskbehov i hus ") + HouseLabel(c_.xHnr),
                       kHousePrintoutNr, page_);
        Measure();
        e_.TextAlignment(AlignLeft);
        // The rows are the plan's periods: days are numbered, weeks and
        // months named as such.
        const QString rows = PeriodKindOf(Gnd.PeriodsPerYear) == PeriodKind::Day
                                 ? QStringLiteral("Dag nr")
                                 : PeriodColumnHeading(Gnd.PeriodsPerYear);
        e_.WriteBox(PosLeftMargin, PosPrevBottom, -kFreeDayW, 2 * LH_, QStringLiteral("\n\r") + rows);
        e_.TextAlignment(AlignCentred);
        e_.SetFont(QStringLiteral("Arial Narrow"), 10);
        for (const std::size_t k : section) {
            const int h = columns[k];
            e_.WriteBox(PosPrevRight, PosPrevTop, -kFreeHouseW, PosPrevBottom,
                        QString::fromUtf16(k == 0 ? u"Ledig yta" : u"Använd yta")
                            + QStringLiteral("\n\rHus ") + HouseLabel(h));
        }
        Measure();
        lines_ = 0;
    }

    void FreeSection(const std::vector<int> &columns, const std::vector<std::vector<double>> &sums,
                     const std::vector<std::size_t> &section)
    {
        e_.RefreshDoc();
        FreeHeader(columns, section);
        const HouseType &chosen = Houses[c_.xHnr];
        for (int p = w_.FromRel; p <= w_.ToRel; ++p) {
            const std::size_t i = static_cast<std::size_t>(p - w_.FromRel);
            e_.TextAlignment(AlignLeft);
            e_.WriteBox(PosLeftMargin, PosPrevBottom, -kFreeDayW, LH_,
                        TimeAxis[PlanStartIndex + p].TmSW.trimmed());
            e_.TextAlignment(AlignRight);
            for (const std::size_t k : section) {
                double v = sums[k][i];
                // The chosen house shows net less booked area only when it has gross area;
                // otherwise it shows its booked area.
                if (k == 0 && chosen.YtaB != 0)
                    v = chosen.YtaN - v;
                e_.WriteBox(PosPrevRight, PosPrevTop, -kFreeHouseW, PosPrevBottom, HouseText(v));
            }
            // After 47 rows the section's heading is repeated, unless this is the window's last
            // period.
            if (++lines_ > kFreeRowsPerPage && p < w_.ToRel)
                FreeHeader(columns, section);
        }
    }

    TUtskrifter &form_;
    TVPEngine &e_;
    CalcState &state_;
    HousePrintoutCall c_;
    bool products_;
    // Indexed by house number; Block reads the chosen house's list by c_.xHnr.
    std::unique_ptr<HouseUseLists> lists_;
    std::unique_ptr<ListedCropNames> names_;
    PlanWindow w_;
    bool lastBlock_ = false;
    double LH_ = 0;
    int page_ = 0;
    int lines_ = 0;
    std::vector<double> sums_;
    QStringList notPlaced_;
};

} // namespace

void PrintHouseUse(TUtskrifter &form, CalcState &State, const HousePrintoutCall &Call,
                   const HouseUseSource &Source)
{
    // The batch sheet: batch rows in landscape with ShowOmg, the free-area table without.
    HouseSheet(form, State, Call, false).Run(Source);
}

void PrintProdHouseUse(TUtskrifter &form, CalcState &State, const HousePrintoutCall &Call,
                       const HouseUseSource &Source)
{
    // The product sheet, always in landscape blocks.
    HouseSheet(form, State, Call, true).Run(Source);
}

} // namespace brumeo
