#pragma once

// The question of the deletion of old budget rows: the month before which
// every budget row goes.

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

// The one instance, created at start-up.
extern TMonthDelForm *MonthDelForm;

} // namespace brumeo
