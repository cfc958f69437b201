#include "platform/notify/collectednotices.h"

#include <utility>

namespace brumeo {

CollectedNotices::CollectedNotices() : previous_(SetUserNotices(this))
{}

CollectedNotices::~CollectedNotices()
{
    SetUserNotices(previous_);
}

std::vector<QString> CollectedNotices::Take()
{
    return std::exchange(held_, {});
}

void CollectedNotices::ShowHeldBeforeQuestions(
    std::function<QString(const std::vector<QString> &)> Join)
{
    join_ = std::move(Join);
}

void CollectedNotices::ShowHeld()
{
    if (join_ && !held_.empty())
        Next().Show(NoticeKind::Information, join_(Take()));
}

UserNotices &CollectedNotices::Next()
{
    return previous_ ? *previous_ : QuietUserNotices();
}

void CollectedNotices::Show(NoticeKind kind, const QString &text)
{
    if (kind == NoticeKind::Information)
        held_.push_back(text);
    else
        Next().Show(kind, text);
}

void CollectedNotices::ShowCaptioned(const QString &text, const QString &caption)
{
    ShowHeld();
    Next().ShowCaptioned(text, caption);
}

void CollectedNotices::ShowErrorOrAbort(const QString &text)
{
    ShowHeld();
    Next().ShowErrorOrAbort(text);
}

bool CollectedNotices::AskYes(const QString &text)
{
    ShowHeld();
    return Next().AskYes(text);
}

NoticeAnswer CollectedNotices::Ask(const QString &text)
{
    ShowHeld();
    return Next().Ask(text);
}

void CollectedNotices::SetStatus(const QString &text)
{
    Next().SetStatus(text);
}

void CollectedNotices::BeginBusy()
{
    Next().BeginBusy();
}

void CollectedNotices::EndBusy()
{
    Next().EndBusy();
}

} // namespace brumeo
