/*
 * Prints the sales follow-up sheet. Run reloads the plan, builds PlanBatches and walks the listed
 * products or crops inside one read pass. Group splits a group's batches by count unit, and
 * UnitGroup sums each unit's planned sales per plan position into Q and V. It then writes a group
 * row for the span VBeg..VEnd and one row per period near sales. Periods that have sales in the
 * span but no price row are collected in missingPrices_ and reported in one message after the
 * document is closed.
 */
#include "print/lists/salesfollowup.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/croptypes.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periodlabels.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"
#include "print/core/utskrifter.h"
#include "print/lists/groupbarsheet.h"
#include "print/lists/listplan.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace brumeo {

namespace {

// This settings flag, when set, makes the sheet group by product instead of by crop.
constexpr int kSalesPerProductFlag = 18;

// The columns; the first is headed by the plan's period word.
std::vector<std::pair<double, QString>> SalesColumns()
{
    return {
        {160, QStringLiteral("\n") + PeriodColumnHeading(Gnd.PeriodsPerYear)},
        {160, QStringLiteral("Antal\nenligt\nplan")},
        {180, QStringLiteral("Ackumul.\nenligt\nplan")},
        {200, QStringLiteral("Antal\nsålda")},
        {240, QStringLiteral("Ackumulerat\nsålda")},
        {160, QStringLiteral("á-pris\nenligt\nplan")},
        {180, QStringLiteral("uppnått\ná-pris")},
        {180, QStringLiteral("pris\ni fjol")},
        {220, QStringLiteral("Intäkt\nenligt\nplan")},
        {200, QStringLiteral(" ")},
    };
}

// A linear scan over price rows 1..N that compares trimmed period texts exactly.
bool HasPriceRow(const QString &period)
{
    for (int r = 1; r <= int(Gnd.GN[kGNPriceRows].N); ++r)
        if (PriceRows[r].TmSPeriod.trimmed() == period)
            return true;
    return false;
}

class SalesSheet {
public:
    SalesSheet(TUtskrifter &form, const QString &VBeg, const QString &VEnd)
        : form_(form), e_(form.VPEngine1), VBeg_(VBeg.trimmed()), VEnd_(VEnd.trimmed()),
          pages_([this] { PageHead(); })
    {}

    void Run(int Mode, bool PrSetup)
    {
        const PrintoutOptions o = StartList(form_, Printout::SalesPerCrop, kSalesPerProductFlag);
        names_ = ListedCropNames();
        // The flag is read only after StartList has applied the printout's settings row.
        perProduct_ = Gnd.UtskriftFlags.contains(kSalesPerProductFlag);
        form_.OpenVPEDoc(Mode, false);
        length_ = std::max(int(Gnd.PlanLength), 0);
        const int beg = PeriodTextToIndex(VBeg_);
        const int end = PeriodTextToIndex(VEnd_);
        // Span limits become plan positions clipped to 1..length_. A period text that gives 0 or
        // less makes pb_ 1 but pe_ 0, so that span is empty and every group is skipped because its
        // total is 0.
        pb_ = beg > 0 ? std::max(PositionOfSlot(beg), 1) : 1;
        pe_ = end > 0 ? std::min(PositionOfSlot(end), length_) : 0;
        pages_.Start();
        // The walk reads in one read transaction, not a lock per statement.
        std::optional<ReadPass> pass(std::in_place, MastData->ADOConn);
        // Built after StartList, because the batch index needs the reloaded plan.
        const PlanBatches planBatches;
        if (perProduct_) {
            for (const int i : ListedProducts(o.Alla)) {
                const QString code = ProductList[i].ProduktKod.trimmed();
                DataModule3->LoadPri(code);
                // The group's name is taken from PriceRowsProduct, which LoadPri loaded for this
                // code.
                Group(PriceRowsProduct.ProduktNamn.trimmed(), planBatches.OfProduct(code));
            }
        } else {
            for (const int j : ListedCrops(o.Alla)) {
                // Crops whose record cannot be read are skipped without a row.
                if (!DataModule3->ReadKlt(CropList[j].Rnum))
                    continue;
                const QString name = CurrentCrop.Namn.trimmed();
                DataModule3->LoadArbRader(CurrentCrop.ID.trimmed());
                Group(name, planBatches.OfCrop(CropList[j]));
            }
        }
        pass.reset();
        e_.RefreshDoc();
        form_.CloseVPEDoc(Mode, PrSetup);
        form_.CloseSettings();
        // The message comes only after the document is closed, and lists each product and period
        // once.
        if (!missingPrices_.isEmpty())
            ShowInfo(18, ProgramText("Pris saknas för (värdet räknas som 0): ",
                                     "Price is missing for (the value counts as 0): ")
                             + missingPrices_.join(QStringLiteral(", ")));
    }

private:
    void PageHead()
    {
        form_.Headline((perProduct_ ? QStringLiteral("Försäljningsuppföljning per Produkt ")
                                    : QStringLiteral("Försäljningsuppföljning per Kultur "))
                           + VBeg_ + QStringLiteral(" - ") + VEnd_,
                       HeaderNumberOf(Printout::SalesPerCrop), page_);
        const double LH = StartSheetLines(form_);
        const double headH = std::min(std::round(2.6 * LH), BoxLinesHeight(e_, 3));
        rowH_ = std::round(1.5 * LH);
        WriteHeadingBoxes(e_, headH, SalesColumns());
        e_.RefreshDoc();
    }

    // A product's batches may sell in different units (plants of one crop,
    // kilograms of another): it is listed once per unit, so that no sum
    // adds them. Every group names its unit.
    void Group(const QString &name, const std::vector<int> &batches)
    {
        // Groups keep the order in which their units first appear. Units are matched by their
        // text, so two crop types with the same unit text share one group.
        std::vector<std::pair<int, std::vector<int>>> byUnit; // crop type, batches
        for (const int i : batches) {
            // The negated test also drops a NaN batch count, as well as counts of zero or less.
            if (!ReadListBatch(i) || !(CurrentBatch.Antal > 0))
                continue;
            const QString unit = TypeCountUnitText(CurrentCrop.KulturTyp);
            auto part = std::find_if(byUnit.begin(), byUnit.end(), [&](const auto &p) {
                return TypeCountUnitText(p.first) == unit;
            });
            if (part == byUnit.end())
                part = byUnit.insert(byUnit.end(), {CurrentCrop.KulturTyp, {}});
            part->second.push_back(i);
        }
        for (const auto &[type, part] : byUnit) {
            const QString unit = TypeCountUnitText(type);
            UnitGroup(unit.isEmpty() ? name : name + QStringLiteral(" (") + unit + QLatin1Char(')'),
                      part);
        }
    }

    void UnitGroup(const QString &name, const std::vector<int> &batches)
    {
        // Q and V are indexed by plan position 1..length_; index 0 stays unused.
        std::vector<double> Q(std::size_t(length_) + 1, 0.0), V(std::size_t(length_) + 1, 0.0);
        int listed = 0;
        int shown = 0; // the batch whose crop the group bar names
        for (const int i : batches) {
            if (!ReadListBatch(i))
                continue;
            // listed counts the batches that could be read, whether or not they sell in the span;
            // it is the count passed to BeforeGroup.
            ++listed;
            shown = i;
            const BatchSales sales = SalesOfCurrentBatch();
            // If sales.first is 0 or less, the batch has no sales and the loop body never runs.
            for (int m = sales.first; sales.first > 0 && m <= sales.last; ++m) {
                const int p = PositionOfSlot(m);
                const double q = sales.QuantityAt(m);
                // Slots outside the plan and periods with no positive quantity add nothing.
                if (p < 1 || p > length_ || !(q > 0))
                    continue;
                // The per-unit share is scaled by the batch count, e.g. a share of 0.25 of a
                // 400-plant batch books 100 in that period.
                Q[std::size_t(p)] += q * CurrentBatch.Antal;
                V[std::size_t(p)] += sales.ValueAt(m) * CurrentBatch.Antal;
                // Missing prices are reported only for periods inside the printed span, even
                // though Q and V also cover the rest of the plan.
                if (p >= pb_ && p <= pe_)
                    NoteMissingPrice(TimeAxis[m].TmSW);
            }
        }
        double totQ = 0, totV = 0;
        for (int p = pb_; p <= pe_; ++p) {
            totQ += Q[std::size_t(p)];
            totV += V[std::size_t(p)];
        }
        // A group with no planned sales in the span prints nothing at all, not even its bar.
        if (!(totQ > 0))
            return;

        pages_.BeforeGroup(listed);
        e_.TextAlignment(AlignLeft);
        // The blank box is 940 wide, the sum of the first five columns (160+160+180+200+240), so
        // the group row's figures start under the mean-price column.
        e_.WriteBox(PosLeftMargin, PosPrevBottom, -940, rowH_, QStringLiteral(" "));
        // The mean price is revenue over quantity for the span, e.g. 1500 over 600 gives 2.50.
        WriteCells({{160, TwoDecimals(totV / totQ)}, {180, QString()}, {180, QString()},
                    {220, Whole(totV)}, {200, QString()}});
        // The crop code and name are written unframed over the blank box, 20 units below its top,
        // using the top of the row just written.
        const double T0 = e_.nTop();
        e_.TextAlignment(AlignLeft);
        e_.TextBold(true);
        e_.Write(PosLeftMargin, T0 + 20, -280, rowH_,
                 QStringLiteral("  ") + names_(BatchList[shown].HGrupp, BatchList[shown].IDK));
        e_.Write(PosPrevRight, T0 + 20, -600, rowH_, name);
        e_.TextBold(false);
        e_.Write(PosPrevRight, T0, -20, rowH_, QStringLiteral(" "));

        double running = 0;
        for (int p = pb_; p <= pe_; ++p) {
            const double before = running;
            running += Q[std::size_t(p)];
            bool near = false;
            // A period is listed when it or one within two periods of it, clipped to the span, has
            // sales. With sales only at position 10, rows 8 to 12 print.
            for (int k = std::max(p - 2, pb_); k <= std::min(p + 2, pe_); ++k)
                near = near || Q[std::size_t(k)] > 0;
            if (!near)
                continue;
            pages_.BeforeRow();
            const double q = Q[std::size_t(p)];
            const bool sells = q > 0;
            e_.TextAlignment(AlignLeft);
            e_.WriteBox(PosLeftMargin, PosPrevBottom, -160, rowH_, TimeAxis[SlotOfPosition(p)].TmSW);
            WriteCells({{160, sells ? Whole(q) : QString()},
                        {180, running != before && running > 0 ? Whole(running) : QString()},
                        {200, QString()},
                        {240, QString()},
                        {160, sells ? TwoDecimals(V[std::size_t(p)] / q) : QString()},
                        {180, QString()},
                        {180, QString()},
                        {220, sells ? Whole(V[std::size_t(p)]) : QString()},
                        {200, QString()}});
        }
    }

    // Framed right-aligned cells to the right of the previous box.
    void WriteCells(const std::vector<std::pair<double, QString>> &cells)
    {
        e_.TextAlignment(AlignRight);
        for (const auto &[width, text] : cells)
            e_.WriteBox(PosPrevRight, PosPrevTop, -width, rowH_,
                        text.isEmpty() ? QStringLiteral(" ") : text);
    }

    void NoteMissingPrice(const QString &period)
    {
        if (HasPriceRow(period.trimmed()))
            return;
        // Each entry is the batch's product code and the period, and duplicates are dropped.
        const QString entry = CurrentBatch.IDP.trimmed() + QStringLiteral(" ") + period;
        if (!missingPrices_.contains(entry))
            missingPrices_ << entry;
    }

    TUtskrifter &form_;
    TVPEngine &e_;
    ListedCropNames names_;
    QString VBeg_, VEnd_;
    SheetPages pages_;
    bool perProduct_ = false;
    int length_ = 0;
    // The span as plan positions; pe_ 0 means an empty span until Run sets it.
    int pb_ = 1, pe_ = 0;
    int page_ = 0;
    double rowH_ = 0;
    QStringList missingPrices_;
};

} // namespace

void SalesPerCrop(TUtskrifter &form, const QString &VBeg, const QString &VEnd, int Mode,
                  bool PrSetup)
{
    SalesSheet(form, VBeg, VEnd).Run(Mode, PrSetup);
}

} // namespace brumeo
