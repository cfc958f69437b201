#pragma once

// The plan versions of a batch are columns of Omg: Antal (the current
// plan), LPAntal (the LP optimum), OrgAntal (the archive plan; whole trays
// in line production) and SimAntal (the LP starting plan). A transfer
// copies one version into another for the batches of the current house
// group (all groups for "0") that take part in the planning window
// (CurrentPlanWindowTexts): those overlapping it (last time point TmSUtv9
// at or after its start, first time point TmSUtv0 before its end), for
// SimToAntal those starting in it.
//
// In line production the archive holds trays: AntalToMem and LPToMem
// store 1000 x quantity / plants per tray rounded to whole trays, MemToAntal
// turns trays back into thousands of plants (so a quantity that is not a
// whole number of trays comes back as the whole trays nearest to it). The
// crop is the batch's own (its group and code). A batch whose crop is
// unknown or has no plants per tray cannot be counted in trays: it is
// passed over, its target left as it was. An empty source stays empty in
// the archive; a transfer into the current plan gives such batches 0.
//
// Each transfer is one command: the status line, the confirmation (only
// Yes goes on), then, when there is any, one more question naming what
// the transfer will pass over (with the crops), give 0 (batches without a
// source value, and batches with a source value of 0 that now have a
// quantity) or round to whole trays, where only Yes goes on; every write
// in one transaction, the plan reloaded after a transfer into Antal (the
// calculations read Antal from memory), the closing message, which names
// the batches passed over again. A window without batches is said so, and
// nothing is reloaded. The texts of the Part's own messages are Swedish in
// both languages, as all LP texts; what is added to them follows the
// program language.

#include "platform/db/connection.h"

namespace brumeo {

enum class PlanTransfer {
    LPtoAntal,  // LP optimum -> current plan
    MemToAntal, // archive -> current plan
    SimToAntal, // LP starting plan -> current plan
    AntalToMem, // current plan -> archive
    LPToMem,    // LP optimum -> archive
};

// True when the batches were written; false after any answer but Yes or
// when no batch lies in the window.
bool RunPlanTransfer(Connection &Conn, PlanTransfer Kind);

// Whether the transfer writes the current plan (the planning windows then
// rebuild their lane list and area use).
bool TransfersIntoAntal(PlanTransfer Kind);

} // namespace brumeo
