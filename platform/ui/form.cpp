#include "platform/ui/form.h"

#include "platform/ui/application.h"
#include "platform/ui/screenfit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QShowEvent>

namespace brumeo {

FormSignals &FormSignals::Instance()
{
    static FormSignals instance;
    return instance;
}

Form::Form(QWidget *parent) : QWidget(parent, Qt::Window)
{}

bool Form::CloseForm()
{
    return close();
}

void Form::SetKeyPreview(bool on)
{
    if (on == keyPreview_)
        return;
    keyPreview_ = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

// The handlers below run the form's own handlers through RunReported: an
// error stops here and is shown, it never unwinds into Qt. A key whose
// handler failed counts as taken; a close whose handlers failed is refused.

bool Form::KeyTaken(QKeyEvent &event)
{
    bool taken = true;
    RunReported([&] { taken = FormKeyDown(event); });
    return taken;
}

void Form::keyPressEvent(QKeyEvent *event)
{
    if (!keyPreview_ && KeyTaken(*event))
        return;
    QWidget::keyPressEvent(event);
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != this)
        return false;
    return KeyTaken(*static_cast<QKeyEvent *>(event));
}

void Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window restored from the task bar is shown again by the system;
    // that is not a new showing of the form.
    if (event->spontaneous())
        return;
    if (isWindow())
        FitOnScreen(*this);
    RunReported([this] {
        FormShow();
        if (inWindowList_)
            emit FormSignals::Instance().FormShown(*this);
    });
}

void Form::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    RunReported([this] { FormHide(); });
    if (inWindowList_)
        RunReported([this] { emit FormSignals::Instance().FormHidden(*this); });
}

bool Form::RunCloseHandlers()
{
    bool closes = false;
    RunReported([&] {
        if (!FormCloseQuery())
            return;
        FormClose();
        closes = true;
    });
    return closes;
}

void Form::closeEvent(QCloseEvent *event)
{
    event->setAccepted(RunCloseHandlers());
}

bool Form::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        RunReported([this] { FormActivate(); });
    return handled;
}

} // namespace brumeo
