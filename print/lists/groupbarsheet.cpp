#include "print/lists/groupbarsheet.h"

#include "print/lists/listcells.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace brumeo {

void SheetPages::Start()
{
    pageHead_();
    lines_ = 1;
}

void SheetPages::BeforeGroup(int Rows)
{
    lines_ += 2;
    // The group row is counted before the test. With lines_ at 46, it becomes 48, which is past
    // 47. A group of 4 rows gives 52 and stays on this page; a group of 8 gives 56 and starts a
    // new page.
    if (lines_ > 55 || (lines_ > 47 && lines_ + Rows > 55))
        Start();
}

void SheetPages::BeforeRow()
{
    lines_ += 2;
    if (lines_ > 55)
        Start();
}

double StartSheetLines(TUtskrifter &form)
{
    TVPEngine &e = form.VPEngine1;
    form.NewLine();
    e.SetFont(QStringLiteral("Arial Narrow"), 9);
    e.TextAlignment(AlignLeft);
    e.RenderPrintBox(0, 0, QStringLiteral("x"));
    // The height of one framed "x" line, negated; callers pass this value on as their row height.
    form.LineHeight = -e.nRenderHeight();
    return form.LineHeight;
}

void WriteGroupBar(TVPEngine &e, double RowH, const QString &Code, const QString &Quantity,
                   const QString &Unit, const QString &Name)
{
    e.TextAlignment(AlignLeft);
    e.TextBold(true);
    e.WriteBox(PosLeftMargin, PosPrevBottom, -200, RowH, QStringLiteral(" "));
    e.TextBold(false);
    // The first box's right edge, top and left are kept before the second box is written, because
    // the texts below are placed at these absolute points.
    const double X = e.nRight();
    const double T = e.nTop();
    const double left = e.nLeft();
    e.WriteBox(PosPrevRight, PosPrevTop, -1680, RowH, QStringLiteral(" "));
    const double barRight = e.nRight();

    e.TextBold(true);
    e.Write(left, T + 20, -400, RowH, QStringLiteral(" ") + Code);
    e.TextAlignment(AlignRight);
    // The quantity is right-aligned in the 280 units that start at the first box's right edge.
    e.Write(X, T + 20, -280, RowH, Quantity);
    e.TextAlignment(AlignLeft);
    e.TextBold(false);
    e.Write(PosPrevRight, T + 20, -240, RowH, QStringLiteral("   ") + Unit);
    e.TextBold(true);
    // A long name takes the rest of the bar rather than being cut.
    e.RenderPrint(0, 0, Name);
    // The room left in the bar after the unit text.
    const double room = barRight - e.nRight();
    // The name is as wide as its rendered text plus 10, at least 600, but never past the bar's
    // right edge. A name 300 wide gets 600; a name 1200 wide with 900 of room gets 900.
    e.Write(PosPrevRight, T + 20, -std::min(room, std::max(600.0, e.nRenderWidth() + 10)), RowH,
            Name);
    e.TextBold(false);
    e.Write(PosPrevRight, T, -20, RowH, QStringLiteral(" "));
}

void WriteCellRow(TVPEngine &e, double RowH, const std::vector<std::pair<double, QString>> &Cells)
{
    e.TextAlignment(AlignRight);
    bool first = true;
    for (const auto &[width, text] : Cells) {
        e.WriteBox(first ? PosLeftMargin : PosPrevRight, first ? PosPrevBottom : PosPrevTop,
                   -width, RowH, text.isEmpty() ? QStringLiteral(" ") : text);
        first = false;
    }
    e.TextAlignment(AlignLeft);
}

void WriteFittedBox(TVPEngine &e, double Left, double Top, double Width, double Height,
                    const QString &Text)
{
    const double size = e.CurrentStyle().font.size;
    double fitted = size;
    // Carriage returns are dropped and the text is split at line feeds, so headings written as
    // "\n\r" pairs are measured line by line.
    const QStringList lines = QString(Text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    auto fits = [&] {
        for (const QString &line : lines)
            if (!FitsBoxLine(e, line, Width))
                return false;
        return true;
    };
    // The font drops by 0.5 points at a time while any line is too wide, and stops once the size
    // is no longer above 6.
    while (fitted > 6 && !fits()) {
        fitted -= 0.5;
        e.FontSize(fitted);
    }
    e.WriteBox(Left, Top, -Width, Height, Text);
    // The caller's size is restored, so later writes are not shrunk.
    e.FontSize(size);
}

void WriteHeadingBoxes(TVPEngine &e, double Height,
                       const std::vector<std::pair<double, QString>> &Columns)
{
    e.TextAlignment(AlignLeft);
    bool first = true;
    for (const auto &[width, text] : Columns) {
        WriteFittedBox(e, first ? PosLeftMargin : PosPrevRight, first ? PosPrevBottom : PosPrevTop,
                       width, Height, text);
        // Only the first heading is left-aligned; every box after it is centred.
        e.TextAlignment(AlignCentred);
        first = false;
    }
    e.TextAlignment(AlignLeft);
}

double BoxLinesHeight(TVPEngine &e, int Lines)
{
    QStringList xs;
    for (int i = 0; i < Lines; ++i)
        xs << QStringLiteral("x");
    // Lines stacked "x" lines rendered in one box; the height is negated like LineHeight.
    e.RenderPrintBox(0, 0, xs.join(QLatin1Char('\n')));
    return -e.nRenderHeight();
}

} // namespace brumeo
