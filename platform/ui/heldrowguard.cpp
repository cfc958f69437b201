#include "platform/ui/heldrowguard.h"

#include "platform/db/dataset.h"
#include "platform/ui/application.h"
#include "platform/ui/codepicker.h"
#include "platform/ui/form.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace brumeo {

HeldRowGuard::HeldRowGuard(QObject *parent) : QObject(parent)
{}

bool HeldRowGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow())
            Activated(*widget);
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

void HeldRowGuard::Activated(QWidget &window)
{
    // Boxes shown while a row is settled are part of the settling.
    if (settling_ || &window == home_ || BelongsToHome(window))
        return;
    if (Dataset::Holding().empty()) {
        home_ = &window;
        return;
    }
    settling_ = true;
    RunReported([] {
        for (Dataset *held : Dataset::Holding())
            held->CheckBrowseMode();
    });
    settling_ = false;
    if (Dataset::Holding().empty() || !home_ || !home_->isVisible()) {
        home_ = &window;
        return;
    }
    // The post was refused: back to the row, which still holds.
    home_->raise();
    home_->activateWindow();
}

} // namespace brumeo
