#pragma once

// What the labour chart and the fuel chart share: charts drawn with
// characters only, one row per planning period, in the fixed-pitch
// line-drawing face (the 8-bit codes below are shown as line shapes).

#include <QChar>
#include <QString>

namespace brumeo {

class ReportCells;
class TUtskrifter;

// Width of the box a chart row is written in.
inline constexpr double ChartRowBox = 1900;

inline const QChar ChartHorizontal = QChar(0xC4);
inline const QChar ChartCross = QChar(0xC5);
inline const QChar ChartVertical = QChar(0xB3);
inline const QChar ChartDot = QChar(0xF9);

inline const QString LineDrawFace = QStringLiteral("MS LineDraw");

// A cross, then Segments times (SegmentLength - 1 horizontal lines and a
// cross).
QString ChartAxis(int Segments, int SegmentLength);

// The row marker of plan period k (0 for the first): a cross every fourth
// period, else a vertical line.
QChar ChartMarker(int k);
// The label of plan period k: the short text of its period code every
// fourth period, else a blank.
QString ChartPeriodLabel(int k, int Code);

// The time-axis index of the plan's first period and the number of plan
// periods that lie on the axis.
struct ChartPeriods {
    int first = 0;
    int count = 0;
};
ChartPeriods PlanChartPeriods();

// Sets the font and measures its line height into form.LineHeight.
void ChartFont(TUtskrifter &form, const QString &face, double size);
// The line-drawing face in the largest size up to Size in which Widest
// fits between Left and the right margin; its line height measured.
void FittedLineDrawFont(TUtskrifter &form, double Size, double Left, const QString &Widest);

// Five right-aligned scale labels of the given width after the previous
// cell: Top / Divisions x n for n = 1 .. 5, in whole numbers.
void ChartScaleLabels(ReportCells &cells, double width, double Top, int Divisions);

// Round half to even, limited to 0 .. 65535 as the charts' column counts.
int ChartColumns(double value);

} // namespace brumeo
