#pragma once

#include "platform/ui/form.h"
#include "platform/ui/modalresult.h"

#include <QPointer>
#include <functional>
#include <map>

class QAbstractButton;
class QEventLoop;

namespace brumeo {

// A modal form. ShowModal shows it, waits until a modal result is set (a
// bound button, SetModalResult, or closing the window, which gives Cancel)
// and hides it again. Dialogs stay out of the window list.
class Dialog : public Form {
    Q_OBJECT
public:
    explicit Dialog(QWidget *parent = nullptr);
    ~Dialog() override;

    ModalResult ShowModal();
    bool IsShowingModal() const { return showingModal_; }

    ModalResult GetModalResult() const { return modalResult_; }
    // A result other than None ends the modal showing, unless
    // FormCloseQuery refuses; then the result goes back to None.
    void SetModalResult(ModalResult result);

    // Clicking the button sets the result. A Cancel button also answers
    // the Escape key, and gives up a field's text without its exit check;
    // an OK button is the one Enter presses unless another is the default.
    void SetButtonResult(QAbstractButton *button, ModalResult result);
    // Clicks the button bound to the result as a user would (its own click
    // handlers run first; a disabled button does nothing); without such a
    // button the result is set directly.
    void PressButton(ModalResult result);

    // Test hook: while a driver is installed, ShowModal runs no event loop;
    // it shows the dialog, calls the driver (which fills controls and
    // presses buttons) and ends with the result the driver left, Cancel
    // when it left none. Returns the previous driver.
    using ModalDriver = std::function<void(Dialog &)>;
    static ModalDriver SetModalDriver(ModalDriver driver);

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void endModal();

    ModalResult modalResult_ = ModalResult::None;
    bool showingModal_ = false;
    QEventLoop *loop_ = nullptr;
    std::map<ModalResult, QPointer<QAbstractButton>> buttons_;
};

} // namespace brumeo
