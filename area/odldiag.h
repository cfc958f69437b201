#pragma once

// The window "Ytutnyttjande av hela odlingen - Dynamiskt": how the net area
// of every house is used in each screen period from the plan start, as one
// stacked bar per period as high as all houses together. Each house is a
// band cut into four segments: area of the batches running at the plan
// start (grey), of the chosen batch (red), of the other batches (blue) and
// free area (black); a yellow line marks the top of each band, and the
// house names stand at those tops.
//
// It draws what the last crop-form area calculation left in the calculation
// state and computes no areas itself: callers run the calculation for the
// chosen batch first (UsedYtaSnabb), then DrawDiagram.

#include "core/model/calcstate.h"
#include "platform/chart/chart.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

namespace brumeo {

class TOdlDiag : public Form {
public:
    explicit TOdlDiag(CalcState &State, QWidget *parent = nullptr);

    // Rebuilds the chart for the batch with Rnum OmgNr, its row Recnum when
    // given (two lanes may number their batches alike); TmSStart and TmSSlut
    // (its start and end) go into the title.
    void DrawDiagram(const QString &TmSStart, const QString &TmSSlut, int OmgNr, int Recnum = 0);

    Chart *Chart1 = nullptr;

    // Segment colours by segment 0..3 and the colour of the band tops.
    static QColor SegmentColor(int Segment);
    static const QColor BorderColor;

private:
    void Chart1GetAxisLabel(ChartAxis &Axis, double Value, QString &LabelText) const;
    void Chart1GetNextAxisLabel(ChartAxis &Axis, double &LabelValue, bool &Stop) const;
    void Chart1AfterDraw(Chart &Sender, QPainter &Painter) const;

    CalcState &state_;
    int planStart_ = 0; // time-axis index of the plan start at the last drawing
};

// The window of the program (made when first used).
extern FormInstance<TOdlDiag> OdlDiag;

// Runs the crop-form area calculation for the batch with Rnum OmgNr, its
// row Recnum, and shows the chart of it (the crop form's overview button
// and the redraw after a batch change).
void ShowAreaUseChart(CalcState &State, TOdlDiag &Window, int OmgNr, int Recnum,
                      const QString &TmSStart, const QString &TmSSlut);

} // namespace brumeo
