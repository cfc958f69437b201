#pragma once

namespace brumeo {

class TMainForm;

// Connects the main window's LP menu items for the solution import, the
// LP starting plan and the moves between the plan versions ("Flytta
// alternativplaner"). Each needs an open plan.
void ConnectLpMenu(TMainForm &main);

} // namespace brumeo
