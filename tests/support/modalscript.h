#pragma once

#include "platform/ui/dialog.h"

#include <QStringList>
#include <deque>
#include <functional>

namespace brumeo::test {

// Drives modal dialogs without an event loop, for the lifetime of the
// object. Each ShowModal takes the next step of the script; a step fills
// the dialog's controls and presses a button. A dialog shown without a
// step left fails the test and is cancelled. The object names (or class
// names) of the dialogs shown are recorded in order.
class ModalScript {
public:
    using Step = std::function<void(Dialog &)>;

    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript &) = delete;
    ModalScript &operator=(const ModalScript &) = delete;

    ModalScript &Then(Step step);
    // A step that only presses the button of the result.
    ModalScript &Press(ModalResult result);

    const QStringList &Shown() const { return shown_; }
    int PendingSteps() const { return static_cast<int>(steps_.size()); }

private:
    std::deque<Step> steps_;
    QStringList shown_;
    Dialog::ModalDriver previous_;
};

// The driver every test program starts with: cancels any modal dialog and
// says so on stderr, so that no test waits for a dialog on screen.
void CancelQuietly(Dialog &dialog);

} // namespace brumeo::test
