/*
 * Writes text cells on the print form's VPEngine1, each placed relative to the previous object's
 * right, top or bottom, or at the left margin. Cell and LineCell go through Fitted, which measures
 * the text with TextWidth in the engine's current font, so font and bold must be set before such a
 * cell is written. CellTo, CellAt, TextBox and TailBox keep the width they are given. The
 * alignment, bold and font calls change the engine's state, and every later cell uses it.
 */
#include "print/crop/cropcells.h"

#include "print/core/utskrifter.h"

#include <algorithm>

namespace brumeo {

CropCells::CropCells(TUtskrifter &form) : form_(form)
{}

namespace {
// Room left after a text that outgrew its cell, so that it does not run
// into the next cell's text.
constexpr double kGrownCellGap = 20;
} // namespace

double CropCells::TextWidth(const QString &text)
{
    TVPEngine &e = form_.VPEngine1;
    // The text is rendered at 0,0 only to read nRenderWidth, so the result depends on the font and
    // bold in force.
    e.RenderPrint(0, 0, text);
    return e.nRenderWidth();
}

double CropCells::Fitted(double width, const QString &text)
{
    const double needed = TextWidth(text);
    // Width 280 with text needing 300 gives 320; text needing 250 keeps 280.
    return needed > width ? needed + kGrownCellGap : width;
}

void CropCells::CellTo(double Right, const QString &text)
{
    TVPEngine &e = form_.VPEngine1;
    // The width is the distance from the previous object's right edge to Right, at least 1: nRight
    // 1100 and Right 1270 give 170, and a previous cell already past Right gives 1.
    e.Write(PosPrevRight, PosPrevTop, -std::max(Right - e.nRight(), 1.0), PosPrevBottom, text);
}

void CropCells::CellAt(double Left, double Width, const QString &text)
{
    form_.VPEngine1.Write(Left, PosPrevTop, -Width, PosPrevBottom, text);
}

void CropCells::LineCell(double width, const QString &text)
{
    form_.VPEngine1.Write(PosLeftMargin, PosPrevBottom, -Fitted(width, text), form_.LineHeight,
                          text);
}

void CropCells::Cell(double width, const QString &text)
{
    form_.VPEngine1.Write(PosPrevRight, PosPrevTop, -Fitted(width, text), PosPrevBottom, text);
}

void CropCells::TextBox(double width, const QString &text)
{
    form_.VPEngine1.Write(PosLeftMargin, PosPrevBottom, -width, PosFree, text);
}

void CropCells::TailBox(double width, const QString &text)
{
    form_.VPEngine1.Write(PosPrevRight, PosPrevTop, -width, PosFree, text);
}

void CropCells::Heading(const QString &text)
{
    // Bold is switched off afterwards, not restored, and alignment stays left for the cells that
    // follow.
    Bold(true);
    Left();
    LineCell(1200, text);
    Bold(false);
}

void CropCells::Left()
{
    form_.VPEngine1.TextAlignment(AlignLeft);
}

void CropCells::Right()
{
    form_.VPEngine1.TextAlignment(AlignRight);
}

void CropCells::Bold(bool on)
{
    form_.VPEngine1.TextBold(on);
}

void CropCells::LabelFont()
{
    form_.VPEngine1.SetFont(QStringLiteral("Ariel"), 7);
}

void CropCells::BaseFont()
{
    form_.VPEngine1.UseSet(1);
}

void CropCells::Font(const QString &name, double size)
{
    form_.VPEngine1.SetFont(name, size);
}

} // namespace brumeo
