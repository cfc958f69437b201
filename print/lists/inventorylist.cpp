/*
 * Prints the inventory list as a StartGroupSheet. PageHead writes a two-tier heading: six material
 * headings, two lines high, whose texts depend on whether the production type is 4 or 6, over
 * twelve narrower sub-columns. PageHead also sets rowH_, which Group uses for every bar and row.
 * Group asks the page flow for room before the bar and before each batch row. Each row holds the
 * batch code, its quantity and blank material cells.
 */
#include "print/lists/inventorylist.h"

#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/model/quantitytext.h"
#include "core/planfile/planheader.h"
#include "print/core/utskrifter.h"
#include "print/lists/groupbarsheet.h"
#include "print/lists/listplan.h"
#include "print/lists/startgroups.h"

#include <array>
#include <cmath>

namespace brumeo {

namespace {

constexpr int kInventoryPerProductFlag = 12;
// The twelve widths sum to 1520, the same total as the six heading widths, and each heading's
// width equals two consecutive widths here, so the sub-columns line up under the headings.
constexpr std::array<double, 12> kMaterialWidths{90, 90, 150, 150, 90, 90, 130, 130, 150, 150, 150, 150};

struct MaterialHeading {
    double width;
    const char16_t *fieldCrops;  // production types 4 and 6
    const char16_t *otherCrops;
};

// Each heading text is two lines joined by "\n\r"; WriteFittedBox drops the "\r" when it measures
// them.
const MaterialHeading kMaterialHeadings[] = {
    {180, u" Frö     \n\r Plantor ", u" Frö     \n\r Plantor "},
    {300, u"Gödsel\n\r      ", u"Krukor\n\r      "},
    {180, u"        \n\r        ", u" Jord   \n\rSubstrat"},
    {260, u" Kemikalier  \n\r             ", u"Uppbindnings-\n\r  material   "},
    {300, u"Emballage\n\r         ", u" Kartong \n\r         "},
    {300, u"     \n\r     ", u"Påsar\n\r     "},
};

const char16_t *const kMaterialSubHeadings[] = {u"best",  u"bekr", u"hemma", u"best",
                                                u"hemma", u"best", u"hemma", u"best",
                                                u"hemma", u"best", u"hemma", u"best"};

class InventorySheet : public StartGroupSheet {
public:
    InventorySheet(TUtskrifter &form, const QString &VBeg, const QString &VEnd)
        : StartGroupSheet(form, Printout::InventoryList, kInventoryPerProductFlag, VBeg, VEnd)
    {}

private:
    void PageHead() override
    {
        form_.Headline(Title(u"Inventeringslista per Produkt ", u"Inventeringslista per Kultur "),
                       HeaderNumberOf(Printout::InventoryList), page_);
        const double LH = StartSheetLines(form_);
        // Heights are negative, so min takes the taller of two LineHeights and a measured two-line
        // box.
        const double twoLines = std::min(2 * LH, BoxLinesHeight(e_, 2));
        // The Växtslag box covers both heading lines and the sub-heading line.
        e_.WriteBox(PosLeftMargin, PosPrevBottom, -200, twoLines + LH, QStringLiteral("\nVäxtslag"));
        e_.TextAlignment(AlignCentred);
        // A height of PosPrevBottom ends this box at the bottom of the Växtslag box, so both span
        // the full heading.
        e_.WriteBox(PosPrevRight, PosPrevTop, -160, PosPrevBottom, QStringLiteral("\nAntal"));
        // Kept so that the first sub-heading starts under the first material heading.
        const double subLeft = e_.nRight();
        const bool fieldCrops = Gnd.Produktionstyp == 4 || Gnd.Produktionstyp == 6;
        for (const MaterialHeading &h : kMaterialHeadings)
            WriteFittedBox(e_, PosPrevRight, PosPrevTop, h.width, twoLines,
                           QString::fromUtf16(fieldCrops ? h.fieldCrops : h.otherCrops));
        for (std::size_t k = 0; k < kMaterialWidths.size(); ++k)
            WriteFittedBox(e_, k == 0 ? subLeft : PosPrevRight, k == 0 ? PosPrevBottom : PosPrevTop,
                           kMaterialWidths[k], LH, QString::fromUtf16(kMaterialSubHeadings[k]));
        // Rows are one and a half lines high; with LH at -40, rowH_ is -60.
        rowH_ = std::round(1.5 * LH);
        e_.RefreshDoc();
        e_.RefreshDoc();
    }

    void Group(const StartGroup &g) override
    {
        // The batch count is passed so that a group starting near the foot of the page moves to
        // the next page whole.
        pages_.BeforeGroup(int(g.batches.size()));
        // The first batch is read so that CurrentCrop supplies the crop type for the group total's
        // unit.
        ReadListBatch(g.batches.front());
        // The bar and every line in the sheet's one form, each line in its
        // own crop's unit.
        const QuantityText total = BatchQuantityText(g.total, CurrentCrop.KulturTyp, scale_);
        const BatchListType &first = BatchList[g.batches.front()];
        WriteGroupBar(e_, rowH_, names_(first.HGrupp, first.IDK), total.Number(),
                      total.Unit, g.name);
        for (const int i : g.batches) {
            // Each batch row adds two lines and may start a new page before it is written.
            pages_.BeforeRow();
            ReadListBatch(i);
            std::vector<std::pair<double, QString>> cells{
                {200, CurrentBatch.ID.trimmed()},
                {160, BatchQuantityText(CurrentBatch.Antal, CurrentCrop.KulturTyp, scale_).Number()}};
            for (const double w : kMaterialWidths)
                cells.emplace_back(w, QString());
            WriteCellRow(e_, rowH_, cells);
        }
    }
};

} // namespace

void InventeringsLista(TUtskrifter &form, const QString &VBeg, const QString &VEnd, int Mode,
                       bool PrSetup)
{
    InventorySheet(form, VBeg, VEnd).Run(Mode, PrSetup, true);
}

} // namespace brumeo
