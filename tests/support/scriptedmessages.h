#pragma once

#include "platform/ui/messagebox.h"

#include <deque>
#include <vector>

namespace brumeo::test {

// Answers message boxes without showing them, for the lifetime of the
// object. Every box is recorded (type, caption, text, buttons). Answers
// are taken in order from the script by the boxes that ask something; a
// box with only an OK button takes none. A question without a scripted answer fails the test and is
// answered Cancel (or the last button when Cancel is not offered).
class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages &) = delete;
    ScriptedMessages &operator=(const ScriptedMessages &) = delete;

    ScriptedMessages &Answer(ModalResult result);

    const std::vector<MessageRequest> &Shown() const { return shown_; }
    const MessageRequest &Last() const;
    int Count() const { return static_cast<int>(shown_.size()); }
    int UnusedAnswers() const { return static_cast<int>(answers_.size()); }
    void Clear() { shown_.clear(); }

private:
    ModalResult Handle(const MessageRequest &request);

    std::deque<ModalResult> answers_;
    std::vector<MessageRequest> shown_;
    MessageHandler previous_;
};

// The handler every test program starts with: prints the box to stderr
// and gives the safest answer (Cancel, No, or the last button offered),
// so that no test ever waits for a box on screen.
ModalResult AnswerQuietly(const MessageRequest &request);

} // namespace brumeo::test
