#pragma once

// The questions the batch rules put to the user while a batch is inserted,
// copied or moved: the time point and number of plants of a new batch
// (the dialog "Skapa omgång") and the place of a batch in the plan's batch
// order. The crop windows install the dialogs here at start-up; the rules
// call the hooks (tests install their own answers). An empty hook answers
// as a cancelled dialog.

#include <QString>

#include <functional>

namespace brumeo {

class Dataset;

// What the new-batch dialog handed back: the typed time point (a period
// text, cut to 8 characters) and number of plants (0 when the text was no
// number). ok is false after "Avbryt".
struct NewBatchAnswer {
    bool ok = false;
    QString TmS;      // OmgInsTmS
    double Antal = 0; // OmgInsAntal
};

// Why a place in the order is asked for: a new batch or crop, a copy, or a
// move of an existing one (only the question differs).
enum class OrderMode { Insert, Move, Copy };

// The place chosen in the batch or crop order: the batch (crop) goes before
// the one that now has this Rnum; one past the last means last. -1 and ok
// false after "Avbryt".
struct OrderAnswer {
    bool ok = false;
    int Pos = -1;
};

struct BatchDialogHooks {
    // The new-batch dialog; the current row of Batches (its TmsStart,
    // TmsSlut and Antal) gives the proposals, the plan start when it is
    // empty.
    std::function<NewBatchAnswer(Dataset &Batches)> AskNewBatch;
    // The batch-order dialog, standing on the batch with Rnum Proposal.
    std::function<OrderAnswer(OrderMode Mode, int Proposal)> AskBatchPlace;
};
extern BatchDialogHooks BatchDialogHook;

// The hooks called as a rule calls them: a missing hook answers Cancel.
NewBatchAnswer AskNewBatch(Dataset &Batches);
OrderAnswer AskBatchPlace(OrderMode Mode, int Proposal);

} // namespace brumeo
