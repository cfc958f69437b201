/*
 * Holds the steps every planning list shares. LoadListPlan and StartList open settings and reload
 * the plan and name lists; only after that can a PlanBatches index the current group's batches by
 * crop key and by product code. OpenListDoc and StartListLines set up the page and the line
 * height. The remaining helpers pick listed crops and products, read one batch, format numbers and
 * convert between time-axis slots and plan positions.
 */
#include "print/lists/listplan.h"

#include "core/model/cropnames.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "platform/text/numformat.h"

#include <algorithm>

namespace brumeo {

void LoadListPlan(TUtskrifter &form)
{
    // The settings must be open before ApplySettingsRow in StartList reads the printout's row.
    form.OpenSettings();
    // The plan first: reloading the header replaces the list counters in
    // memory, and the batches' time classes need the time axis.
    DataModule3->ReadAccessData();
    DataModule3->LoadPriNames(true);
    DataModule3->LoadKltNames(true);
    DataModule3->LoadOmgNames(true);
}

PrintoutOptions StartList(TUtskrifter &form, Printout printout, int flagBit)
{
    LoadListPlan(form);
    return form.ApplySettingsRow(SettingsRowOf(printout), flagBit);
}

void OpenListDoc(TUtskrifter &form, int Mode, bool Landscape)
{
    form.OpenVPEDoc(Mode, Landscape);
    PageMargins m = Landscape ? LandscapeMargins : PortraitMargins;
    (Landscape ? m.right : m.bottom) = 2850;
    TVPEngine &e = form.VPEngine1;
    e.nRightMargin(m.right);
    e.nBottomMargin(m.bottom);
    e.SetDefOutRect(m.left, m.top, m.right, m.bottom);
}

double StartListLines(TUtskrifter &form)
{
    TVPEngine &e = form.VPEngine1;
    e.SetFont(QStringLiteral("Arial"), 8);
    e.Write(PosLeftMargin, PosPrevBottom, -200, form.LineHeight, QStringLiteral(" "));
    e.TextAlignment(AlignLeft);
    // The line height is measured from a single framed letter, and the stored LineHeight is its
    // negative, which the lists use as a box height.
    e.RenderPrintBox(0, 0, QStringLiteral("x"));
    form.LineHeight = -e.nRenderHeight();
    return form.LineHeight;
}

int HeaderNumberOf(Printout printout)
{
    // A printout without a menu number gives a negative value, which shows as 0.
    return std::max(MenuNumberOf(printout), 0);
}

std::vector<int> ListedCrops(bool Alla)
{
    std::vector<int> crops;
    // CropList is indexed from 1 to CropCount; index 0 is never returned.
    for (int j = 1; j <= CropCount; ++j)
        if (Alla || CropList[j].ValdMark == u'X')
            crops.push_back(j);
    return crops;
}

std::vector<int> ListedProducts(bool Alla)
{
    std::vector<int> products;
    for (int i = 1; i <= int(Gnd.GN[kGNProducts].N); ++i)
        if (Alla || ProductList[i].ValdMark == u'X')
            products.push_back(i);
    return products;
}

PlanBatches::PlanBatches()
{
    for (const int i : CurrentGroupBatches()) {
        const BatchListType &b = BatchList[i];
        // Only batches with time class 3 or 4 are indexed; every other status is left out of both
        // maps.
        if (b.Status != 3 && b.Status != 4)
            continue;
        // A batch goes into both maps, so it can appear once under its crop key and once under its
        // trimmed product code.
        crops_[CropKeyText(b.HGrupp, b.IDK)].push_back(i);
        products_[b.IDP.trimmed()].push_back(i);
    }
}

std::vector<int> PlanBatches::OfCrop(const CropListType &Crop) const
{
    // An unknown crop or product gives an empty vector, not an error.
    return crops_.value(CropKeyText(Crop.HGrupp, Crop.IDK));
}

std::vector<int> PlanBatches::OfProduct(const QString &IDP) const
{
    return products_.value(IDP.trimmed());
}

bool ReadListBatch(int i)
{
    return DataModule3->ReadOmgR(BatchList[i].Rnum, BatchList[i].Recnum);
}

QString Whole(double v)
{
    return Format(QStringLiteral("%.0n"), {v});
}

QString TwoDecimals(double v)
{
    return Format(QStringLiteral("%.2n"), {v});
}

QString ThreeDecimals(double v)
{
    return Format(QStringLiteral("%.3n"), {v});
}

int PositionOfSlot(int slot)
{
    // Example: with PlanStartIndex 10, slot 12 is position 3, and SlotOfPosition(3) gives 12
    // again.
    return slot - PlanStartIndex + 1;
}

int SlotOfPosition(int position)
{
    return PlanStartIndex + position - 1;
}

} // namespace brumeo
