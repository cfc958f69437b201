#pragma once

// The window "All areas": the area use of all houses stacked as bands, one
// band per house as high as its net area (times its scale in the current
// house group), filled up to the area booked in each screen period. A click
// on a band chooses that house in "Diagram choice".

#include "area/owndiagrams.h"
#include "area/planareachartdata.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

class QStatusBar;

namespace brumeo {

class TAllHouses : public Form {
public:
    explicit TAllHouses(const CalcState &State, QWidget *parent = nullptr);

    QStatusBar *StatusBar1 = nullptr;
    TAllAreasPlot *Diagram = nullptr;

    // Rebuilds the chart's series from the booking tables: per house the
    // booked area, the same without the current batch when it was booked
    // last, and the area of batches that started before the plan start.
    void ReadData();
    // Chooses the house whose band holds pixel row y (the chart's mouse
    // press) and shows the choice.
    void DiagramMouseDown(int y);

protected:
    void FormShow() override;

private:
    const CalcState &state_;
    PlanAreaChartData data_;
};

extern FormInstance<TAllHouses> AllHouses;

} // namespace brumeo
