#include "platform/ui/heldrowguard.h"

#include "platform/db/dataset.h"
#include "platform/ui/application.h"
#include "platform/ui/codepicker.h"
#include "platform/ui/form.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace brumeo {

HeldRowGuard::HeldRowGuard(QObject *parent) : QObject(parent)
{}

bool HeldRowGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::WindowActivate && type != QEvent::WindowDeactivate)
        || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (!widget->isWindow())
        return false;
    if (type == QEvent::WindowDeactivate) {
        // A window left for a box of the settling gets the activation back
        // when the box closes.
        QWidget *modal = QApplication::activeModalWidget();
        if (settling_ && modal && modal != widget
            && std::find(leftForBox_.begin(), leftForBox_.end(), widget) == leftForBox_.end())
            leftForBox_.emplace_back(widget);
    } else {
        Activated(*widget, std::erase(leftForBox_, widget) > 0);
    }
    return false;
}

bool HeldRowGuard::BelongsToHome(const QWidget &window) const
{
    if (window.isModal() || QApplication::activeModalWidget() == &window)
        return true;
    const Qt::WindowType type = window.windowType();
    if (type == Qt::Popup || type == Qt::ToolTip)
        return true;
    // A code picker serves the window that opened it.
    if (qobject_cast<const CodePicker *>(&window))
        return true;
    // A window of its own (a form) is another window of the program even
    // when it was created with a parent.
    if (qobject_cast<const Form *>(&window))
        return false;
    for (const QWidget *w = window.parentWidget(); w; w = w->parentWidget())
        if (w == home_)
            return true;
    return false;
}

void HeldRowGuard::Activated(QWidget &window, bool backFromBox)
{
    // Boxes shown while a row is settled are part of the settling.
    if (settling_ || &window == home_ || BelongsToHome(window))
        return;
    if (Dataset::Holding().empty()) {
        NewHome(window);
        return;
    }
    // A window that only gets the activation back after a box of the
    // settling (a window manager gives the focus to the parent of the box
    // of a refused post) was not chosen by the user: asking again would
    // bring the same box back at each OK. The user goes back to the row.
    if (backFromBox && home_ && home_->isVisible())
        BringHome();
    else
        SettleFor(window);
}

void HeldRowGuard::SettleFor(QWidget &window)
{
    settling_ = true;
    RunReported([] {
        for (Dataset *held : Dataset::Holding())
            held->CheckBrowseMode();
    });
    settling_ = false;
    if (Dataset::Holding().empty() || !home_ || !home_->isVisible()) {
        NewHome(window);
        return;
    }
    // The post was refused: back to the row, which still holds.
    BringHome();
}

void HeldRowGuard::NewHome(QWidget &window)
{
    home_ = &window;
    leftForBox_.clear();
}

void HeldRowGuard::BringHome()
{
    home_->raise();
    home_->activateWindow();
}

} // namespace brumeo
