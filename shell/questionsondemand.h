#pragma once

// The rules of the main and the development-time data modules ask their
// window (the crop form, the planning forms) while they run. The windows are
// made when first used, so until then one of these answers in the window's
// place: a question only a window could have raised (its focus, its typed
// fields) is answered as by a window never shown, any other makes the window
// and asks it. A window once made registers itself and answers directly.

#include "crops/rules/cropformquestions.h"
#include "devplan/data/planningform.h"
#include "platform/ui/forminstance.h"

namespace brumeo {

class TDevKultForm;
class TKultForm;

class CropFormOnDemand : public CropFormQuestions {
public:
    explicit CropFormOnDemand(FormInstance<TKultForm> &Form) : form_(Form) {}

    OrderAnswer AskCropPlace(OrderMode Mode, int Proposal) override;
    NewBatchAnswer AskNewBatch(Dataset &Batches) override;
    OrderAnswer AskBatchPlace(OrderMode Mode, int Proposal) override;
    CropFormHouses *Houses(Dataset &Batches) override;
    bool BatchGridFocused() override;
    bool RowGridFocused() override;
    bool CropFormActive() override;
    QString StartFieldText() override;
    void TakeTypedPhaseRows(Dataset &Batch) override;
    void StoreTemplateFields(Dataset &Odl) override;
    void WorkRowText(Dataset &ArbRad) override;

private:
    CropFormQuestions *Made();
    CropFormQuestions &Make();
    FormInstance<TKultForm> &form_;
};

template <class T> class PlanningFormOnDemand : public PlanningFormQuestions {
public:
    explicit PlanningFormOnDemand(FormInstance<T> &Form) : form_(Form) {}

    NewBatchAnswer AskNewLaneBatch(TDevData &Data, Dataset &Batches) override
    {
        return Make().AskNewLaneBatch(Data, Batches);
    }
    OrderAnswer AskBatchPlace(OrderMode Mode, int Proposal) override
    {
        return Make().AskBatchPlace(Mode, Proposal);
    }
    OrderAnswer AskCropPlace(OrderMode Mode, int Proposal) override
    {
        return Make().AskCropPlace(Mode, Proposal);
    }
    bool BatchGridFocused() override
    {
        PlanningFormQuestions *made = form_.Made();
        return made && made->BatchGridFocused();
    }
    void ShowBatchPhases(Dataset &CropBatch, Dataset &LaneBatch) override
    {
        if (PlanningFormQuestions *made = form_.Made())
            made->ShowBatchPhases(CropBatch, LaneBatch);
    }
    void ShowTemplatePhases(Dataset &Odl) override
    {
        if (PlanningFormQuestions *made = form_.Made())
            made->ShowTemplatePhases(Odl);
    }
    void StoreTemplateFields(Dataset &Odl) override
    {
        if (PlanningFormQuestions *made = form_.Made())
            made->StoreTemplateFields(Odl);
    }
    void ClearTemplateFields() override
    {
        if (PlanningFormQuestions *made = form_.Made())
            made->ClearTemplateFields();
    }

private:
    PlanningFormQuestions &Make() { return *form_.get(); }
    FormInstance<T> &form_;
};

} // namespace brumeo
