#pragma once

namespace brumeo {

class TMainForm;

// Connects the main window's printout items to the print form: the
// printout settings window, the printouts started through the table of
// entry points (a printout not part of the program yet says so) and the
// gross-margin reports written as CSV files after the save dialog. Items of
// printouts outside these keep their "not available" handler.
void ConnectPrintMenus(TMainForm &main);

} // namespace brumeo
