#pragma once

#include "platform/ui/messagebox.h"

class QWidget;

namespace brumeo::test {

// For the lifetime of the object, each message box also shows as a modal
// window that takes the activation from the window it is asked from, as on
// screen, before the handler installed before answers it. A test can then
// play what a window manager does when the box closes: hand the activation
// back to that window.
class BoxesTakeActivation {
public:
    BoxesTakeActivation();
    ~BoxesTakeActivation();
    BoxesTakeActivation(const BoxesTakeActivation &) = delete;
    BoxesTakeActivation &operator=(const BoxesTakeActivation &) = delete;

    int Shown() const { return shown_; }

private:
    MessageHandler previous_;
    int shown_ = 0;
};

// Sends window the activation a window manager gives back to the parent of
// a box that closed.
void HandActivationBack(QWidget &window);

} // namespace brumeo::test
