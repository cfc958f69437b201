#pragma once

// What the crop and batch rules ask of the crop windows while they run: the
// place of a new crop or batch in the plan's order, the time point and
// quantity of a batch made from a template, the house choice the crop form
// shows, and which of its controls has the focus. The crop data form
// implements these questions and registers itself; tests register scripted
// answers. With nothing registered every question is answered as a
// cancelled dialog or a window that is not shown.

#include "core/model/housechoice.h"
#include "core/model/planmodel.h"

#include <QString>

#include <array>
#include <cstdint>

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

// The crop form's house choice of the batch it shows, the move points its
// phases follow, with the texts of its house-row fields (phases 1..3) and move fields (moves 1 and 2) and their
// texts on entry, which the form compares on exit to see a change. The
// batch rules read and write it; the form shows it.
struct CropFormHouses {
    ValWeekNY HVal{};
    PhaseSlotsType Slots{};
    std::uint8_t Phases = 1;
    MovePoints Moves;
    HRType HR{};
    std::array<QString, 3> HouseRowText, HouseRowEntry;
    std::array<QString, 2> MoveText, MoveEntry;
};

class CropFormQuestions {
public:
    virtual ~CropFormQuestions() = default;

    // The crop-order dialog standing on the crop with Rnum Proposal: where
    // a new crop goes.
    virtual OrderAnswer AskCropPlace(OrderMode Mode, int Proposal);
    // The new-batch dialog; the current row of Batches (its TmsStart,
    // TmsSlut and Antal) gives the proposals, the plan start when it is
    // empty.
    virtual NewBatchAnswer AskNewBatch(Dataset &Batches);
    // The batch-order dialog standing on the batch with Rnum Proposal.
    virtual OrderAnswer AskBatchPlace(OrderMode Mode, int Proposal);

    // The house choice of the crop form that shows the batches of Batches;
    // null when no form shows them.
    virtual CropFormHouses *Houses(Dataset &Batches);
    // A batch grid of the crop form is the active control.
    virtual bool BatchGridFocused();
    // The batch-row grid of the crop form has the focus.
    virtual bool RowGridFocused();
    // The crop form is the active form.
    virtual bool CropFormActive();
    // The text of the batch start field of the form showing the batch page.
    virtual QString StartFieldText();

    // The move points and house rows typed in the form and not left yet
    // taken into the batch about to be posted: the phases and house choice
    // of Houses() follow them. Refuses the post (SilentAbort, after a
    // warning) when the rule of a batch's time points refuses the moves or a
    // house row names no house or a phase the batch does not have.
    virtual void TakeTypedPhaseRows(Dataset &Batch);
    // The form's template fields (moves, phases, house choice, house-row
    // texts) stored into the template row about to be posted.
    virtual void StoreTemplateFields(Dataset &Odl);
    // A work row is about to be posted: a digit typed in its description
    // column becomes the name of that kind of step.
    virtual void WorkRowText(Dataset &ArbRad);
};

// The registered window (or the one answering as if no window were shown).
CropFormQuestions &CropForm();
// Registers Form as the one asked; a later registration replaces it.
// Unregistering anything but the registered window changes nothing.
void RegisterCropForm(CropFormQuestions *Form);
void UnregisterCropForm(CropFormQuestions *Form);

} // namespace brumeo
