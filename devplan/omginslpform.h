#pragma once

// "Skapa omgång (LP)": the time point and number of plants of one new batch
// of a development-time planning form, asked by the batch insert rule of
// the planning's data module when the crop has a growing template. It is
// the general new-batch dialog on the asking module's template, its time
// point labelled by the planning's template use and periods. In line
// production with development times (template use 4) it proposes the
// lane's normal quantity for the harvest period typed, the batch's own in a
// plan of weeks or months, and says so beside the number; the number is
// read as the lane's quantities are (lanequantity.h).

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
    // In the line-production module the lane's reading of a typed
    // quantity (lanequantity.h): a whole number counts trays.
    TypedQuantity ReadQuantity(const QString &Text) const override;
    void Proposed() override;

private:
    // The normal quantity for the time point in Edit1, in QuantityNote
    // and, unless the grower typed a number of his own, in Edit2.
    void ShowNormalQuantity();

    TDevData *data_ = nullptr;
    QString proposedAntal_; // the number the dialog last put in Edit2
};

extern FormInstance<TOmgInsLPForm> OmgInsLPForm;

} // namespace brumeo
