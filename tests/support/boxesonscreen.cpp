#include "tests/support/boxesonscreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace brumeo::test {

namespace {

constexpr int kShownAtMost = 3;

// Answers the box once it is the active window and ready holds, readMs
// later; until then it waits (a box that never becomes active or ready
// fails the test and is closed).
void AnswerWhenActive(ModalResult answer, int readMs, const std::function<bool()> &ready,
                      int triesLeft = 2000)
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || QApplication::activeWindow() != box || (ready && !ready())) {
        if (triesLeft > 0) {
            QTimer::singleShot(10, [=] { AnswerWhenActive(answer, readMs, ready, triesLeft - 1); });
            return;
        }
        ADD_FAILURE() << "the box never became the active window, or was never to be answered";
        if (box)
            box->reject();
        return;
    }
    if (readMs > 0) {
        QTimer::singleShot(readMs, box, [=] { AnswerWhenActive(answer, 0, {}, triesLeft); });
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

// Takes the activation from every window when the box blocks the first
// one: the box is the modal window by then, not yet the active one.
class DeactivateWhenBlocked : public QObject {
public:
    DeactivateWhenBlocked() { qApp->installEventFilter(this); }
    ~DeactivateWhenBlocked() override { qApp->removeEventFilter(this); }
    DeactivateWhenBlocked(const DeactivateWhenBlocked &) = delete;
    DeactivateWhenBlocked &operator=(const DeactivateWhenBlocked &) = delete;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowBlocked && !done_) {
            done_ = true;
            QApplication::setActiveWindow(nullptr);
        }
        return false;
    }

private:
    bool done_ = false;
};

} // namespace

BoxesOnScreen::BoxesOnScreen(ModalResult answer) : BoxesOnScreen(std::vector{answer})
{}

BoxesOnScreen::BoxesOnScreen(std::vector<ModalResult> answers) : BoxesOnScreen()
{
    answers_ = std::move(answers);
}

BoxesOnScreen::BoxesOnScreen()
    : previous_(
        SetMessageHandler([this](const MessageRequest &request) { return Handle(request); }))
{}

BoxesOnScreen::~BoxesOnScreen()
{
    SetMessageHandler(std::move(previous_));
}

ModalResult BoxesOnScreen::Handle(const MessageRequest &request)
{
    asked_ << request.text;
    const auto turn =
        std::min<std::size_t>(static_cast<std::size_t>(asked_.size()) - 1, answers_.size() - 1);
    const ModalResult answer = answers_.empty() ? previous_(request) : answers_[turn];
    if (asked_.size() > kShownAtMost)
        return answer == ModalResult::None ? ModalResult::Cancel : answer;
    QTimer::singleShot(
        0, [answer, readMs = readMs_, ready = ready_] { AnswerWhenActive(answer, readMs, ready); });
    if (QWidget *active = QApplication::activeWindow();
        active && !qobject_cast<QMessageBox *>(active))
        below_ = active;
    const QPointer<QWidget> below = below_;
    if (const std::function<void()> queue = std::exchange(queue_, {}))
        queue();
    ModalResult result;
    {
        std::optional<DeactivateWhenBlocked> deactivate;
        if (slowly_)
            deactivate.emplace();
        result = ShowMessageOnScreen(request);
    }
    // The window manager's hand-back comes once the code that asked has
    // gone on.
    QTimer::singleShot(0, [below] {
        if (below && below->isVisible() && !QApplication::activeWindow())
            below->activateWindow();
    });
    return result;
}

void HandActivationBack(QWidget &window)
{
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&window, &activate);
}

} // namespace brumeo::test
