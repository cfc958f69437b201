#pragma once

// What the line-production printouts write their grids with, on the print
// form's engine in "Arial Narrow": framed cells and the texts inside them
// at positions counted from the page's top left corner, and the heights a
// text needs in the font in use. A text given a box of fixed size is drawn
// smaller by the engine when it would not fit, so nothing is cut; the
// heights below let a printout make its rows high enough that this is
// rare.

#include <QString>

#include <functional>

namespace brumeo {

class TUtskrifter;
class PrintEngine;

inline constexpr char16_t LineProdFace[] = u"Arial Narrow";

class GridPen {
public:
    explicit GridPen(TUtskrifter &form);

    void Font(double size, bool bold = false);
    void Align(int alignment);

    // A framed box (text may be empty) and an unframed text box.
    void Box(double left, double top, double width, double height, const QString &text = {});
    void Text(double left, double top, double width, double height, const QString &text);
    // An unframed text one line of the current font high.
    void TextLine(double left, double top, double width, const QString &text);

    // Height of one line ("x") in the current font.
    double LineHeight();
    // Height of a text written framed in the current font.
    double BoxHeight(const QString &text);
    // Height of a framed box of the given width, its text wrapped to it.
    double BoxHeight(const QString &text, double width);
    // Width of a text on one line in the current font.
    double TextWidth(const QString &text);

    // Below the page header: the previous bottom moved 40 up, then a blank
    // blankWidth wide and 42 high at the left margin; returns its bottom,
    // where the headings start.
    double StartHeadings(double blankWidth);

    double LeftMargin() const;
    TUtskrifter &Form() { return form_; }
    PrintEngine &Engine();

private:
    TUtskrifter &form_;
};

// The pages of a list printout: the page header and the printout's headings
// on every page, and at most RowsPerPage rows (or lines) under them.
class ListPages {
public:
    // Headings writes the headings below the page header and returns their
    // bottom.
    ListPages(TUtskrifter &form, QString title, int rowsPerPage,
              std::function<double()> headings);

    // The top of the next row of height rowHeight; a new page (header and
    // headings) first when the page is full or none is started yet.
    double NextRow(double rowHeight);
    // As NextRow, and a new page also when the row would reach below the
    // bottom margin (the first row of a page always stays on it).
    double NextRowOnPage(double rowHeight);
    // Starts a new page now, with other headings from here on.
    void NewPage(std::function<double()> headings);
    int Pages() const { return page_; }

private:
    void StartPage();

    TUtskrifter &form_;
    QString title_;
    int rowsPerPage_;
    std::function<double()> headings_;
    int page_ = 0;
    int rows_ = 0;
    double next_ = 0;
};

} // namespace brumeo
