#pragma once

// The lane pages of the product harvest overview and the lane utilisation:
// in "Arial Narrow" 10, a row of framed headings two lines high (each word
// on the second line unless the heading breaks itself), then one line per
// week, at most a given number of lines a page under the page header and
// the same headings again. A line is a row of cells, framed or not, side
// by side from the left margin (or one unit right of it).

#include <QString>

#include <memory>
#include <vector>

namespace brumeo {

class TUtskrifter;

struct LaneCell {
    double width = 0;
    QString text;
    bool framed = false;
    int alignment = 0; // AlignLeft, AlignRight or AlignCentred
};

class LanePages {
public:
    LanePages(TUtskrifter &form, QString title, int linesPerPage);
    ~LanePages();
    LanePages(const LanePages &) = delete;
    LanePages &operator=(const LanePages &) = delete;

    // A new page with these headings (texts as written); indented, the
    // headings and the lines under them start one unit right of the margin.
    void Page(std::vector<LaneCell> headings, bool indented);
    // One line under the headings of the current page; a new page with the
    // same headings first when the page is full.
    void Line(const std::vector<LaneCell> &cells);
    int Pages() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace brumeo
