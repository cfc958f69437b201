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

// As Format's "%.*n" and "%.*f" (18 significant digits), without reading a
// format text for each of the many numbers of a report.
QString GroupedNumber(double value, int decimals)
{
    // Most cells of a cost report are zeros (the cost lines a crop does not
    // use): the text of a zero is made once for each number of decimals and
    // shared by every cell that shows it, as long as the separators stay.
    constexpr int kSharedZeros = 7; // 0..6 decimals
    if (value == 0 && decimals >= 0 && decimals < kSharedZeros) {
        struct Zero {
            QChar decimal, thousand;
            QString text;
        };
        thread_local Zero zeros[kSharedZeros];
        const FormatSettings &fs = CurrentFormatSettings();
        Zero &z = zeros[decimals];
        if (z.text.isNull() || z.decimal != fs.DecimalSeparator
            || z.thousand != fs.ThousandSeparator)
            z = {fs.DecimalSeparator, fs.ThousandSeparator,
                 FloatToStrF(0.0, FloatFormat::Number, 18, decimals, fs)};
        return z.text;
    }
    return FloatToStrF(value, FloatFormat::Number, 18, decimals);
}

QString PlainNumber(double value, int decimals)
{
    return FloatToStrF(value, FloatFormat::Fixed, 18, decimals);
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
