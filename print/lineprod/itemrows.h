#pragma once

// The item lists of line production (one text row per lane, crop or
// product) in "Arial Narrow": framed headings one line high below the page
// header, then rows of unframed cells in size 11, the last cell (a comment)
// growing downwards with its text, so that the next row starts below it. A
// new page with the headings again, and a blank line, before a row that
// would start below a limit.

#include <QColor>
#include <QString>
#include <QVariant>

#include <vector>

namespace brumeo {

class TUtskrifter;

struct ItemHeading {
    double width = 0;
    QString text;
};

struct ItemCell {
    double width = 0;
    QString text;
    int alignment = 0;   // AlignLeft, AlignRight or AlignCentred
    double size = 11;    // points
    double down = 0;     // below the row top
    bool marked = false; // white on dark red
};

class ItemRows {
public:
    // startsBelow: a row that would start below it goes to a new page.
    ItemRows(TUtskrifter &form, QString title, std::vector<ItemHeading> headings,
             double startsBelow);

    // One row, gap further down than the previous one's bottom; comment,
    // when not blank after trimming, in the last cell of commentWidth.
    void Row(const std::vector<ItemCell> &cells, double commentWidth, const QString &comment,
             double gap = 0);

private:
    void Page();

    TUtskrifter &form_;
    QString title_;
    std::vector<ItemHeading> headings_;
    double startsBelow_;
    int page_ = 0;
    double next_ = 0;
};

// A field's value as plain text: a whole number without decimals, any
// other number as the locale writes it, a text trimmed; empty for null.
QString PlainFieldText(const QVariant &value);

} // namespace brumeo
