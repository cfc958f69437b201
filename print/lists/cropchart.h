#pragma once

// The crop chart: one text line per batch of the chosen crops over the
// plan's periods, one character a period in the line-drawing face: a bar
// from the batch's first to its last row with the first letter of each
// row's work step, "F" over the periods of selling after a harvest row and
// "H" at the first two moves; grid marks at period 1 of each year and at
// every fifth period, a ruler with the year and every tenth period number.
// Beside each line the crop code, the batch, "<" or ">" for a batch
// reaching before or beyond the plan, the plants planted and the number to
// sell. 45 lines a page in blocks of five, and a legend at the end. The
// face shrinks from 8 points to fit the page, down to 6: a plan longer than
// that takes is charted in spans of periods, one after the other, each
// span's pages with every batch line and the texts beside it.
// nr is the number in the page header. Always portrait.

#include <QString>
#include <QStringList>

namespace brumeo {

class TUtskrifter;

void KulturDiagram(TUtskrifter &form, int nr, int Mode, bool PrSetup);

// The most periods the chart draws from the plan start.
inline constexpr int CropChartColumns = 405;

} // namespace brumeo
