#include "print/budget/fittedcells.h"

#include "print/core/utskrifter.h"

#include <algorithm>

namespace brumeo {

namespace {

// The smallest size a text is shrunk to, in points.
constexpr double kSmallestFittedSize = MinReadableFontSize;

double FittedWidthOf(TVPEngine &e, const QString &text)
{
    e.RenderPrint(0, 0, text);
    return e.nRenderWidth();
}

// Shrinks the font until text fits width; returns the size before.
double ShrinkToFit(TVPEngine &e, const QString &text, double width)
{
    const double size = e.CurrentStyle().font.size;
    double fitted = size;
    while (fitted > kSmallestFittedSize && FittedWidthOf(e, text.trimmed()) > width) {
        fitted = std::max(kSmallestFittedSize, fitted - 0.5);
        e.FontSize(fitted);
    }
    return size;
}

void WriteCell(TUtskrifter &form, const Cell &cell, bool newLine)
{
    TVPEngine &e = form.VPEngine1;
    e.TextAlignment(cell.alignment);
    const QString text = cell.text.isEmpty() ? QStringLiteral(" ") : cell.text;
    if (newLine)
        e.Write(PosLeftMargin, PosPrevBottom, -cell.width, form.LineHeight, text);
    else
        e.Write(PosPrevRight, PosPrevTop, -cell.width, PosPrevBottom, text);
}

} // namespace

void FittedCell(TUtskrifter &form, const Cell &cell, bool newLine)
{
    TVPEngine &e = form.VPEngine1;
    const double size = ShrinkToFit(e, cell.text, cell.width);
    WriteCell(form, cell, newLine);
    if (e.CurrentStyle().font.size != size)
        e.FontSize(size);
}

void FittedLabel(TUtskrifter &form, double width, const QString &label, int length)
{
    TVPEngine &e = form.VPEngine1;
    // Full stops the label may end with are leaders, not part of it.
    QString text = label;
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    const double size = ShrinkToFit(e, text, width);
    while (text.size() < length && FittedWidthOf(e, text + QLatin1Char('.')) <= width)
        text += QLatin1Char('.');
    WriteCell(form, LeftCell(width, text), true);
    if (e.CurrentStyle().font.size != size)
        e.FontSize(size);
}

} // namespace brumeo
