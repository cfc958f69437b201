#include "platform/ui/application.h"

#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "platform/notify/commandscope.h"
#include "platform/ui/blockedkeys.h"
#include "platform/ui/callingwindow.h"
#include "platform/ui/heldrowguard.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/screennotices.h"
#include "platform/ui/typeahead.h"

#include <QDebug>
#include <QMetaObject>

namespace brumeo {

namespace {

struct ProgramEnd {
    bool requested = false;
    std::function<void()> handler;
};

ProgramEnd &programEnd()
{
    static ProgramEnd state;
    return state;
}

int escapedErrors = 0;

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // Code without windows (the plan core) speaks to the user through this.
    static ScreenNotices notices;
    SetUserNotices(&notices);
    // A pending row that holds the connection's changes is settled when the
    // user goes to another window.
    installEventFilter(new HeldRowGuard(this));
    // Dialogs and message boxes stand over the window they are asked from.
    FollowCallingWindows();
    // A box a command raises leaves the keys typed ahead to their cells.
    TypedAhead::Watch();
    // Under X, keys typed before the window manager gives a new box the
    // focus go to the window it blocks; they are taken before the toolkit
    // drops them.
    if (platformName() == QLatin1String("xcb"))
        BlockedKeys::Watch();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    const TypedAhead::Step step;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ++escapedErrors;
        ReportException(std::current_exception());
        return step.End(false);
    }
}

int Application::EscapedErrors()
{
    return escapedErrors;
}

void ReportException(std::exception_ptr error)
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort &) {
        return;
    } catch (const DbError &e) {
        // The user reads the short text; the database's own text and the
        // statement go to the log.
        qWarning().noquote() << e.logText();
        text = e.message();
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("Unknown error");
    }
    if (!text.endsWith(u'.') && !text.endsWith(u'!') && !text.endsWith(u'?'))
        text += u'.';
    MessageDlg(text, MsgDlgType::Error, {ModalResult::Ok});
}

bool RunReported(const std::function<void()> &action)
{
    const CommandScope command;
    // A box said why the action cannot be done (its own, shown before it
    // stopped, or the error's): the action was refused.
    const TypedAhead::Step step;
    try {
        action();
        return true;
    } catch (...) {
        ReportException(std::current_exception());
        return step.End(false);
    }
}

void RequestProgramEnd()
{
    ProgramEnd &state = programEnd();
    state.requested = true;
    if (state.handler) {
        state.handler();
    } else if (QCoreApplication *app = QCoreApplication::instance()) {
        // Leaves the event loops once control is back in one; windows are
        // not asked (their close handlers could refuse).
        QMetaObject::invokeMethod(
            app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
}

bool ProgramEndRequested()
{
    return programEnd().requested;
}

void CancelProgramEnd()
{
    programEnd().requested = false;
}

std::function<void()> SetProgramEndHandler(std::function<void()> handler)
{
    std::function<void()> previous = std::move(programEnd().handler);
    programEnd().handler = std::move(handler);
    programEnd().requested = false;
    return previous;
}

} // namespace brumeo
