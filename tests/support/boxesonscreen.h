#pragma once

#include "platform/ui/messagebox.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QWidget;

namespace brumeo::test {

// Shows message boxes on screen, as the grower sees them, for the lifetime
// of the object. Each box takes the activation and the focus from the
// window below it and is answered once it is the active window: by the
// button given, by Escape (ModalResult::None), or, made without an answer,
// by the button the handler installed before chooses (a scripted or
// recording handler, which so sees every box as well).
//
// Once control is back in the event loop after a box closed, the window
// below it is activated again when no window is, as a window manager hands
// the activation back to the parent of a closed box (the offscreen platform
// leaves no window active). A box asked over and over is shown only a few
// times and then answered without showing, so that it ends the test
// instead of holding it.
class BoxesOnScreen {
public:
    explicit BoxesOnScreen(ModalResult answer);
    // The boxes answered in turn, the last answer for any box after.
    explicit BoxesOnScreen(std::vector<ModalResult> answers);
    BoxesOnScreen();
    ~BoxesOnScreen();
    BoxesOnScreen(const BoxesOnScreen &) = delete;
    BoxesOnScreen &operator=(const BoxesOnScreen &) = delete;

    // The texts of the boxes asked, in order.
    const QStringList &Asked() const { return asked_; }

    // As a busy window manager does: the window below loses the activation
    // to no window before the box shown over it takes it.
    void ActivateSlowly() { slowly_ = true; }

    // As a grower reads the box before answering it: the answer comes this
    // long after the box became the active window.
    void AnswerAfter(int Milliseconds) { readMs_ = Milliseconds; }
    // As a grower who types on before reading the box: the answer comes
    // once Ready holds (the keys typed ahead are in), and AnswerAfter's time
    // later.
    void AnswerWhen(std::function<bool()> Ready) { ready_ = std::move(Ready); }
    // What the window system queues while the command that asks the next
    // box is at work (a window manager's close request): queued just
    // before that box shows, once.
    void WhileCommandRuns(std::function<void()> Queue) { queue_ = std::move(Queue); }

private:
    ModalResult Handle(const MessageRequest &request);

    std::vector<ModalResult> answers_;
    bool slowly_ = false;
    int readMs_ = 0;
    std::function<bool()> ready_;
    std::function<void()> queue_;
    QStringList asked_;
    MessageHandler previous_;
    // The window the boxes stand over: a box asked as the one before it
    // closes (a question, then the refusal its answer brings) stands over
    // the same window, which the window manager gives the activation back.
    QPointer<QWidget> below_;
};

// Sends window the activation a window manager gives back to the parent of
// a box that closed, whatever window is active at the time.
void HandActivationBack(QWidget &window);

} // namespace brumeo::test
