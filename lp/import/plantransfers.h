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
// turns trays back into thousands of plants. The crop is the batch's own
// (its group and code); a batch whose crop is unknown or has no plants per
// tray gets 0. An empty source stays empty in the archive; a transfer into
// the current plan gives such batches 0, after saying how many batches
// that concerns (only Yes goes on).
//
// Each transfer is one command: the status line, the confirmation (only
// Yes goes on), every write in one transaction, the plan reloaded after a
// transfer into Antal (the calculations read Antal from memory), the
// closing message. Texts are Swedish in both languages, as all LP texts.

#include "platform/db/connection.h"

namespace brumeo {

enum class PlanTransfer {
    LPtoAntal,  // LP optimum -> current plan
    MemToAntal, // archive -> current plan
    SimToAntal, // LP starting plan -> current plan
    AntalToMem, // current plan -> archive
    LPToMem,    // LP optimum -> archive
};

// True when the batches were written; false after any answer but Yes.
bool RunPlanTransfer(Connection &Conn, PlanTransfer Kind);

// Whether the transfer writes the current plan (the planning windows then
// rebuild their lane list and area use).
bool TransfersIntoAntal(PlanTransfer Kind);

} // namespace brumeo
