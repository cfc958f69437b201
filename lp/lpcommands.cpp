/*
 * Runs the LP menu's commands on the open plan. Each command first settles the pending edits and
 * stops if that fails, then hands the work to the import, transfer or starting-plan code on the
 * main connection. After an imported solution it signals the windows and, in line production, runs
 * the lane check with the quantities read, reporting the lines in one box. LanesOverfilledBy is
 * the check a transfer is given to find the lanes its quantities would newly overfill.
 */
#include "lp/lpcommands.h"

#include "area/calc/arearunmessages.h"
#include "area/calc/ytcalc.h"
#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "lp/import/startingplan.h"
#include "lp/lpevents.h"
#include "lp/lpinfo.h"
#include "platform/ui/openedits.h"
#include "platform/ui/waitcursor.h"

namespace brumeo {

LpImportResult ReadLpSolution(bool SetOrgAntal)
{
    // An edit that cannot be settled ends the command with a default-built result, before anything
    // is read.
    if (!SettleOpenEdits())
        return {};
    LpImportRequest request = ProgramLpImport(SetOrgAntal);
    if (LPinfo)
        request.Progress = [](const QString &Text) { LPinfo->ShowText(Text); };
    // What the import tells of single crops or batches comes in one box.
    LpImportResult result;
    // The result is assigned inside the lambda, so it is read only after TellTogether has run
    // ReadLP and shown what it collected.
    AreaRunMessages::TellTogether([&] { result = ReadLP(MastData->ADOConn, request); });
    // Only an import that ended as Imported signals the windows and checks the lanes.
    if (result.End == LpImportEnd::Imported) {
        emit LpCommandEvents().SolutionRead();
        if (Gnd.Linjeproduktion)
            TellLpSolutionInLanes(result);
    }
    return result;
}

namespace {

// "1", "1 och 2", "1, 2 och 3".
QString LaneList(QStringList Lanes)
{
    // Takes the last lane off and joins the rest with commas before the localized "and":
    // {"1","2","3"} gives "1, 2 och 3". The list needs at least one element for takeLast, which
    // the caller's emptiness test at its start guarantees.
    const QString last = Lanes.takeLast();
    return Lanes.isEmpty()
               ? last
               : Lanes.join(QStringLiteral(", ")) + ProgramText(" och ", " and ") + last;
}

// The heading of the report on the lanes: which quantity the lines count.
// Lanes whose solution was not read (another lane chosen when it was read)
// count their planned quantities, and the heading says so.
QString LanesReportHeading(const PlanLanesCheck &Check)
{
    // With no other lanes, or no lane read with quantities, every lane counts the same quantity
    // and the plain heading serves.
    if (Check.OtherLanes.isEmpty() || Check.LanesWithQuantities.isEmpty())
        return ProgramText("Med LP-lösningens antal (LPAntal) i banornas hus:",
                           "With the LP solution's quantities (LPAntal) in the lanes' houses:");
    // The wording is singular or plural by how many lanes were read.
    const bool one = Check.LanesWithQuantities.size() == 1;
    return (one ? ProgramText("Med LP-lösningens antal (LPAntal) i bana %1 och planerat antal "
                              "(Antal) i de andra banorna, i banornas hus:",
                              "With the LP solution's quantities (LPAntal) in lane %1 and the "
                              "planned quantities (Antal) in the other lanes, in the lanes' "
                              "houses:")
                : ProgramText("Med LP-lösningens antal (LPAntal) i banorna %1 och planerat antal "
                              "(Antal) i de andra banorna, i banornas hus:",
                              "With the LP solution's quantities (LPAntal) in lanes %1 and the "
                              "planned quantities (Antal) in the other lanes, in the lanes' "
                              "houses:"))
        .arg(LaneList(Check.LanesWithQuantities));
}

} // namespace

void TellLpSolutionInLanes(const LpImportResult &Result)
{
    // The result's (row, quantity) pairs become a hash keyed by Recnum for CheckPlanLanes; a
    // repeated row keeps its last quantity, as insert replaces.
    QHash<int, double> quantities;
    for (const auto &[recnum, quantity] : Result.Quantities)
        quantities.insert(recnum, quantity);
    WaitCursor wait;
    const PlanLanesCheck check = CheckPlanLanes(MastData->Calc(), quantities);
    // With nothing reported, no box is shown at all.
    if (check.Reported.isEmpty())
        return;
    AreaRunMessages box;
    box.Add(LanesReportHeading(check));
    for (const QString &line : check.Reported)
        box.Add(line);
    box.Show();
}

QStringList LanesOverfilledBy(const QHash<int, double> &Quantities)
{
    WaitCursor wait;
    // The lane lines of the plan as it stands are compared as text with those at Quantities. Only
    // lines new in the second are returned, so a lane already overfilled the same way is left out.
    const QStringList now = TYtCalcSnabb::LaneLines(CheckPlanLanes(MastData->Calc()).Lanes);
    QStringList over;
    // A lane over as much as it is now is not the transfer's doing.
    for (const QString &line :
         TYtCalcSnabb::LaneLines(CheckPlanLanes(MastData->Calc(), Quantities).Lanes))
        if (!now.contains(line))
            over << line;
    return over;
}

bool TransferPlanVersion(PlanTransfer Kind)
{
    if (!SettleOpenEdits())
        return false;
    // LanesOverfilledBy is passed as the check the transfer runs on its quantities.
    return RunPlanTransfer(MastData->ADOConn, Kind, LanesOverfilledBy);
}

void WriteLpStartingPlan()
{
    if (!SettleOpenEdits())
        return;
    WaitCursor wait;
    // Works on the main module's calc state, loader and connection while the wait cursor shows.
    WriteUtgAnt(MastData->Calc(), MastData->Loader(), MastData->ADOConn);
}

} // namespace brumeo
