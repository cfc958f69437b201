#include "print/lists/startgroups.h"

#include "core/db/maindatamodule.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "platform/db/transaction.h"
#include "print/lists/listplan.h"

#include <algorithm>
#include <cmath>

namespace brumeo {

namespace {

void TakeStarts(StartGroup &group, const std::vector<int> &batches, const QString &VBeg,
                const QString &VEnd)
{
    for (const int i : batches) {
        if (!ReadListBatch(i))
            continue;
        const QString start = CurrentBatch.TmSStart.trimmed();
        if (start >= VBeg && start <= VEnd && CurrentBatch.Antal > 0) {
            group.batches.push_back(i);
            group.total += CurrentBatch.Antal;
        }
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
        for (const int i : ListedProducts(Alla)) {
            StartGroup group;
            group.name = ProductList[i].ProduktNamn.trimmed();
            TakeStarts(group, planBatches.OfProduct(ProductList[i].ProduktKod), from, to);
            if (!group.batches.empty())
                groups.push_back(std::move(group));
        }
    } else {
        for (const int j : ListedCrops(Alla)) {
            StartGroup group;
            group.name = CropList[j].Namn.trimmed();
            TakeStarts(group, planBatches.OfCrop(CropList[j]), from, to);
            if (!group.batches.empty())
                groups.push_back(std::move(group));
        }
    }
    return groups;
}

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
