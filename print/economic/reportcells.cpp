#include "print/economic/reportcells.h"

#include "platform/text/numformat.h"
#include "print/core/utskrifter.h"

namespace brumeo {

ReportCells::ReportCells(TUtskrifter &form) : form_(form)
{}

void ReportCells::Font(const QString &name, double size)
{
    form_.VPEngine1.SetFont(name, size);
}

void ReportCells::Write(const Cell &cell, bool newLine)
{
    TVPEngine &e = form_.VPEngine1;
    e.TextAlignment(cell.alignment);
    if (newLine)
        e.Write(PosLeftMargin, PosPrevBottom, -cell.width, form_.LineHeight, cell.text);
    else
        e.Write(PosPrevRight, PosPrevTop, -cell.width, PosPrevBottom, cell.text);
}

void ReportCells::Row(std::initializer_list<Cell> cells)
{
    bool first = true;
    for (const Cell &c : cells) {
        Write(c, first);
        first = false;
    }
}

void ReportCells::Append(std::initializer_list<Cell> cells)
{
    for (const Cell &c : cells)
        Write(c, false);
}

void ReportCells::Append(const Cell &cell)
{
    Write(cell, false);
}

void ReportCells::Rule()
{
    TVPEngine &e = form_.VPEngine1;
    const double y = e.nBottom();
    e.Line(PosLeftMargin, y, PosRightMargin, y);
}

QString GroupedNumber(double value, int decimals)
{
    return Format(QStringLiteral("%.*n"), {decimals, value});
}

QString PlainNumber(double value, int decimals)
{
    return Format(QStringLiteral("%.*f"), {decimals, value});
}

QString InParentheses(const QString &text)
{
    return QLatin1Char('(') + text + QLatin1Char(')');
}

QString InBrackets(const QString &text)
{
    return QLatin1Char('[') + text + QLatin1Char(']');
}

} // namespace brumeo
