#include "lp/lpcommands.h"

#include "core/db/maindatamodule.h"
#include "lp/import/startingplan.h"
#include "lp/lpevents.h"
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
    const LpImportResult result = ReadLP(MastData->ADOConn, request);
    if (result.End == LpImportEnd::Imported)
        emit LpCommandEvents().SolutionRead();
    return result;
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
