#pragma once

// The batch print of the printout settings: every row marked for printing,
// in the order of its number, straight to the printer.

#include <QStringList>

namespace brumeo {

class TUtskrifter;
class TUtskrValForm;

struct BatchPrintResult {
    QStringList printed;    // "Nr - name" of each printout started
    QStringList notBuilt;   // of each marked printout not part of the program yet
    QStringList stopped;    // of each printout stopped by its budget's refusal
    bool cancelled = false; // a period dialog was cancelled
};

// Walks table Utskrifter by Nr and starts each marked row's printout in
// print mode. Guarded printouts are refused with a message while the area
// planning is not done; Cancel in a period dialog ends the run. A printout
// whose budget refuses (it says why) is passed over and the run goes on.
// Printouts not part of the program yet are named in one closing message.
// An error of a printout ends the run (its document closed) and goes on to
// the caller.
BatchPrintResult RunBatchPrint(TUtskrifter &form, TUtskrValForm &periods);

} // namespace brumeo
