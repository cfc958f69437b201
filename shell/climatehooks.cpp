/*
 * Wires the climate readers and the upgrade's file choice into hooks, capturing the program folder
 * by value so each hook still has it after this call returns.
 */
#include "shell/climatehooks.h"

#include "core/db/schemamodule.h"
#include "core/planfile/calcheadings.h"
#include "core/planfile/planheader.h"
#include "core/time/climatefiles.h"
#include "shell/climatefilechoice.h"

namespace brumeo {

void InstallClimateHooks(const QString &ProgramDir, TDataModule2 *Dm)
{
    PlanHeaderHook.readOldClimateFile = [ProgramDir](const QString &name) {
        ReadClimatePtt(ProgramDir, name);
    };
    PlanHeaderHook.readCalcHeadings = [ProgramDir] { ReadKalkRub(ProgramDir); };
    if (Dm)
        Dm->ChooseClimateFile = [] {
            return ValjNyTFil && ValjNyTFil->ShowModal() == ModalResult::Ok;
        };
}

} // namespace brumeo
