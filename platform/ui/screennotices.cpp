#include "platform/ui/screennotices.h"

#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"

namespace brumeo {

ScreenNotices::ScreenNotices() = default;
ScreenNotices::~ScreenNotices() = default;

void ScreenNotices::Show(NoticeKind kind, const QString &text)
{
    MessageDlg(text, kind == NoticeKind::Warning ? MsgDlgType::Warning : MsgDlgType::Information,
               {ModalResult::Ok});
}

void ScreenNotices::ShowCaptioned(const QString &text, const QString &caption)
{
    SystemMessageBox(text, caption);
}

void ScreenNotices::ShowErrorOrAbort(const QString &text)
{
    if (MessageDlg(text, MsgDlgType::Error, {ModalResult::Ok, ModalResult::Abort})
        == ModalResult::Abort)
        RequestProgramEnd();
}

bool ScreenNotices::AskYes(const QString &text)
{
    return Ask(text) == NoticeAnswer::Yes;
}

NoticeAnswer ScreenNotices::Ask(const QString &text)
{
    switch (MessageDlg(text, MsgDlgType::Confirmation,
                       {ModalResult::Yes, ModalResult::No, ModalResult::Cancel})) {
    case ModalResult::Yes:
        return NoticeAnswer::Yes;
    case ModalResult::No:
        return NoticeAnswer::No;
    default:
        return NoticeAnswer::Cancel;
    }
}

void ScreenNotices::SetStatus(const QString &text)
{
    SetStatusText(text);
}

void ScreenNotices::BeginBusy()
{
    busy_.push_back(std::make_unique<WaitCursor>());
}

void ScreenNotices::EndBusy()
{
    if (!busy_.empty())
        busy_.pop_back();
}

} // namespace brumeo
