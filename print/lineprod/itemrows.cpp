/*
 * Writes the line-production item lists. The constructor starts the first page at once, and Page
 * writes the header and the framed headings and sets next_ to their bottom. Row writes one row
 * below next_, first moving to a new page when the row would start past startsBelow_. It then sets
 * next_ to the lower of the row's bottom and the comment's bottom.
 */
#include "print/lineprod/itemrows.h"

#include "platform/text/numformat.h"
#include "print/core/utskrifter.h"
#include "print/lineprod/gridpen.h"

#include <QVariant>

#include <algorithm>
#include <cmath>
#include <utility>

namespace brumeo {

ItemRows::ItemRows(TUtskrifter &form, QString title, std::vector<ItemHeading> headings,
                   double startsBelow)
    : form_(form), title_(std::move(title)), headings_(std::move(headings)),
      startsBelow_(startsBelow)
{
    Page();
}

void ItemRows::Page()
{
    form_.Headline(title_, 0, page_);
    GridPen pen(form_);
    pen.Font(10);
    const double top = pen.StartHeadings(260);
    pen.Align(AlignCentred);
    // The form's line height is stored negated; the heading height is the larger of one line and a
    // framed "x".
    form_.LineHeight = -pen.LineHeight();
    const double height = std::max(-form_.LineHeight, pen.BoxHeight(QStringLiteral("x")));
    double x = pen.LeftMargin();
    for (const ItemHeading &h : headings_) {
        pen.Box(x, top, h.width, height, h.text);
        x += h.width;
    }
    next_ = top + height;
}

void ItemRows::Row(const std::vector<ItemCell> &cells, double commentWidth,
                   const QString &comment, double gap)
{
    PrintEngine &e = form_.VPEngine1;
    GridPen pen(form_);
    // The break is checked only once a page exists, and the blank line is measured in size 11, the
    // row font.
    if (page_ > 0 && next_ + gap > startsBelow_) {
        Page();
        pen.Font(11);
        next_ += pen.LineHeight(); // the blank line under the headings
    }
    const double top = next_ + gap;
    pen.Font(11);
    const double lineHeight = pen.LineHeight();
    double bottom = top + lineHeight;
    double x = pen.LeftMargin() + 30;
    for (const ItemCell &c : cells) {
        pen.Font(c.size);
        pen.Align(c.alignment);
        if (c.marked) {
            e.BkgMode(BkgSolid);
            e.BkgColor(QColor(192, 0, 0));
            e.TextColor(Qt::white);
        }
        // The height runs from the lowered top down to the row's line bottom, so every cell ends
        // on the same line; with down 3 a cell is 3 shorter.
        pen.Text(x, top + c.down, c.width, top + lineHeight - (top + c.down), c.text);
        if (c.marked) {
            e.BkgMode(BkgTransparent);
            e.BkgColor(Qt::white);
            e.TextColor(Qt::black);
        }
        x += c.width;
    }
    if (!comment.trimmed().isEmpty()) {
        pen.Font(11);
        pen.Align(AlignLeft);
        e.Write(x, top, -commentWidth, PosFree, comment);
        // After the free-height write, nBottom is the comment's bottom, which may lie several
        // lines down; the next row starts under whichever bottom is lower.
        bottom = std::max(bottom, e.nBottom());
    }
    e.RefreshDoc();
    next_ = bottom;
}

QString PlainFieldText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double: {
        const double v = value.toDouble();
        // A whole double below 1e15 is written without decimals, so 12.0 gives "12"; 12.5, or
        // anything not finite, goes to FloatToStr.
        if (std::isfinite(v) && v == std::trunc(v) && std::abs(v) < 1e15)
            return QString::number(static_cast<qint64>(v));
        return FloatToStr(v);
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(value.toLongLong());
    default:
        return value.toString().trimmed();
    }
}

} // namespace brumeo
