#pragma once

// The question of the deletion of old budget rows: the month before which
// every budget row goes.

#include "platform/ui/forminstance.h"
#include "shell/olddatadialog.h"

namespace brumeo {

class TMonthDelForm : public TOmgDelOldForm {
    Q_OBJECT
public:
    explicit TMonthDelForm(QWidget *parent = nullptr);

protected:
    // Each month of the time axis once, in axis order; preset to the plan's
    // first month.
    void FillPeriods() override;
};

// The one instance, made when first used.
extern FormInstance<TMonthDelForm> MonthDelForm;

} // namespace brumeo
