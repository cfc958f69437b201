#pragma once

// The layout the inventory list and the follow-up sheets share: a page
// flow that counts two per row and keeps a group with its rows, the group
// bar over the sheet's width, framed right-aligned row cells, and heading
// boxes whose words are measured so that none is cut.

#include "print/core/utskrifter.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace brumeo {

// A line counter of 1 after every page head and 2 more per row.
class SheetPages {
public:
    explicit SheetPages(std::function<void()> PageHead) : pageHead_(std::move(PageHead)) {}

    // The page head; the counter starts again.
    void Start();
    // Before a group row followed by Rows rows: a new page first when the
    // row passes line 55, or passes line 47 and its rows would pass 55.
    void BeforeGroup(int Rows);
    // Before any other row: a new page first when it passes line 55.
    void BeforeRow();

private:
    std::function<void()> pageHead_;
    int lines_ = 1;
};

// After a sheet's page header: a line feed, Arial Narrow 9, left alignment
// and LineHeight measured again (minus the height of a framed line), which
// it returns.
double StartSheetLines(TUtskrifter &form);

// The bar of a group, 1880 wide (a bold 200-wide box and a 1680-wide box),
// RowH high: the crop code from the left margin, the quantity right-aligned
// in the 280 after the first box, the unit word and, bold, the name. The
// next row starts below the bar.
void WriteGroupBar(TVPEngine &e, double RowH, const QString &Code, const QString &Quantity,
                   const QString &Unit, const QString &Name);

// One row of framed cells from the left margin below the previous object,
// each (width, text), right-aligned; alignment left afterwards.
void WriteCellRow(TVPEngine &e, double RowH, const std::vector<std::pair<double, QString>> &Cells);

// A framed heading box whose text is written smaller, down to 6 points,
// when its longest line does not fit the width; the font is restored.
void WriteFittedBox(TVPEngine &e, double Left, double Top, double Width, double Height,
                    const QString &Text);

// A sheet's column headings: framed boxes Height high from the left margin
// below the previous object, the first left-aligned and the others
// centred, each fitted to its width.
void WriteHeadingBoxes(TVPEngine &e, double Height,
                       const std::vector<std::pair<double, QString>> &Columns);

// The height (negative) of a framed box of Lines lines in the current font.
double BoxLinesHeight(TVPEngine &e, int Lines);

} // namespace brumeo
