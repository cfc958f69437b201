#pragma once

namespace brumeo {

class TMainForm;
class TMarvoUtskForm;
class TVeckoProdValForm;

// Connects the main window's printout items to the print form: the
// printout settings window, the printouts started through the table of
// entry points (a printout not part of the program yet says so) and the
// gross-margin reports written as CSV files after the save dialog. Items of
// printouts outside these keep their "not available" handler.
void ConnectPrintMenus(TMainForm &main);

// The line-production print windows, made when first used: the plan
// status asks for its day on the program's calendar; the product dialog
// starts the product harvest overview.
TMarvoUtskForm *MakeMarvoUtskForm();
TVeckoProdValForm *MakeVeckoProdValForm();

} // namespace brumeo
