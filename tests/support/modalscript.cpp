#include "tests/support/modalscript.h"

#include <QDebug>
#include <gtest/gtest.h>

namespace brumeo::test {

namespace {

QString nameOf(const Dialog &dialog)
{
    return dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                         : dialog.objectName();
}

} // namespace

void CancelQuietly(Dialog &dialog)
{
    qWarning().noquote() << "modal dialog cancelled:" << nameOf(dialog);
    dialog.PressButton(ModalResult::Cancel);
}

ModalScript::ModalScript()
{
    previous_ = Dialog::SetModalDriver([this](Dialog &dialog) {
        shown_ << nameOf(dialog);
        if (steps_.empty()) {
            ADD_FAILURE() << "unscripted modal dialog: " << nameOf(dialog).toStdString();
            dialog.PressButton(ModalResult::Cancel);
            return;
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(dialog);
    });
}

ModalScript::~ModalScript()
{
    Dialog::SetModalDriver(std::move(previous_));
}

ModalScript &ModalScript::Then(Step step)
{
    steps_.push_back(std::move(step));
    return *this;
}

ModalScript &ModalScript::Press(ModalResult result)
{
    return Then([result](Dialog &dialog) { dialog.PressButton(result); });
}

} // namespace brumeo::test
