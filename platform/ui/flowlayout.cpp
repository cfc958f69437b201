/*
 * Lays items out left to right at their size hints, starting a new line when the next item would
 * pass the right edge. arrange both measures, for heightForWidth, and places, for setGeometry, so
 * the height reported for a width matches the layout later applied. The layout owns its items and
 * deletes them when destroyed. Wrapping moves the widgets of an existing box row into a new flow
 * layout.
 */
#include "platform/ui/flowlayout.h"

#include <QBoxLayout>
#include <QWidget>

#include <algorithm>

namespace brumeo {

FlowLayout::FlowLayout(QWidget *parent) : QLayout(parent)
{}

FlowLayout::~FlowLayout()
{
    // takeAt removes the item from items_, so the loop ends once the list is empty.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    items_.append(item);
}

int FlowLayout::count() const
{
    return static_cast<int>(items_.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    // The layout asks for no extra space in either direction.
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    // Only the width of the rectangle matters; arrange returns the height needed.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    // As narrow as the widest item: everything else wraps.
    QSize size;
    for (const QLayoutItem *item : items_)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // All on one line.
    int width = 0;
    int height = 0;
    // A negative spacing means none was set, and 6 is used, as in arrange.
    const int gap = spacing() >= 0 ? spacing() : 6;
    for (const QLayoutItem *item : items_) {
        if (item->isEmpty())
            continue;
        // Example: hints 80 and 100 wide, gap 6: width 80, then 80 + 6 + 100 = 186.
        width += (width > 0 ? gap : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect &Rect, bool Apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = Rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    const int gap = spacing() >= 0 ? spacing() : 6;
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem *item : items_) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // right() is the last pixel column, so right() + 1 is the edge. An item wider than the
        // area still goes on a line of its own, because a line never breaks before its first item.
        // Example: area width 200, items 120 and 90, gap 6: 126 + 90 > 200, so the second item
        // goes to a new line.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += lineHeight + gap;
            lineHeight = 0;
        }
        if (Apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        // The gap after the last item of a line is only used in the next test; it is never placed.
        x += hint.width() + gap;
        lineHeight = std::max(lineHeight, hint.height());
    }
    // Measured from Rect's top, the top margin included; with no items this is just the two
    // margins.
    return y + lineHeight - Rect.y() + m.bottom();
}

FlowLayout *Wrapping(QBoxLayout *Row)
{
    auto *flow = new FlowLayout;
    flow->setContentsMargins(Row->contentsMargins());
    flow->setSpacing(Row->spacing());
    while (QLayoutItem *item = Row->takeAt(0)) {
        // Only widget items move; spacers and stretches have no widget and are deleted with their
        // item.
        if (QWidget *widget = item->widget())
            flow->addWidget(widget);
        delete item;
    }
    delete Row;
    return flow;
}

} // namespace brumeo
