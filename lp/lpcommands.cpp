#include "lp/lpcommands.h"

#include "core/db/maindatamodule.h"
#include "lp/import/startingplan.h"
#include "lp/lpinfo.h"
#include "platform/ui/openedits.h"
#include "platform/ui/waitcursor.h"

namespace brumeo {

LpImportResult ReadLpSolution(bool SetOrgAntal)
{
    if (!SettleOpenEdits())
        return {};
    LpImportRequest request = ProgramLpImport(SetOrgAntal);
    if (LPinfo)
        request.Progress = [](const QString &Text) { LPinfo->ShowText(Text); };
    return ReadLP(MastData->ADOConn, request);
}

bool TransferPlanVersion(PlanTransfer Kind)
{
    if (!SettleOpenEdits())
        return false;
    return RunPlanTransfer(MastData->ADOConn, Kind);
}

void WriteLpStartingPlan()
{
    if (!SettleOpenEdits())
        return;
    WaitCursor wait;
    WriteUtgAnt(MastData->Calc(), MastData->Loader(), MastData->ADOConn);
}

} // namespace brumeo
