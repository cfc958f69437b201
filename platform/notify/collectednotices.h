#pragma once

// Holds back the information messages of a long run so that they can be
// shown once at its end, instead of one box per step. While it lives it is
// the installed UserNotices: information messages are kept, everything else
// (warnings, questions, the status line, busy spells) goes to the notices
// installed before it, which are back in place when it ends.

#include "platform/notify/usernotices.h"

#include <QString>

#include <functional>
#include <vector>

namespace brumeo {

class CollectedNotices : public UserNotices {
public:
    CollectedNotices();
    ~CollectedNotices() override;
    CollectedNotices(const CollectedNotices &) = delete;
    CollectedNotices &operator=(const CollectedNotices &) = delete;

    // The information messages since it was made or last taken.
    std::vector<QString> Take();
    // Before a question, an error or a captioned box, the messages held so
    // far are shown in one box (the text Join makes of them), so that the
    // user reads them in the order they came.
    void ShowHeldBeforeQuestions(std::function<QString(const std::vector<QString> &)> Join);

    void Show(NoticeKind kind, const QString &text) override;
    void ShowCaptioned(const QString &text, const QString &caption) override;
    void ShowErrorOrAbort(const QString &text) override;
    bool AskYes(const QString &text) override;
    NoticeAnswer Ask(const QString &text) override;
    void SetStatus(const QString &text) override;
    void BeginBusy() override;
    void EndBusy() override;

private:
    UserNotices &Next();
    void ShowHeld();
    UserNotices *previous_;
    std::vector<QString> held_;
    std::function<QString(const std::vector<QString> &)> join_;
};

} // namespace brumeo
