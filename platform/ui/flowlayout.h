#pragma once

#include <QLayout>
#include <QList>

class QBoxLayout;

namespace brumeo {

// A row of controls that wraps onto further lines when the window is too
// narrow for it, so that a long row of buttons never pushes its last ones
// out of the window. Items keep their size hints and their order.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget *parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Lays the items out in Rect (only measures when Apply is false);
    // the height used.
    int arrange(const QRect &Rect, bool Apply) const;

    QList<QLayoutItem *> items_;
};

// The widgets of a row built as a box layout, moved into a FlowLayout (its
// spacers and stretches dropped); the box is deleted. The row must not be
// in another layout yet.
FlowLayout *Wrapping(QBoxLayout *Row);

} // namespace brumeo
