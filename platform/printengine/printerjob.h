#pragma once

// Sends a print document to one of the system's printers.

#include "platform/printengine/printdocument.h"

class QWidget;

namespace brumeo {

// Prints the document, first asking for the printer in the print dialog
// (a child of DialogParent while it shows) when AskPrinter. False when the
// dialog was cancelled: nothing is printed then. Throws PrintEngineError
// when no printer is installed or the printer fails.
bool PrintOnPrinter(const PrintDocument &Doc, bool AskPrinter, QWidget *DialogParent);

} // namespace brumeo
