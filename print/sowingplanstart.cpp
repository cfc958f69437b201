#include "print/sowingplanstart.h"

#include "core/planfile/planheader.h"
#include "platform/ui/openedits.h"
#include "print/choicedialogs.h"
#include "print/core/utskrifter.h"
#include "print/lists/sowingplans.h"
#include "print/printoutentries.h"

namespace brumeo {

void StartSowingPlanPerDay(bool WholePlan)
{
    if (!SettleOpenEdits())
        return;
    Gnd.UtskriftFlags.clear();
    const PeriodChoice choice =
        UtskrValForm->Choose(PeriodTitleOf(StartOf(Printout::SowingAndPlanting)));
    if (!choice.ok)
        return;
    const QString VBeg = choice.From.left(8);
    const QString VEnd = choice.To.left(8);
    Utskrifter->RunPrintout([&] {
        if (WholePlan)
            PlanteringsLista3(*Utskrifter, VBeg, VEnd, 0, true);
        else
            PlanteringsLista2(*Utskrifter, VBeg, VEnd, 0, true);
    });
}

} // namespace brumeo
