#include "platform/ui/dialog.h"

#include "platform/ui/application.h"
#include "platform/ui/callingwindow.h"
#include "platform/ui/typeahead.h"
#include "platform/ui/validateonexit.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

namespace brumeo {

namespace {

Dialog::ModalDriver &installedDriver()
{
    static Dialog::ModalDriver driver;
    return driver;
}

} // namespace

Dialog::Dialog(QWidget *parent) : Form(parent)
{
    SetInWindowList(false);
    setWindowFlag(Qt::Dialog);
}

Dialog::~Dialog() = default;

Dialog::ModalDriver Dialog::SetModalDriver(ModalDriver driver)
{
    ModalDriver previous = std::move(installedDriver());
    installedDriver() = std::move(driver);
    return previous;
}

ModalResult Dialog::ShowModal()
{
    modalResult_ = ModalResult::None;
    showingModal_ = true;
    // A dialog made once for the whole program has no parent of its own:
    // while it shows, the window it is asked from is its parent, so that it
    // stands over that window. Afterwards it is free again, so that it never
    // goes with that window.
    QWidget *caller = parentWidget() ? nullptr : CallingWindow(this);
    if (caller)
        setParent(caller, windowFlags());
    setWindowModality(Qt::ApplicationModal);

    struct Finish {
        Dialog *dialog;
        bool parented;
        ~Finish()
        {
            dialog->showingModal_ = false;
            dialog->hide();
            dialog->setWindowModality(Qt::NonModal);
            if (parented)
                dialog->setParent(nullptr, dialog->windowFlags());
        }
    } finish{this, caller != nullptr};

    show();
    if (const ModalDriver driver = installedDriver()) {
        if (modalResult_ == ModalResult::None)
            driver(*this);
        if (modalResult_ == ModalResult::None)
            modalResult_ = ModalResult::Cancel;
    } else if (modalResult_ == ModalResult::None && isVisible()) {
        QEventLoop loop;
        loop_ = &loop;
        loop.exec(QEventLoop::DialogExec);
        loop_ = nullptr;
    }
    if (modalResult_ == ModalResult::None)
        modalResult_ = ModalResult::Cancel;
    return modalResult_;
}

void Dialog::SetModalResult(ModalResult result)
{
    modalResult_ = result;
    if (result == ModalResult::None)
        return;
    // Shown as a plain window, the dialog closes as any window does.
    if (!showingModal_) {
        if (isVisible())
            close();
        return;
    }
    // A box said why the dialog cannot close: what was typed after the key
    // or click that asked goes nowhere.
    const TypedAhead::Step step;
    if (!step.End(FormCloseQuery())) {
        modalResult_ = ModalResult::None;
        return;
    }
    FormClose();
    endModal();
}

void Dialog::endModal()
{
    if (loop_)
        loop_->quit();
}

void Dialog::SetButtonResult(QAbstractButton *button, ModalResult result)
{
    buttons_[result] = button;
    // The button that accepts is the one Enter presses, unless the dialog
    // chose another.
    if (result == ModalResult::Ok)
        if (auto *push = qobject_cast<QPushButton *>(button)) {
            const QList<QPushButton *> buttons = findChildren<QPushButton *>();
            if (std::ranges::none_of(buttons, [](QPushButton *b) { return b->isDefault(); }))
                push->setDefault(true);
        }
    if (result == ModalResult::Cancel)
        MarkAsCancelling(button);
    connect(button, &QAbstractButton::clicked, this,
            Reported([this, result] { SetModalResult(result); }));
}

void Dialog::PressButton(ModalResult result)
{
    const auto it = buttons_.find(result);
    if (it == buttons_.end() || !it->second)
        SetModalResult(result);
    else if (it->second->isEnabled())
        it->second->click();
}

void Dialog::closeEvent(QCloseEvent *event)
{
    if (!showingModal_ || modalResult_ != ModalResult::None) {
        Form::closeEvent(event);
        return;
    }
    // Closing the window of a modal dialog answers Cancel.
    const bool closes = RunCloseHandlers();
    event->setAccepted(closes);
    if (!closes)
        return;
    modalResult_ = ModalResult::Cancel;
    endModal();
}

void Dialog::hideEvent(QHideEvent *event)
{
    Form::hideEvent(event);
    // Hidden by code while shown modally: the showing ends as Cancel.
    if (showingModal_ && modalResult_ == ModalResult::None) {
        modalResult_ = ModalResult::Cancel;
        endModal();
    }
}

void Dialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && buttons_.count(ModalResult::Cancel)) {
        PressButton(ModalResult::Cancel);
        return;
    }
    Form::keyPressEvent(event);
}

} // namespace brumeo
