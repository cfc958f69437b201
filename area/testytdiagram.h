#pragma once

// The crop window's small test chart: one bar series of five fixed bars on
// fixed axes (1..30 across, 0..800 up), drawn after the crop-form area
// calculation has run for the current batch. It shows no figure of the plan;
// each drawing adds the same five bars again, since the series is never
// cleared.

#include "platform/chart/chart.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

namespace brumeo {

class BarSeries;

class TTestYtdiagram : public Form {
public:
    explicit TTestYtdiagram(QWidget *parent = nullptr);

    // Adds the five fixed bars to Series1.
    void DrawDiagram();

    Chart *Chart1 = nullptr;
    BarSeries *Series1 = nullptr;
};

// The window of the program (made when first used).
extern FormInstance<TTestYtdiagram> TestYtdiagram;

} // namespace brumeo
