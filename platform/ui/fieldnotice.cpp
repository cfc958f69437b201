/*
 * Shows a short text in a tooltip-coloured label that is a child widget of the control's window.
 * The label sits just under the control, or under a grid's current cell. It is flipped above when
 * it would pass the window's bottom, then kept inside the window. The label is found again by its
 * object name, so ShowFieldNotice reuses one notice per window for every later text. A single-shot
 * timer hides it, as does an application-wide event filter when its window hides or when a real
 * key or mouse press in that window comes after kSeenMs. FieldNoticeShown reads back the visible
 * text.
 */
#include "platform/ui/fieldnotice.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace brumeo {

namespace {

// How long a notice stands, and how long before the grower's next key or
// click in its window takes it away.
constexpr int kShownMs = 8000;
constexpr int kSeenMs = 1500;

// The object name by which NoticeOf finds a window's notice among its children.
const char *const kNoticeName = "brumeoFieldNotice";

class FieldNotice : public QLabel {
public:
    // Parented to the window, so Qt deletes the notice with it; window_ is that same window.
    explicit FieldNotice(QWidget &Window) : QLabel(&Window), window_(Window)
    {
        setObjectName(QString::fromLatin1(kNoticeName));
        // Clicks pass through to the controls underneath, and NoFocus keeps the focus in the field
        // the notice is about.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::Box);
        setMargin(4);
        setAutoFillBackground(true);
        // The tooltip colours go into the Window and WindowText roles, which the filled background
        // and the text use.
        QPalette colours = palette();
        colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
        colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
        setPalette(colours);
        timer_.setSingleShot(true);
        // A timeout only hides the label; it stays a child of the window for the next notice.
        QObject::connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
        // Filters the whole application, because presses go to the window's child widgets, not to
        // the window itself.
        qApp->installEventFilter(this);
    }

    void Show(const QString &Text, QPoint Below, int Above)
    {
        setText(Text);
        adjustSize();
        QPoint at = Below;
        // Example: window 300 high, notice 40 high, Below.y 280: 280 + 40 > 300, so the notice
        // moves to Above - 40, over the control.
        if (at.y() + height() > window_.height())
            at.setY(Above - height());
        // std::clamp needs low <= high; the max with 0 keeps that when the notice is wider than
        // the window, pinning it to the left edge.
        at.setX(std::clamp(at.x(), 0, std::max(0, window_.width() - width())));
        at.setY(std::clamp(at.y(), 0, std::max(0, window_.height() - height())));
        move(at);
        raise();
        // Each notice is shown anew, also one that replaces another.
        hide();
        // shown_ restarts the seen delay from this showing, and restarting timer_ drops the
        // earlier timeout.
        show();
        shown_.start();
        timer_.start(kShownMs);
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        // The filter only watches: every path returns false, so events still reach their targets.
        if (!isVisible() || !Watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(Watched);
        if (widget == &window_ && Event->type() == QEvent::Hide) {
            hide();
            return false;
        }
        const bool input =
            Event->type() == QEvent::KeyPress || Event->type() == QEvent::MouseButtonPress;
        // Only presses from the window system count, and window() matches presses on any widget of
        // the notice's window.
        if (input && Event->spontaneous() && widget->window() == &window_
            && shown_.elapsed() >= kSeenMs)
            hide();
        return false;
    }

private:
    QWidget &window_;
    QTimer timer_;
    QElapsedTimer shown_;
};

// Looks only at direct children; any child with this name is taken to be a FieldNotice.
FieldNotice *NoticeOf(const QWidget &Window)
{
    for (QObject *child : Window.children())
        if (child->objectName() == QLatin1String(kNoticeName))
            return static_cast<FieldNotice *>(child);
    return nullptr;
}

} // namespace

void ShowFieldNotice(QWidget &Control, const QString &Text)
{
    QWidget *window = Control.window();
    FieldNotice *notice = NoticeOf(*window);
    if (!notice)
        notice = new FieldNotice(*window);
    // Under the control, or under the current cell of a grid.
    QRect place(Control.mapTo(window, QPoint(0, 0)), Control.size());
    // visualRect is in viewport coordinates, so the cell is mapped from the viewport, not from the
    // view.
    if (auto *view = qobject_cast<QAbstractItemView *>(&Control);
        view && view->currentIndex().isValid()) {
        const QRect cell = view->visualRect(view->currentIndex());
        place = QRect(view->viewport()->mapTo(window, cell.topLeft()), cell.size());
    }
    // QRect's bottom is its last pixel row, so one pixel more puts the notice just under the
    // control; place.top() is the edge it sits above when flipped.
    notice->Show(Text, place.bottomLeft() + QPoint(0, 1), place.top());
}

QString FieldNoticeShown(const QWidget &Window)
{
    const FieldNotice *notice = NoticeOf(Window);
    // Empty when the window never had a notice or it is hidden.
    return notice && notice->isVisible() ? notice->text() : QString();
}

} // namespace brumeo
