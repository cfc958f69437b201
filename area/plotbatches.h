#pragma once

// The window "Alla omgångar": the batches booked into the house chosen in
// "Diagram choice", one stacked band per batch, with a legend that a click
// switches on and off.

#include "area/owndiagrams.h"
#include "area/planareachartdata.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

namespace brumeo {

class TfrmPlotBatches : public Form {
public:
    explicit TfrmPlotBatches(const CalcState &State, QWidget *parent = nullptr);

    TAreaPlot *Chart = nullptr;

protected:
    void FormShow() override;

private:
    PlanAreaChartData data_;
};

extern FormInstance<TfrmPlotBatches> frmPlotBatches;

} // namespace brumeo
