/*
 * Prints the week sheet for one period. For every listed crop, it writes a row per batch starting
 * in the period with its planned and planted quantities. It then writes a row per batch with
 * plants ready for sale in the period, together with what was sold in it. Run loads the plan,
 * opens a portrait document and writes the heading before reading, and all reads run in one read
 * pass. PageHead and Row share lines_ to break pages, and kWeekSheetWidths lines up the second
 * heading line with every row.
 */
#include "print/lists/weeksheet.h"

#include "core/db/maindatamodule.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/model/quantitytext.h"
#include "core/time/periods.h"
#include "economy/calc/gmsteps.h"
#include "platform/db/transaction.h"
#include "print/core/utskrifter.h"
#include "print/lists/listplan.h"

#include <array>
#include <optional>
#include <vector>

namespace brumeo {

namespace {

// Widths of the six columns, in the order of the second heading line and of Row's texts. The first
// heading line spans them in pairs: 500 + 150 = 650 for Kultur, and 250 + 250 = 500 each for Start
// and Försäljning.
constexpr std::array<double, 6> kWeekSheetWidths{500, 150, 250, 250, 250, 250};

class WeekSheet {
public:
    WeekSheet(TUtskrifter &form, const QString &VBeg)
        : form_(form), e_(form.VPEngine1), VBeg_(VBeg.trimmed())
    {}

    void Run(int Mode, bool PrSetup)
    {
        LoadListPlan(form_);
        OpenListDoc(form_, Mode, false);
        PageHead();
        // Index of the sheet's period; below 1, no sales row is written.
        const int period = PeriodTextToIndex(VBeg_);
        const PlanBatches planBatches;
        const ListedCropNames names;
        // The walk reads in one read transaction, not a lock per statement.
        std::optional<ReadPass> pass(std::in_place, MastData->ADOConn);
        for (const int j : ListedCrops(true)) {
            if (!DataModule3->ReadKlt(CropList[j].Rnum))
                continue;
            const QString code = CurrentCrop.ID.trimmed();
            const QString name = names(CropList[j].HGrupp, CropList[j].IDK);
            DataModule3->LoadArbRader(code);
            // Batches with a quantity above 0 are gathered once and then read again in each of the
            // two passes, since reading a batch replaces CurrentBatch.
            std::vector<int> counted;
            for (const int i : planBatches.OfCrop(CropList[j]))
                if (ReadListBatch(i) && CurrentBatch.Antal > 0)
                    counted.push_back(i);
            for (const int i : counted) {
                ReadListBatch(i);
                // The sheet lists crops of every type: each quantity with its
                // unit, planted and planned in the same form side by side.
                if (CurrentBatch.TmSStart.trimmed() == VBeg_)
                    Row(BatchText(name), CurrentBatch.HusVal0.trimmed(),
                        BatchQuantityText(CurrentBatch.Antal, CurrentCrop.KulturTyp,
                                          QuantityScale::Units)
                            .Text(),
                        CurrentBatch.UAntal != 0
                            ? BatchQuantityText(CurrentBatch.UAntal, CurrentCrop.KulturTyp,
                                                QuantityScale::Units)
                                  .Text()
                            : QString(),
                        QString(), QString());
            }
            for (const int i : counted) {
                ReadListBatch(i);
                // Plants ready are the batch's sales share at the period times its quantity.
                const double ready = SalesOfCurrentBatch().QuantityAt(period) * CurrentBatch.Antal;
                if (period < 1 || !(ready > 0))
                    continue;
                double sold = 0;
                // Sold sums the harvest rows dated in the sheet's period.
                for (int r = 1; r <= BatchRowCount(); ++r)
                    if (CurrentBatchRows[r].TmSTPkt.trimmed() == VBeg_)
                        sold += CurrentBatchRows[r].USkord;
                const int type = CurrentCrop.KulturTyp;
                Row(BatchText(name), CurrentBatch.HusVal0.trimmed(), QString(), QString(),
                    HarvestCountText(ready, type),
                    sold != 0 ? HarvestCountText(sold, type) : QString());
            }
        }
        pass.reset();
        e_.RefreshDoc();
        form_.CloseVPEDoc(Mode, PrSetup);
        form_.CloseSettings();
    }

private:
    static QString BatchText(const QString &crop)
    {
        return crop + QStringLiteral(" ") + CurrentBatch.ID.trimmed();
    }

    void PageHead()
    {
        form_.Headline(QStringLiteral("Veckoblad ") + VBeg_, 0, page_);
        const double LH = StartListLines(form_);
        e_.WriteBox(PosLeftMargin, PosPrevBottom, -650, 2 * LH, QStringLiteral("\n\rKultur"));
        e_.WriteBox(PosPrevRight, PosPrevTop, -500, 2 * LH, QStringLiteral("\n\rStart"));
        e_.WriteBox(PosPrevRight, PosPrevTop, -500, 2 * LH, QStringLiteral("\n\rFörsäljning"));
        const char16_t *const second[] = {u"Omgång",     u"Hus",       u"Planerade",
                                          u"Planterade", u"Saluklara", u"Sålda"};
        for (std::size_t k = 0; k < kWeekSheetWidths.size(); ++k)
            e_.WriteBox(k == 0 ? PosLeftMargin : PosPrevRight,
                        k == 0 ? PosPrevBottom : PosPrevTop, -kWeekSheetWidths[k], LH,
                        QString::fromUtf16(second[k]));
        e_.RefreshDoc();
        lines_ = 0;
    }

    void Row(const QString &batch, const QString &house, const QString &planned,
             const QString &planted, const QString &ready, const QString &sold)
    {
        // Each row counts three lines, so after 19 rows lines_ is 57 and the 20th row starts a new
        // page.
        if (lines_ > 55)
            PageHead();
        lines_ += 3;
        e_.RefreshDoc();
        const QString texts[] = {batch, house, planned, planted, ready, sold};
        for (std::size_t k = 0; k < kWeekSheetWidths.size(); ++k) {
            e_.TextAlignment(k < 2 ? AlignLeft : AlignRight);
            e_.WriteBox(k == 0 ? PosLeftMargin : PosPrevRight,
                        k == 0 ? PosPrevBottom : PosPrevTop, -kWeekSheetWidths[k],
                        2 * form_.LineHeight,
                        QStringLiteral("\n") + (texts[k].isEmpty() ? QStringLiteral(" ") : texts[k]));
        }
        e_.TextAlignment(AlignLeft);
        e_.RefreshDoc();
    }

    TUtskrifter &form_;
    TVPEngine &e_;
    QString VBeg_;
    int page_ = 0;
    int lines_ = 0;
};

} // namespace

void Veckoblad(TUtskrifter &form, const QString &VBeg, int Mode, bool PrSetup)
{
    WeekSheet(form, VBeg).Run(Mode, PrSetup);
}

} // namespace brumeo
