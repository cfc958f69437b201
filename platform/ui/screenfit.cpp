#include "platform/ui/screenfit.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace brumeo {

void FitOnScreen(QWidget &window)
{
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen)
        FitInto(window, screen->availableGeometry());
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

void FitInto(QWidget &window, const QRect &area)
{
    // The frame is known once the window has been shown; before that the
    // two geometries are the same and the client area is fitted.
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    const int width = std::min(window.width(), area.width() - frame.width());
    const int height = std::min(window.height(), area.height() - frame.height());
    if (width != window.width() || height != window.height())
        window.resize(std::max(width, window.minimumWidth()),
                      std::max(height, window.minimumHeight()));

    const QRect outer = window.frameGeometry();
    const int x = std::clamp(outer.left(), area.left(),
                             std::max(area.left(), area.right() + 1 - outer.width()));
    const int y = std::clamp(outer.top(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - outer.height()));
    if (x != outer.left() || y != outer.top())
        window.move(x, y);
}

} // namespace brumeo
