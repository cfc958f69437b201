/*
 * Picks the product window for the open plan's kind, line production or general, then opens its
 * datasets and brings that window to the front.
 */
#include "economy/productwindows.h"

#include "core/planfile/planheader.h"
#include "economy/prodform.h"
#include "economy/prodformquorvel.h"

namespace brumeo {

ProductLabourWindow *PlanProductWindow()
{
    if (Gnd.Linjeproduktion)
        return ProdForm;
    return ProdFormQuorvel;
}

void ShowProductWindow()
{
    ProductLabourWindow *window = PlanProductWindow();
    if (!window)
        return;
    // The datasets are opened before showing, since OpenDatasets must run before the window is
    // shown.
    window->OpenDatasets();
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace brumeo
