/*
 * Binds a control to one named field of its source's dataset and turns dataset notifications into
 * control callbacks. bind finds field_ by name only while the dataset is active and the name is
 * set, then reload clears Modified and asks the control to redisplay. Edit puts the dataset into
 * edit state on the user's first change, if CanModify and AutoEdit allow it.
 */
#include "platform/ui/fielddatalink.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/newrecordfocus.h"

#include <optional>

namespace brumeo {

void FieldDataLink::SetFieldName(const QString &name)
{
    fieldName_ = name;
    bind();
}

void FieldDataLink::bind()
{
    Dataset *ds = DataSet();
    field_ = (ds && ds->Active() && !fieldName_.isEmpty()) ? ds->FindField(fieldName_) : nullptr;
    reload();
}

void FieldDataLink::reload()
{
    // A reload discards any pending entry, so the value shown matches the field.
    Modified = false;
    if (OnDataChange)
        OnDataChange();
}

bool FieldDataLink::CanModify() const
{
    const Dataset *ds = DataSet();
    return field_ && ds && ds->Active() && !field_->ReadOnly && !field_->IsCalculated()
           && ds->CanModify();
}

bool FieldDataLink::Editing() const
{
    const Dataset *ds = DataSet();
    return ds && (ds->State() == DatasetState::Edit || ds->State() == DatasetState::Insert);
}

bool FieldDataLink::Edit()
{
    if (!CanModify())
        return false;
    if (!Editing()) {
        if (!GetDataSource()->AutoEdit)
            return false;
        Dataset *ds = DataSet();
        // On an empty page the change starts the record, and the grower
        // types on here.
        std::optional<RecordStartedInControl> starting;
        // The guard exists only when the page is empty and lasts through ds->Edit().
        if (ds->IsEmpty())
            starting.emplace();
        ds->Edit();
    }
    // Reports the state after Edit rather than assuming that it worked.
    return Editing();
}

void FieldDataLink::ActiveChanged()
{
    bind();
}

void FieldDataLink::DataSetChanged()
{
    // Binds again when the field is missing, has been renamed (ignoring case), has a negative
    // index, or the dataset is gone; otherwise it only redisplays.
    if (!field_ || fieldName_.compare(field_->FieldName(), Qt::CaseInsensitive) != 0 || !DataSet()
        || field_->Index() < 0)
        bind();
    else
        reload();
}

void FieldDataLink::DataSetScrolled()
{
    reload();
}

void FieldDataLink::RecordChanged(Field *field)
{
    // A null field means the whole record changed; changes to other fields are ignored.
    if (!field || field == field_)
        reload();
}

void FieldDataLink::EditingChanged()
{
    if (OnEditingChange)
        OnEditingChange();
}

void FieldDataLink::UpdateData()
{
    if (Modified && OnUpdateData)
        OnUpdateData();
    Modified = false;
}

bool FieldDataLink::FocusControl(Field &field)
{
    return &field == field_ && OnFocusControl && OnFocusControl();
}

} // namespace brumeo
