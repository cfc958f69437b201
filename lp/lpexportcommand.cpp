#include "lp/lpexportcommand.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/installfile.h"
#include "lp/model/lperrors.h"
#include "lp/model/lpexport.h"
#include "lp/model/lpsolverrun.h"
#include "platform/ui/waitcursor.h"

namespace brumeo {

void RunLpExport(LpExportForm Form)
{
    if (!MastData || !MastData->ADOConn.isOpen())
        return;
    WaitCursor wait;
    const LpProgress progress([](const QString &Text, bool) { ShowStatus(Text); });
    LpExportOutcome done;
    try {
        done = MakeLPMatrix(MastData->Calc(), MastData->Loader(), MastData->ADOConn, Form, StartDir,
                            progress);
    } catch (const LpExportRefused &refused) {
        ShowInfo(0, refused.message());
        return;
    }
    if (done.SolverScript.isEmpty())
        return;
    const LpSolverRun run = RunLpSolver(StartDir, done.SolverScript, progress);
    if (!run.Ok)
        ShowWarning(run.Message);
}

} // namespace brumeo
