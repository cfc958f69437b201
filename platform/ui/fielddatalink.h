#pragma once

#include "platform/db/datasource.h"
#include "platform/db/field.h"

#include <QString>
#include <functional>

namespace brumeo {

// The link of a data-aware control to one field of a data source's
// dataset. It finds the field again whenever the dataset opens or the
// source switches datasets, and calls the control back when the shown
// value must be read again or written to the field.
class FieldDataLink : public DataLink {
public:
    void SetFieldName(const QString &name);
    const QString &FieldName() const { return fieldName_; }
    // The bound field of the open dataset, or nullptr. While a dataset
    // closes, its controls hear of it one by one: a control asked before
    // its turn (the focus handed on by one already disabled) finds no
    // field rather than one that has left the dataset.
    Field *GetField() const { return field_ && field_->Index() >= 0 ? field_ : nullptr; }

    // Whether the control may change the field now: a field and dataset
    // that are open and writable.
    bool CanModify() const;
    // Puts the dataset into edit state when the user starts changing the
    // value (if the source allows it); on an empty page that starts the
    // record, and the control keeps the focus (newrecordfocus.h). False
    // when that was not possible.
    bool Edit();
    bool Editing() const;

    // Control callbacks.
    std::function<void()> OnDataChange; // show the field's value again
    std::function<void()> OnEditingChange;
    std::function<void()> OnUpdateData; // write the pending entry
    std::function<bool()> OnFocusControl; // take the focus when shown

    // The control has an entry not yet written to the field.
    bool Modified = false;

    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled() override;
    void RecordChanged(Field *field) override;
    void EditingChanged() override;
    void UpdateData() override;
    bool FocusControl(Field &field) override;

private:
    void bind();
    void reload();

    QString fieldName_;
    Field *field_ = nullptr;
};

} // namespace brumeo
