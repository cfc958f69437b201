#pragma once

// Rows of table-like printouts written cell by cell on the print form's
// engine, and the number texts of the economic reports.
//
// A row starts with a new-line cell: at the left margin, below the previous
// object, one line high (the line height measured when the document was
// opened). Every further cell of the row is a next cell: at the previous
// object's right edge, with its top and bottom. Widths are in 0.1 mm.

#include "platform/printengine/printdocument.h"

#include <QString>

#include <initializer_list>

namespace brumeo {

class TUtskrifter;

struct Cell {
    double width = 0;
    QString text;
    int alignment = AlignRight;
};

// A cell aligned to the left.
inline Cell LeftCell(double width, const QString &text = QString())
{
    return {width, text, AlignLeft};
}

class ReportCells {
public:
    explicit ReportCells(TUtskrifter &form);

    void Font(const QString &name, double size);
    // The first cell is a new-line cell, the others next cells.
    void Row(std::initializer_list<Cell> cells);
    // Next cells on the current row.
    void Append(std::initializer_list<Cell> cells);
    void Append(const Cell &cell);
    // A horizontal rule from the left to the right margin at the previous
    // object's bottom.
    void Rule();

private:
    void Write(const Cell &cell, bool newLine);
    TUtskrifter &form_;
};

// "%.<decimals>n": grouped with the locale's separators.
QString GroupedNumber(double value, int decimals);
// "%.<decimals>f": plain, with the locale's decimal separator.
QString PlainNumber(double value, int decimals);
QString InParentheses(const QString &text);
QString InBrackets(const QString &text);

} // namespace brumeo
