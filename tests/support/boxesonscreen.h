#pragma once

#include "platform/ui/messagebox.h"

#include <QStringList>

namespace brumeo::test {

// Shows message boxes on screen, as the grower sees them, for the lifetime
// of the object: each box takes the focus from the window below it and is
// answered once it is the active window, by its button or, with
// ModalResult::None, by Escape. A box asked over and over is shown only a
// few times and then answered without showing, so that it ends the test
// instead of holding it.
class BoxesOnScreen {
public:
    explicit BoxesOnScreen(ModalResult answer);
    ~BoxesOnScreen();
    BoxesOnScreen(const BoxesOnScreen &) = delete;
    BoxesOnScreen &operator=(const BoxesOnScreen &) = delete;

    // The texts of the boxes asked, in order.
    const QStringList &Asked() const { return asked_; }

private:
    ModalResult Handle(const MessageRequest &request);

    ModalResult answer_;
    QStringList asked_;
    MessageHandler previous_;
};

} // namespace brumeo::test
