/*
 * Holds the single registered crop form that the rules ask questions of; without one, CropForm
 * returns a static default whose answers are empty, false or null and whose stores do nothing.
 */
#include "crops/rules/cropformquestions.h"

namespace brumeo {

namespace {

CropFormQuestions *registered = nullptr;

} // namespace

OrderAnswer CropFormQuestions::AskCropPlace(OrderMode, int)
{
    return {};
}
NewBatchAnswer CropFormQuestions::AskNewBatch(Dataset &)
{
    return {};
}
OrderAnswer CropFormQuestions::AskBatchPlace(OrderMode, int)
{
    return {};
}
CropFormHouses *CropFormQuestions::Houses(Dataset &)
{
    return nullptr;
}
bool CropFormQuestions::BatchGridFocused()
{
    return false;
}
bool CropFormQuestions::RowGridFocused()
{
    return false;
}
bool CropFormQuestions::CropFormActive()
{
    return false;
}
QString CropFormQuestions::StartFieldText()
{
    return {};
}
void CropFormQuestions::TakeTypedPhaseRows(Dataset &)
{}
void CropFormQuestions::StoreTemplateFields(Dataset &)
{}
void CropFormQuestions::WorkRowText(Dataset &)
{}

CropFormQuestions &CropForm()
{
    // The static default lives for the whole run, so the returned reference always refers to an
    // object.
    static CropFormQuestions none;
    return registered ? *registered : none;
}

void RegisterCropForm(CropFormQuestions *Form)
{
    registered = Form;
}

void UnregisterCropForm(CropFormQuestions *Form)
{
    // Only the form currently registered can clear the registration, so unregistering a replaced
    // form leaves the newer one in place.
    if (registered == Form)
        registered = nullptr;
}

} // namespace brumeo
