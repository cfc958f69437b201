#include "platform/ui/callingwindow.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace brumeo {

namespace {

// The window the focus was last in, a modal one aside: after a dialog
// closes without a window manager, no window may be active, yet the window
// the grower works in is still there.
QPointer<QWidget> &lastWorkWindow()
{
    static QPointer<QWidget> window;
    return window;
}

bool Usable(const QWidget *window, const QWidget *asking)
{
    return window && window != asking && window->isVisible()
           && !(window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip);
}

} // namespace

QWidget *CallingWindow(const QWidget *Asking)
{
    for (QWidget *window : {QApplication::activeModalWidget(), QApplication::activeWindow(),
                            lastWorkWindow().data()})
        if (Usable(window, Asking))
            return window;
    return nullptr;
}

void FollowCallingWindows()
{
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) {
        if (!now)
            return;
        QWidget *window = now->window();
        if (!window->isModal() && Usable(window, nullptr))
            lastWorkWindow() = window;
    });
}

} // namespace brumeo
