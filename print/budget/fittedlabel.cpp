#include "print/budget/fittedlabel.h"

#include "print/core/utskrifter.h"

namespace brumeo {

namespace {

// The smallest size a label is shrunk to, in points.
constexpr double kSmallestLabelSize = 5;

double LabelWidthOf(TVPEngine &e, const QString &text)
{
    e.RenderPrint(0, 0, text);
    return e.nRenderWidth();
}

} // namespace

void FittedLabel(TUtskrifter &form, double width, const QString &label, int length)
{
    TVPEngine &e = form.VPEngine1;
    // Full stops the label may end with are leaders, not part of it.
    QString text = label;
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    const double size = e.CurrentStyle().font.size;
    double fitted = size;
    while (fitted > kSmallestLabelSize && LabelWidthOf(e, text) > width) {
        fitted -= 0.5;
        e.FontSize(fitted);
    }
    while (text.size() < length && LabelWidthOf(e, text + QLatin1Char('.')) <= width)
        text += QLatin1Char('.');
    e.TextAlignment(AlignLeft);
    e.Write(PosLeftMargin, PosPrevBottom, -width, form.LineHeight, text.isEmpty() ? QStringLiteral(" ") : text);
    if (fitted != size)
        e.FontSize(size);
}

} // namespace brumeo
