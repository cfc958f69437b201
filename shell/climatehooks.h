#pragma once

// Hands the climate files and the calculation headings to the routines that
// need them but must not know their units: the plan header reader (the older
// climate file of an old plan), the new-plan header (the headings) and the
// upgrade of the schema module (the climate-file choice).

#include <QString>

namespace brumeo {

class TDataModule2;

// Fills PlanHeaderHook.readOldClimateFile and .readCalcHeadings with the
// readers on ProgramDir, and, when Dm is given, Dm->ChooseClimateFile with
// the dialog ValjNyTFil (true only when it closes with a saved choice). Call
// it at start-up once the schema module and ValjNyTFil exist, and again for
// every new schema module.
void InstallClimateHooks(const QString &ProgramDir, TDataModule2 *Dm);

} // namespace brumeo
