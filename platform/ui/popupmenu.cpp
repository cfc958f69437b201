#include "platform/ui/popupmenu.h"

#include "platform/ui/application.h"

namespace brumeo {

PopupMenu::PopupMenu(QWidget *parent) : QMenu(parent)
{}

void PopupMenu::AttachTo(QWidget *control)
{
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](const QPoint &pos) {
                component_ = control;
                Popup(control->mapToGlobal(pos));
            });
}

void PopupMenu::Popup(const QPoint &globalPos)
{
    if (OnPopup && !RunReported([this] { OnPopup(*this); }))
        return;
    popup(globalPos);
}

} // namespace brumeo
