#include "platform/ui/screenfit.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace brumeo {

QRect PlaceInside(const QRect &Proposed, const QMargins &Frame, const QSize &Minimum,
                  const QRect &Area)
{
    const QSize frame(Frame.left() + Frame.right(), Frame.top() + Frame.bottom());
    const QSize least = Minimum + frame;
    const int width = std::max(std::min(Proposed.width(), Area.width()), least.width());
    const int height = std::max(std::min(Proposed.height(), Area.height()), least.height());
    // The right and bottom edges go in first, then the left and top ones, so
    // that a window larger than the area keeps its caption in sight.
    const int x = std::max(std::min(Proposed.left(), Area.right() + 1 - width), Area.left());
    const int y = std::max(std::min(Proposed.top(), Area.bottom() + 1 - height), Area.top());
    return {x, y, width, height};
}

namespace {

QMargins FrameOf(const QWidget &window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The frame of a window not shown yet: that of another shown window of the
// program (the window manager gives them all one frame), else a caption
// and thin borders.
QMargins ExpectedFrame(const QWidget &window)
{
    const QMargins own = FrameOf(window);
    if (!own.isNull())
        return own;
    for (const QWidget *other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible() && !FrameOf(*other).isNull())
            return FrameOf(*other);
    const int caption = window.fontMetrics().height() * 2;
    return {4, caption, 4, 4};
}

QScreen *ScreenOf(const QWidget &window, const QWidget *over)
{
    if (over && over->screen())
        return over->screen();
    if (window.screen())
        return window.screen();
    return QGuiApplication::primaryScreen();
}

// The window a window not placed yet is centred over: its parent's window,
// else the program's main window when it shows.
const QWidget *WindowToCentreOver(const QWidget &window)
{
    if (const QWidget *parent = window.parentWidget(); parent && parent->window()->isVisible())
        return parent->window();
    for (const QWidget *other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible() && other->inherits("QMainWindow"))
            return other;
    return nullptr;
}

void Apply(QWidget &window, const QRect &outer, const QMargins &frame)
{
    const QSize client(outer.width() - frame.left() - frame.right(),
                       outer.height() - frame.top() - frame.bottom());
    if (client != window.size())
        window.resize(client);
    // A top-level window's position is that of its frame.
    if (outer.topLeft() != window.frameGeometry().topLeft() || !window.testAttribute(Qt::WA_Moved))
        window.move(outer.topLeft());
}

} // namespace

void PlaceOnScreen(QWidget &window)
{
    const QWidget *over = WindowToCentreOver(window);
    QScreen *screen = ScreenOf(window, over);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = ExpectedFrame(window);
    const QSize outerSize = window.size().grownBy(frame);
    QRect proposed(window.frameGeometry().topLeft(), outerSize);
    if (!window.testAttribute(Qt::WA_Moved)) {
        const QRect centre = over ? over->frameGeometry() : area;
        proposed.moveCenter(centre.center());
    }
    Apply(window,
          PlaceInside(proposed, frame, window.minimumSizeHint().expandedTo(window.minimumSize()),
                      area),
          frame);
}

void FitOnScreen(QWidget &window)
{
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins frame = ExpectedFrame(window);
    const QRect outer(window.frameGeometry().topLeft(), window.size().grownBy(frame));
    Apply(window,
          PlaceInside(outer, frame, window.minimumSizeHint().expandedTo(window.minimumSize()),
                      screen->availableGeometry()),
          frame);
}

void WidenForCaption(QWidget &window)
{
    // Measured bold, as title bars draw it; a caption stands centred between
    // the frame's icon and its three buttons, which take about ten lines'
    // height on the two sides together.
    QFont bold = window.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int needed = metrics.horizontalAdvance(window.windowTitle()) + 10 * metrics.height();
    if (window.width() < needed)
        window.resize(std::min(needed, std::max(window.maximumWidth(), window.width())),
                      window.height());
}

} // namespace brumeo
