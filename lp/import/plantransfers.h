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
// A transfer takes only the batches its source has a value for: a batch
// without one (for the LP optimum: a batch the LP model never held, made
// or copied after the LP run, or left out of it) is passed over and left
// as it is, counted apart from the batches whose source value is 0.
//
// In line production the archive holds trays: AntalToMem and LPToMem
// store 1000 x quantity / plants per tray rounded to whole trays, MemToAntal
// turns trays back into thousands of plants. A batch whose archived trays
// are its current quantity to the nearest whole tray keeps its quantity,
// so that "Plan --> Arkiv" and back changes nothing; a batch whose
// quantity has changed since gets the archive's trays. The crop is the
// batch's own (its group and code). A batch whose crop is unknown or has
// no plants per tray cannot be counted in trays: it is passed over, its
// target left as it was.
//
// Each transfer is one command: the status line, the confirmation (only
// Yes goes on), then, when there is any, one more question naming what
// the transfer will pass over (for want of a source value or of plants per
// tray), give 0 (batches with a source value of 0 that now have a
// quantity) or round to whole trays, each as the first ten batches and how
// many more, and the lanes the new quantities would overfill; only Yes
// goes on. Every write goes through the one write of a batch's versions
// (WriteBatchVersions) in one transaction; the plan is reloaded after a
// transfer into Antal (the calculations read Antal from memory); the
// closing message names again what was passed over, given 0 or rounded. A
// window without batches is said so, and nothing is reloaded. The texts of
// the Part's own messages are Swedish in both languages, as all LP texts;
// the second question follows the program language, and what the closing
// message adds is Swedish as the message itself, so that one box never
// mixes the two.

#include "platform/db/connection.h"

#include <QHash>
#include <QStringList>

#include <functional>

namespace brumeo {

enum class PlanTransfer {
    LPtoAntal,  // LP optimum -> current plan
    MemToAntal, // archive -> current plan
    SimToAntal, // LP starting plan -> current plan
    AntalToMem, // current plan -> archive
    LPToMem,    // LP optimum -> archive
};

// In line production, what a transfer into the current plan would do to
// the lanes: asked with the quantities it would write (thousands of
// plants, by the batch's row Recnum), it gives the lines to tell the
// grower of the lanes these quantities overfill where the plan as it
// stands fits them (which lane, which periods, how much); none when they
// fit.
using LaneOverfillCheck = std::function<QStringList(const QHash<int, double> &Quantities)>;

// True when the batches were written; false after any answer but Yes or
// when no batch lies in the window.
bool RunPlanTransfer(Connection &Conn, PlanTransfer Kind, const LaneOverfillCheck &Lanes = {});

// Whether the transfer writes the current plan (the planning windows then
// rebuild their lane list and area use).
bool TransfersIntoAntal(PlanTransfer Kind);

} // namespace brumeo
