#pragma once

// The frame the product printouts share: a document with the page margins
// of the printout, a page head of column headings repeated when a page
// holds its rows, and rows of cells, the first at the left margin and the
// others right-aligned after it. Every cell is measured with the font in
// use and widened when its text needs it, so nothing is cut.

#include "print/core/utskrifter.h"
#include "print/crop/cropcells.h"

#include <QString>
#include <QVariant>

#include <map>
#include <vector>

namespace brumeo {

struct ListHeading {
    QString text; // two-line headings hold "\n" between the lines
    double width;
};

class ProductListing {
public:
    // RowsPerPage rows fit a page; HeadingLines: the height of the
    // headings in lines.
    ProductListing(TUtskrifter &form, const QString &Title, std::vector<ListHeading> Headings,
                   int RowsPerPage, int HeadingLines = 1);

    // Opens the document (the preview in Mode 0) and writes the first page
    // head.
    void Open(int Mode, bool Landscape, const PageMargins &Margins);
    // Counts a row, after a page head when the page is full.
    void CountRow();
    // A row's first cell at the left margin on the next line, left-aligned
    // unless Right.
    void FirstCell(double width, const QString &text, bool Right = false);
    // The next cell on the row; right-aligned unless Left.
    void Cell(double width, const QString &text, bool Left = false);
    void Close(int Mode, bool PrSetup);

    TUtskrifter &Form() { return form_; }

private:
    void Head();

    TUtskrifter &form_;
    CropCells cells_;
    QString title_;
    std::vector<ListHeading> headings_;
    int rowsPerPage_;
    int headingLines_;
    int SidaNr_ = 0;
    int rows_ = 0;
};

// The rows a query returns, each column by its name in any letter case
// (SQL names columns as the table declares them).
struct NoCaseLess {
    bool operator()(const QString &a, const QString &b) const
    {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }
};
using ListRow = std::map<QString, QVariant, NoCaseLess>;
std::vector<ListRow> ReadListRows(const QString &Sql, const std::vector<QVariant> &Params);

// A number of a row, 0 when empty.
double RowNumber(const ListRow &Row, const char *Column);
// The date a period of the plan begins on, as the lists show it (day of
// month and month): the day itself in a day plan, the Monday of the week
// in a week plan, the first of the month in a month plan.
QString PeriodDateText(const QString &Period);

// "%.<decimals>n" of the value; a single blank when it is empty or 0.
QString NumberOrBlank(double Value, int Decimals);

} // namespace brumeo
