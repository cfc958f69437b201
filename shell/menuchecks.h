#pragma once

// The checks main-menu commands make before they open a window or start a
// printout. Each returns true when the command may go on; otherwise it has
// said why (or the user has declined) and nothing has been changed.

namespace brumeo {

// An open plan: otherwise "Ingen plan är vald!".
bool PlanCheck();
// At least one batch in the plan: otherwise "Inga omgångar är upplagda i
// denna plan!".
bool BatchCheck();
// With at least two batches and the area planning not done, asks whether
// to print anyway: true only for Yes.
bool AreaQuestion();
// With at least two batches and the area planning not done: "Definiera hus
// och antal först!".
bool AreaRequirement();
// A current lane other than "0": otherwise "Bana får ej vara satt till 0 !".
bool LaneCheck();
// "Vänta ......." in the status line before a large window is shown.
void ShowWaitText();

} // namespace brumeo
