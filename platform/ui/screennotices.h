#pragma once

#include "platform/notify/usernotices.h"

#include <memory>
#include <vector>

namespace brumeo {

class WaitCursor;

// The notices of code without windows, shown by the UI layer: message
// boxes through MessageDlg (so an installed message handler answers them),
// the main window's status line and the hourglass cursor. The application
// object installs one for the whole run.
class ScreenNotices : public UserNotices {
public:
    ScreenNotices();
    ~ScreenNotices() override;

    void Show(NoticeKind kind, const QString &text) override;
    void ShowCaptioned(const QString &text, const QString &caption) override;
    void ShowErrorOrAbort(const QString &text) override;
    bool AskYes(const QString &text) override;
    NoticeAnswer Ask(const QString &text) override;
    void SetStatus(const QString &text) override;
    void BeginBusy() override;
    void EndBusy() override;

private:
    std::vector<std::unique_ptr<WaitCursor>> busy_;
};

} // namespace brumeo
