#include "core/climatehooks.h"

#include "core/calcheadings.h"
#include "core/climatefiles.h"
#include "core/datamodule2.h"
#include "core/planheader.h"
#include "core/valjnytfil.h"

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
