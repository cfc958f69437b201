#pragma once

// Plan against outcome of one product, period by period: "Plan och Utfall"
// over table Pris (line production) and "Produktions- och
// arbetsuppföljning" over table Utfall with its totals. Each first brings
// the product's planned columns up to date from all its batches (house
// group put aside while it works, one transaction: an error changes
// nothing), then lists the periods VBeg..VEnd, 35 rows a page, landscape.
// nr is accepted for the callers' common signature; the page header shows
// no page number.

#include "economy/calc/productplan.h"

#include <QString>

namespace brumeo {

class TUtskrifter;

// The planned columns of the product in Table recomputed from all its
// batches, with the product window's status text while it works.
void RefreshProductPlan(ProductPlanTable Table, const QString &ProdKod);

void Utfall(TUtskrifter &form, const QString &VBeg, const QString &VEnd, const QString &ProdKod,
            int nr, int Mode, bool PrSetup);
void UtfallQuorvel(TUtskrifter &form, const QString &VBeg, const QString &VEnd,
                   const QString &ProdKod, int nr, int Mode, bool PrSetup);

} // namespace brumeo
