#pragma once

// Calls from the crop, work-row, growing-template and lighting-week rules
// to the crop data form and the crop-order dialog. The rules run without
// any window: the form fills these in when it is made at start-up, and an
// empty hook is skipped. The form decides itself whether to show anything
// before the program has finished starting.

#include "crops/rules/batchdialogs.h"
#include "crops/rules/workrowlayout.h"

#include <QString>

#include <functional>

namespace brumeo {

class Dataset;

struct CropFormHooks {
    // The crop-order dialog in mode Insert, standing on the crop with Rnum
    // Proposal: where a new crop goes. A missing hook answers as a
    // cancelled dialog.
    std::function<OrderAnswer(OrderMode Mode, int Proposal)> AskCropPlace;

    // The labels, work-row columns and lighting panels of the crop type.
    std::function<void(const WorkRowLayout &)> ShowWorkRows;
    // The cost units of the crop type (after every layout change).
    std::function<void()> ShowCostUnits;
    // The focus to the crop code field (after a crop insert).
    std::function<void()> FocusCropCode;
    // The form's status line (empty text: clear it).
    std::function<void(const QString &)> SetStatus;

    // The template fields of the form (phases, moves and house rows)
    // emptied: before the crop changes and after a template is deleted.
    std::function<void()> ClearTemplateFields;
    // The form's template fields stored into the template row that is
    // about to be posted (moves, phases, house choice, house-row texts).
    std::function<void(Dataset &Odl)> StoreTemplateFields;
    // The template's phases, moves and house rows shown in the form.
    std::function<void(Dataset &Odl)> ShowTemplateFields;
    // A template was made: the batch-row grid repainted, the focus to the
    // template-row grid.
    std::function<void()> TemplateCreated;

    // A work row is about to be posted: the form turns a digit typed in
    // the description column into the name of that kind of step.
    std::function<void(Dataset &ArbRad)> WorkRowText;
};
extern CropFormHooks CropFormHook;

} // namespace brumeo
