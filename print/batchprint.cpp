#include "print/batchprint.h"

#include "core/db/sqlhelpers.h"
#include "core/messages.h"
#include "core/planfile/planheader.h"
#include "print/budget/budgetprintouts.h"
#include "print/choicedialogs.h"
#include "print/core/utskrifter.h"
#include "print/printoutentries.h"

#include <utility>
#include <vector>

namespace brumeo {

BatchPrintResult RunBatchPrint(TUtskrifter &form, TUtskrValForm &periods)
{
    // The marked rows are read first: the printouts use the form's queries.
    std::vector<int> marked;
    Dataset &q = form.ADOQuery1;
    OpenSQL(q, QStringLiteral("SELECT * FROM Utskrifter ORDER BY Nr"));
    for (q.First(); !q.Eof(); q.Next())
        if (q.FieldByName(QStringLiteral("SkrivUt")).AsBoolean())
            marked.push_back(q.FieldByName(QStringLiteral("Nr")).AsInteger());
    q.Close();

    BatchPrintResult result;
    bool printerDialog = true;
    bool guardedLeft = false; // told once after the loop, not for each printout
    bool areaPlanningTold = false; // by a printout's budget, in the same words
    for (const int Nr : marked) {
        PrintoutStart *start = BatchStartOfRow(Nr);
        if (!start)
            continue;
        if (start->guarded && !GuardedStartAllowed()) {
            guardedLeft = true;
            continue;
        }
        if (start->clearsFlags)
            Gnd.UtskriftFlags.clear();
        if (!start->entry) {
            result.notBuilt << PrintoutLine(start->printout);
            continue;
        }
        PrintoutCall call;
        call.nr = Nr;
        call.Mode = 1;
        call.PrSetup = start->takesSetupFlag ? printerDialog : true;
        if (start->periodTitle) {
            const PeriodChoice choice = periods.Choose(PeriodTitleOf(*start));
            if (!choice.ok) {
                result.cancelled = true;
                break;
            }
            call.VBeg = choice.From;
            call.VEnd = choice.To;
        }
        try {
            form.RunPrintout([&] { start->entry(form, call); });
        } catch (const BudgetRefused &refused) {
            // The printout has told why its budget could not be computed;
            // the printouts after it do not need that budget.
            areaPlanningTold = areaPlanningTold || refused.AreaPlanning;
            result.stopped << PrintoutLine(start->printout);
            continue;
        }
        if (start->takesSetupFlag)
            printerDialog = false;
        result.printed << PrintoutLine(start->printout);
    }
    if (guardedLeft && !areaPlanningTold)
        ShowInfo(0, AreaPlanningFirstText());
    if (!result.notBuilt.isEmpty())
        ShowInfo(0, NotBuiltMessage(result.notBuilt));
    return result;
}

} // namespace brumeo
