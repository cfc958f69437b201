/*
 * Builds the start groups for the inventory list and the planting follow-up, and runs a sheet of
 * them. StartGroups walks the listed products or crops and hands each one's batches to TakeStarts.
 * TakeStarts keeps the batches that start in the span with a quantity above 0 and sorts them into
 * groups by unit. StartGroupSheet::Run reads the settings row, opens the document and starts the
 * pages. Then, within one read pass, it builds the groups, picks one quantity scale from the
 * largest total and lets the subclass write each group.
 */
#include "print/lists/startgroups.h"

#include "core/db/maindatamodule.h"
#include "core/model/croptypes.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "platform/db/transaction.h"
#include "print/lists/listplan.h"

#include <algorithm>
#include <cmath>

namespace brumeo {

namespace {

// The batches of a crop or a product that start in the span, as groups of
// the name. A product's batches may count in different units (plants of
// one crop, hectares of another): it gets a group per unit, so that no
// total adds plants to hectares.
void TakeStarts(std::vector<StartGroup> &groups, const QString &name,
                const std::vector<int> &batches, const QString &VBeg, const QString &VEnd)
{
    // Only groups from this index on belong to this name, so batches are never merged into another
    // name's group.
    const std::size_t first = groups.size();
    for (const int i : batches) {
        if (!ReadListBatch(i))
            continue;
        const QString start = CurrentBatch.TmSStart.trimmed();
        // The span test compares trimmed period texts as strings; a quantity of 0, below 0 or not
        // a number is left out.
        if (start < VBeg || start > VEnd || !(CurrentBatch.Antal > 0))
            continue;
        const int type = CurrentCrop.KulturTyp;
        // Types are matched by unit text, so two crop types with the same unit share a group,
        // whose KulturTyp stays that of its first batch.
        auto group = std::find_if(groups.begin() + std::ptrdiff_t(first), groups.end(),
                                  [&](const StartGroup &g) {
                                      return TypeUnitText(g.KulturTyp) == TypeUnitText(type);
                                  });
        // A group is made only when a batch qualifies, so a name without such batches adds none.
        if (group == groups.end())
            group = groups.insert(groups.end(), StartGroup{name, {}, 0, type});
        group->batches.push_back(i);
        group->total += CurrentBatch.Antal;
    }
}

} // namespace

std::vector<StartGroup> StartGroups(bool PerProduct, bool Alla, const QString &VBeg,
                                    const QString &VEnd)
{
    const QString from = VBeg.trimmed();
    const QString to = VEnd.trimmed();
    std::vector<StartGroup> groups;
    const PlanBatches planBatches;
    if (PerProduct) {
        for (const int i : ListedProducts(Alla))
            TakeStarts(groups, ProductList[i].ProduktNamn.trimmed(),
                       planBatches.OfProduct(ProductList[i].ProduktKod), from, to);
    } else {
        for (const int j : ListedCrops(Alla))
            TakeStarts(groups, CropList[j].Namn.trimmed(), planBatches.OfCrop(CropList[j]), from,
                       to);
    }
    return groups;
}

// pages_ is given a callback that calls the subclass's PageHead.
StartGroupSheet::StartGroupSheet(TUtskrifter &form, Printout printout, int flagBit,
                                 const QString &VBeg, const QString &VEnd)
    : form_(form), e_(form.VPEngine1), VBeg_(VBeg.trimmed()), VEnd_(VEnd.trimmed()),
      pages_([this] { PageHead(); }), printout_(printout), flagBit_(flagBit)
{}

void StartGroupSheet::Run(int Mode, bool PrSetup, bool mayTurn)
{
    const PrintoutOptions o = StartList(form_, printout_, flagBit_);
    perProduct_ = Gnd.UtskriftFlags.contains(flagBit_);
    names_ = ListedCropNames();
    if (mayTurn)
        OpenListDoc(form_, Mode, o.Liggande);
    else
        form_.OpenVPEDoc(Mode, false);
    pages_.Start();
    {
        // The walk reads in one read transaction, not a lock per statement.
        const ReadPass pass(MastData->ADOConn);
        const std::vector<StartGroup> groups = StartGroups(perProduct_, o.Alla, VBeg_, VEnd_);
        // The largest total by magnitude decides the scale before any group is written: totals 0.8
        // and -1.5 give 1.5.
        double largest = 0;
        for (const StartGroup &g : groups)
            largest = std::max(largest, std::fabs(g.total));
        scale_ = ListScale(largest);
        for (const StartGroup &g : groups)
            Group(g);
    }
    e_.RefreshDoc();
    form_.CloseVPEDoc(Mode, PrSetup);
    form_.CloseSettings();
}

QString StartGroupSheet::Title(const char16_t *perProduct, const char16_t *perCrop) const
{
    return QString::fromUtf16(perProduct_ ? perProduct : perCrop) + VBeg_ + QStringLiteral(" - ")
           + VEnd_;
}

} // namespace brumeo
