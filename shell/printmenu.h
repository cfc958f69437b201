#pragma once

namespace brumeo {

class TMainForm;
class TMarvoUtskForm;
class TVeckoProdValForm;

// Connects the main window's printout items to the print form: the
// printout settings window, the printouts started through the table of
// entry points and the gross-margin reports written as CSV files after the
// save dialog.
void ConnectPrintMenus(TMainForm &main);

// The line-production print windows, made when first used: the plan
// status asks for its day on the program's calendar; the product dialog
// starts the product harvest overview.
TMarvoUtskForm *MakeMarvoUtskForm();
TVeckoProdValForm *MakeVeckoProdValForm();

} // namespace brumeo
