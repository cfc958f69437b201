#include "platform/notify/usernotices.h"

namespace brumeo {

namespace {

class QuietNotices : public UserNotices {
public:
    void Show(NoticeKind, const QString &) override {}
    void ShowCaptioned(const QString &, const QString &) override {}
    void ShowErrorOrAbort(const QString &) override {}
    bool AskYes(const QString &) override { return false; }
    void SetStatus(const QString &) override {}
    void BeginBusy() override {}
    void EndBusy() override {}
};

UserNotices *&installed()
{
    static UserNotices *notices = nullptr;
    return notices;
}

} // namespace

UserNotices *SetUserNotices(UserNotices *Notices)
{
    UserNotices *previous = installed();
    installed() = Notices;
    return previous;
}

UserNotices &QuietUserNotices()
{
    static QuietNotices quiet;
    return quiet;
}

UserNotices &Notices()
{
    UserNotices *notices = installed();
    return notices ? *notices : QuietUserNotices();
}

} // namespace brumeo
