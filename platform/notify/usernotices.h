#pragma once

#include <QString>

namespace brumeo {

enum class NoticeKind { Information, Warning };
enum class NoticeAnswer { Yes, No, Cancel };

// What code without windows tells or asks the user: messages, questions,
// the status line and a busy spell. The one installed UserNotices decides
// how they are shown; the UI layer installs its own when the application
// object is made. Without one, messages and status texts are dropped and
// questions answered No.
class UserNotices {
public:
    virtual ~UserNotices() = default;

    // A message with one OK button.
    virtual void Show(NoticeKind kind, const QString &text) = 0;
    // A plain message with a caption of the caller's and one OK button.
    virtual void ShowCaptioned(const QString &text, const QString &caption) = 0;
    // An error with OK and Abort; Abort asks the program to end once
    // control is back in the event loop (the caller still finishes).
    virtual void ShowErrorOrAbort(const QString &text) = 0;
    // A question with Yes, No and Cancel: true only for Yes.
    virtual bool AskYes(const QString &text) = 0;
    // The same question, telling No from Cancel.
    virtual NoticeAnswer Ask(const QString &text)
    {
        return AskYes(text) ? NoticeAnswer::Yes : NoticeAnswer::No;
    }
    // The main window's status line (empty text: clear it).
    virtual void SetStatus(const QString &text) = 0;
    // Long work starts and ends; spells nest.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
};

// Installs Notices (nullptr: none) and returns the previous one. The
// object must outlive its installation.
UserNotices *SetUserNotices(UserNotices *Notices);
// The installed notices, or the quiet stand-in when none is installed.
UserNotices &Notices();
// The quiet stand-in: shows nothing, answers No.
UserNotices &QuietUserNotices();

// A busy spell for its lifetime.
class BusySpell {
public:
    BusySpell() { Notices().BeginBusy(); }
    ~BusySpell() { Notices().EndBusy(); }
    BusySpell(const BusySpell &) = delete;
    BusySpell &operator=(const BusySpell &) = delete;
};

} // namespace brumeo
