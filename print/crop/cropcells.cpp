#include "print/crop/cropcells.h"

#include "print/core/utskrifter.h"

namespace brumeo {

CropCells::CropCells(TUtskrifter &form) : form_(form)
{}

namespace {
// Room left after a text that outgrew its cell, so that it does not run
// into the next cell's text.
constexpr double kGrownCellGap = 20;
} // namespace

double CropCells::Fitted(double width, const QString &text)
{
    TVPEngine &e = form_.VPEngine1;
    e.RenderPrint(0, 0, text);
    const double needed = e.nRenderWidth();
    return needed > width ? needed + kGrownCellGap : width;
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
