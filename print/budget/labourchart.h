#pragma once

// "Arbetsåtgång per vecka" (per month or day on such plans): per planning period a row of characters that
// sets the labour the plan needs against the labour of the permanent staff
// and the grower's own, on a scale of 120 columns, and a legend with the
// totals in hours. It reads the time axis in memory and writes nothing
// else than the document.

#include <QString>

namespace brumeo {

class TUtskrifter;

// The chart of one period, k its place in the plan (0 for the first), on
// Scale columns per hour: "A" over the need covered by permanent staff,
// "E" by own labour, "T" beyond both; blanks up to the available labour
// with a dot where each kind ends; the marker before it and the need in
// hours after it.
QString LabourRowText(int k, double Scale, double FastArbete, double EgetArbete, double Arbete);

// The full scale in hours: the next multiple of 60 above the largest value.
double LabourChartTop(double largest);

// Mode 0 shows the preview, any other value prints (the printer dialog
// first when PrSetup).
void ArbetsPlot(TUtskrifter &form, int Mode, bool PrSetup);

} // namespace brumeo
