#pragma once

// "Skapa omgång (LP)": the time point and number of plants of one new batch
// of a development-time planning form, asked by the batch insert rule of
// the planning's data module when the crop has a growing template. It is
// the general new-batch dialog on the asking module's template, its time
// point labelled by the planning's template use and periods.

#include "crops/omginsform.h"
#include "platform/ui/forminstance.h"

namespace brumeo {

class TDevData;

class TOmgInsLPForm : public TOmgInsForm {
    Q_OBJECT
public:
    explicit TOmgInsLPForm(QWidget *parent = nullptr);

    // Proposes from the current row of Batches (the plan start and 0 plants
    // when it is empty), shows Data's template, and returns what was typed.
    NewBatchAnswer Ask(TDevData &Data, Dataset &Batches);

protected:
    DataSource *TemplateSource() override;
    QString Caption() const override;
    int CropType() const override;

private:
    TDevData *data_ = nullptr;
};

extern FormInstance<TOmgInsLPForm> OmgInsLPForm;

} // namespace brumeo
