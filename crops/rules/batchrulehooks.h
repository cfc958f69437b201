#pragma once

// What the batch rules need of the windows: the crop forms' controls, the
// area chart and the picture viewer. (The dialogs a batch insert asks are
// behind crops/rules/batchdialogs.h.) The crop windows fill these in at
// start-up; an empty hook is skipped, so the rules work with no crop form
// open (tests fill them with scripted stand-ins).

#include "core/model/planmodel.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace brumeo {

class Dataset;

// The crop form's house choice of the batch it shows, with the texts of its
// house-row fields (phases 1..3) and move fields (moves 1 and 2) and their
// texts on entry, which the form compares on exit to see a change. The
// batch rules read and write it; the form shows it.
struct CropFormHouses {
    ValWeekNY HVal{};
    PhaseSlotsType Slots{};
    std::uint8_t Phases = 1;
    HRType HR{};
    std::array<QString, 3> HouseRowText, HouseRowEntry;
    std::array<QString, 2> MoveText, MoveEntry;
};

struct BatchRuleHooks {
    // ---- Crop form ------------------------------------------------------
    // The house choice of the crop form showing a batch; null when none.
    std::function<CropFormHouses *()> Houses;
    // A batch grid of the crop form is the active control.
    std::function<bool()> BatchGridFocused;
    // The batch-row grid of the crop form has the focus.
    std::function<bool()> RowGridFocused;
    // The crop form is the active form.
    std::function<bool()> CropFormActive;
    // Takes the move points typed in the crop form into the batch and
    // recomputes the phases of Houses() (ValjVecka).
    std::function<void(Dataset &Batch)> TakeMovePoints;
    // Shows the batch's move points and house rows from Houses()
    // (SkrivVeckoRad, OmgHusRad).
    std::function<void(Dataset &Batch)> ShowMovePoints;
    // The text of the batch start field, and giving it the focus (in the
    // crop form or the line-production crop form, whichever shows its batch
    // page).
    std::function<QString()> StartFieldText;
    std::function<void()> FocusStartField;
    // The batch-row insert refused: the focus goes to the lighting start
    // field when the lighting panel shows, else to the product list.
    std::function<void()> FocusLightingOrProduct;
    std::function<void()> RepaintBatchGrids;
    // Captions of the crop form: the time-adjustment label and the status
    // line; the outcome field painted red (true) or normal.
    std::function<void(const QString &)> SetJustIndicator;
    std::function<void(const QString &)> SetStatusLine;
    std::function<void(bool Red)> MarkOutcome;

    // ---- Other windows --------------------------------------------------
    // The picture viewer is shown; show a picture file (empty: clear it).
    std::function<bool()> PictureViewerShown;
    std::function<void(const QString &File)> ShowPicture;
    // The area chart is shown; recompute the area use around batch Rnum and
    // redraw it over Start..Slut.
    std::function<bool()> AreaChartShown;
    std::function<void(int Rnum, const QString &Start, const QString &Slut)> RedrawAreaChart;
};
extern BatchRuleHooks BatchHooks;

} // namespace brumeo
