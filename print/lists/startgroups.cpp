#include "print/lists/startgroups.h"

#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "print/lists/listplan.h"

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
    if (PerProduct) {
        for (const int i : ListedProducts(Alla)) {
            StartGroup group;
            group.name = ProductList[i].ProduktNamn.trimmed();
            TakeStarts(group, PlanBatchesOfProduct(ProductList[i].ProduktKod), from, to);
            if (!group.batches.empty())
                groups.push_back(std::move(group));
        }
    } else {
        for (const int j : ListedCrops(Alla)) {
            StartGroup group;
            group.name = CropList[j].Namn.trimmed();
            TakeStarts(group, PlanBatchesOfCrop(CropList[j].IDK), from, to);
            if (!group.batches.empty())
                groups.push_back(std::move(group));
        }
    }
    return groups;
}

} // namespace brumeo
