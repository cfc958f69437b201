#include "shell/menuchecks.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/planheader.h"
#include "platform/text/language.h"
#include "print/printoutentries.h"

namespace brumeo {

namespace {

// The area planning is not done while the plan has at least two batches.
bool AreaUnchecked()
{
    return !GuardedStartAllowed();
}

} // namespace

bool PlanCheck()
{
    if (MastData && MastData->ADOConn.isOpen())
        return true;
    ShowInfo(0, TextInLanguage("Ingen plan är vald!", "No plan is chosen!"));
    return false;
}

bool BatchCheck()
{
    if (Gnd.GN[kGNBatches].N != 0)
        return true;
    ShowInfo(0, TextInLanguage("Inga omgångar är upplagda i denna plan!",
                               "No batches are set up in this plan!"));
    return false;
}

bool AreaQuestion()
{
    return !AreaUnchecked() || AskYes(AreaNotCheckedQuestion());
}

bool AreaRequirement()
{
    if (!AreaUnchecked())
        return true;
    ShowInfo(0, AreaPlanningFirstText());
    return false;
}

bool LaneCheck()
{
    if (Gnd.AktHusGrupp.str().trimmed() != QLatin1String("0"))
        return true;
    ShowInfo(0, TextInLanguage("Bana får ej vara satt till 0 !", "The lane must not be 0!"));
    return false;
}

void ShowWaitText()
{
    ShowStatus(QStringLiteral("Vänta ......."));
}

} // namespace brumeo
