/*
 * Runs the check list of one crop's growing template against its batches. Open edits are settled
 * first. A crop whose template dataset is closed, empty or has a blank IDK gets a warning.
 * Otherwise the period dialog's choice goes to the template printout inside the print runner.
 */
#include "crops/templatecheckcommand.h"

#include "core/messages.h"
#include "crops/rules/batchbuilder.h"
#include "platform/db/dataset.h"
#include "platform/text/language.h"
#include "platform/ui/openedits.h"
#include "print/choicedialogs.h"
#include "print/core/utskrifter.h"
#include "print/crop/mallutskrift.h"

namespace brumeo {

void CheckTemplateAgainstBatches(const Dataset &Crop, Dataset &Template)
{
    if (!SettleOpenEdits())
        return;
    if (!Template.Active() || Template.IsEmpty()
        || Template.FieldByName(QStringLiteral("IDK")).AsString().trimmed().isEmpty()) {
        ShowWarning(TextInLanguage("Odlingsmall saknas för denna kultur",
                                   "This crop has no growing template"));
        return;
    }
    // Without the period dialog, the print runner or KData the command ends without a message.
    if (!UtskrValForm || !Utskrifter || !KData)
        return;
    const PeriodChoice choice = UtskrValForm->Choose(QStringLiteral("Odlingsmall kontrollista"));
    if (!choice.ok)
        return;
    Utskrifter->RunPrintout([&] {
        // Only the first eight characters of each chosen period are passed.
        MallUtskrift(*Utskrifter, *KData, Crop, choice.From.left(8), choice.To.left(8), 0, true);
    });
}

} // namespace brumeo
