#pragma once

namespace brumeo {

class TMainForm;

// Connects the main window's printout items to the print form: the
// printout settings window and the printouts started through the table of
// entry points (a printout not part of the program yet says so). Items of
// printouts outside that table keep their "not available" handler.
void ConnectPrintMenus(TMainForm &main);

} // namespace brumeo
