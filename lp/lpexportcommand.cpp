#include "lp/lpexportcommand.h"

#include "area/calc/arearunmessages.h"
#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/installfile.h"
#include "lp/import/lpoutcome.h"
#include "lp/lpevents.h"
#include "lp/lpinfo.h"
#include "lp/model/lperrors.h"
#include "lp/model/lpexport.h"
#include "lp/model/lpfiles.h"
#include "lp/model/lpsolverrun.h"
#include "platform/ui/application.h"
#include "platform/ui/openedits.h"
#include "platform/ui/waitcursor.h"

namespace brumeo {

void RunLpExport(LpExportForm Form)
{
    if (!SettleOpenEdits())
        return;
    if (!MastData || !MastData->ADOConn.isOpen())
        return;
    WaitCursor wait;
    // The progress window "LP info" follows the export and the solver.
    const LpProgress progress([](const QString &Text, bool InWindow) {
        ShowStatus(Text);
        if (InWindow && LPinfo)
            LPinfo->ShowText(Text);
    });
    struct CloseInfo {
        ~CloseInfo()
        {
            if (LPinfo)
                LPinfo->ShowText(QString());
        }
    } closeInfo;
    LpExportOutcome done;
    try {
        // What the export tells of single products or batches (a missing
        // price, ...) comes in one box at its end.
        AreaRunMessages::TellTogether([&] {
            done = MakeLPMatrix(MastData->Calc(), MastData->Loader(), MastData->ADOConn, Form,
                                StartDir, progress);
        });
    } catch (const LpExportRefused &refused) {
        if (LPinfo)
            LPinfo->ShowText(QString());
        if (!refused.message().isEmpty())
            ShowInfo(0, refused.message());
        return;
    }
    emit LpCommandEvents().BatchesRecomputed();
    // A grower who chose to end the program during the export gets the
    // model written whole but no solver run.
    if (done.SolverScript.isEmpty() || ProgramEndRequested())
        return;
    const LpSolverRun run = RunLpSolver(StartDir, done.SolverScript, progress);
    if (!run.Ok) {
        ShowWarning(run.Message);
        return;
    }
    // A model without an optimum is told now, with why, not first when the
    // solution is read; the solver's progress is over.
    if (const LpOutcome outcome = ReadLpOutcome(LpFilePath(kLpReportFile));
        outcome != LpOutcome::Optimum) {
        progress(QString(), true);
        ShowInfo(0, NoLpSolutionText(outcome, LpBatchNames(MastData->ADOConn, done.FreeBatches)));
    }
}

} // namespace brumeo
