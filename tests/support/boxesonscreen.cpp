#include "tests/support/boxesonscreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace brumeo::test {

namespace {

constexpr int kShownAtMost = 3;

// Answers the box once it is the active window; until then it waits (a
// box that never becomes active fails the test and is closed).
void AnswerWhenActive(ModalResult answer, int triesLeft = 500)
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || QApplication::activeWindow() != box) {
        if (triesLeft > 0) {
            QTimer::singleShot(10, [=] { AnswerWhenActive(answer, triesLeft - 1); });
            return;
        }
        ADD_FAILURE() << "the box never became the active window";
        if (box)
            box->reject();
        return;
    }
    if (answer == ModalResult::None) {
        QTest::keyClick(box, Qt::Key_Escape);
        return;
    }
    for (QAbstractButton *button : box->buttons())
        if (button->text() == ButtonText(answer))
            return button->click();
    ADD_FAILURE() << "the box does not offer " << ButtonText(answer).toStdString();
    box->reject();
}

} // namespace

BoxesOnScreen::BoxesOnScreen(ModalResult answer) : answer_(answer)
{
    previous_ =
        SetMessageHandler([this](const MessageRequest &request) { return Handle(request); });
}

BoxesOnScreen::~BoxesOnScreen()
{
    SetMessageHandler(std::move(previous_));
}

ModalResult BoxesOnScreen::Handle(const MessageRequest &request)
{
    asked_ << request.text;
    if (asked_.size() > kShownAtMost)
        return answer_ == ModalResult::None ? ModalResult::Cancel : answer_;
    QTimer::singleShot(0, [answer = answer_] { AnswerWhenActive(answer); });
    const QPointer<QWidget> below = QApplication::activeWindow();
    const ModalResult result = ShowMessageOnScreen(request);
    // The window below becomes active again, as the window manager makes it
    // (the offscreen platform leaves no window active).
    if (below && below->isVisible() && !QApplication::activeWindow())
        QApplication::setActiveWindow(below);
    return result;
}

} // namespace brumeo::test
