#pragma once

// Scripted answers to the questions the crop and batch rules put to the
// crop form, registered for the helper's life. An unset answer is the one
// of no window (a cancelled dialog, nothing focused, no house choice).

#include "crops/rules/cropformquestions.h"

#include <functional>

namespace brumeo::test {

struct ScriptedCropForm : CropFormQuestions {
    ScriptedCropForm() { RegisterCropForm(this); }
    ~ScriptedCropForm() override { UnregisterCropForm(this); }
    ScriptedCropForm(const ScriptedCropForm &) = delete;
    ScriptedCropForm &operator=(const ScriptedCropForm &) = delete;

    std::function<OrderAnswer(OrderMode, int)> CropPlace, BatchPlace;
    std::function<NewBatchAnswer(Dataset &)> NewBatch;
    std::function<void(Dataset &)> StoreTemplate;
    CropFormHouses *Form = nullptr;
    bool BatchGrid = false, RowGrid = false, Active = false;

    OrderAnswer AskCropPlace(OrderMode Mode, int Proposal) override
    {
        return CropPlace ? CropPlace(Mode, Proposal) : OrderAnswer{};
    }
    NewBatchAnswer AskNewBatch(Dataset &Batches) override
    {
        return NewBatch ? NewBatch(Batches) : NewBatchAnswer{};
    }
    OrderAnswer AskBatchPlace(OrderMode Mode, int Proposal) override
    {
        return BatchPlace ? BatchPlace(Mode, Proposal) : OrderAnswer{};
    }
    CropFormHouses *Houses(Dataset &) override { return Form; }
    bool BatchGridFocused() override { return BatchGrid; }
    bool RowGridFocused() override { return RowGrid; }
    bool CropFormActive() override { return Active; }
    void StoreTemplateFields(Dataset &Odl) override
    {
        if (StoreTemplate)
            StoreTemplate(Odl);
    }
};

} // namespace brumeo::test
