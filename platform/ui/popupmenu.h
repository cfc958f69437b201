#pragma once

#include <QMenu>
#include <functional>

namespace brumeo {

// A context menu shown by a right click on the controls it is attached
// to. OnPopup runs just before it opens (to enable or check items) and
// may throw SilentAbort to keep it closed.
class PopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget *parent = nullptr);

    void AttachTo(QWidget *control);
    // Opens the menu at a screen position.
    void Popup(const QPoint &globalPos);
    // The control whose right click opened the menu last.
    QWidget *PopupComponent() const { return component_; }

    std::function<void(PopupMenu &)> OnPopup;

private:
    QWidget *component_ = nullptr;
};

} // namespace brumeo
