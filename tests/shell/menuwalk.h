#pragma once

// The walks over every item of the main menu (the menu walk test and the
// windows benchmark): the items, the windows shown, and a cautious user's
// answers: every box is answered No, Cancel or OK, in that order of
// preference, and every platform dialog (which runs its own event loop) is
// closed as soon as it runs.

#include "platform/ui/dialog.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "shell/mainform.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace brumeo::test {

// Every command item of Menu and its submenus, in menu order, with the
// captions that lead to it from Path; without the recent plans and the
// window list.
inline void CollectMenuItems(QMenu *Menu, const QString &Path,
                             std::vector<std::pair<QAction *, QString>> &Items)
{
    for (QAction *action : Menu->actions()) {
        if (action->isSeparator() || action->objectName().isEmpty())
            continue;
        const QString caption = Path + QStringLiteral(" > ") + action->text().remove(u'&');
        if (action->menu())
            CollectMenuItems(action->menu(), caption, Items);
        else if (!qobject_cast<TRecentPlanMenuItem *>(action))
            Items.emplace_back(action, caption);
    }
}

// Every command item of the main menu, with its captions.
inline std::vector<std::pair<QAction *, QString>> MainMenuItems()
{
    std::vector<std::pair<QAction *, QString>> items;
    for (int m = 0; m < TMainForm::kMenuCount; ++m)
        CollectMenuItems(MainForm->TopMenu(m), MainForm->TopMenu(m)->title().remove(u'&'), items);
    return items;
}

// The windows shown besides the main window.
inline QSet<QWidget *> ShownWindows()
{
    QSet<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != MainForm)
            shown.insert(w);
    return shown;
}

inline ModalResult CautiousAnswer(const MessageRequest &Request)
{
    for (ModalResult answer : {ModalResult::No, ModalResult::Cancel, ModalResult::Ok})
        for (ModalResult offered : Request.buttons)
            if (offered == answer)
                return answer;
    return Request.buttons.empty() ? ModalResult::Ok : Request.buttons.back();
}

// Closes the modal window that runs its own event loop, checked every 20 ms
// while Closer runs; Closing first sees each one closed.
inline void CloseModalWindows(QTimer &Closer, std::function<void(QWidget *)> Closing)
{
    Closer.setInterval(20);
    QObject::connect(&Closer, &QTimer::timeout, [Closing = std::move(Closing)] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            Closing(modal);
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
    Closer.start();
}

// While it lives, every box is answered by Messages, every dialog of the
// program by Dialogs and every file dialog by Files, and each modal window
// that runs its own event loop is closed (Closing sees it first); the
// handlers before it are put back when it ends.
class WalkAnswers {
public:
    WalkAnswers(MessageHandler Messages, Dialog::ModalDriver Dialogs, FileDialogHandler Files,
                std::function<void(QWidget *)> Closing)
        : previousMessages_(SetMessageHandler(std::move(Messages))),
          previousDriver_(Dialog::SetModalDriver(std::move(Dialogs))),
          previousFiles_(SetFileDialogHandler(std::move(Files)))
    {
        CloseModalWindows(closer_, std::move(Closing));
    }
    ~WalkAnswers()
    {
        closer_.stop();
        SetFileDialogHandler(previousFiles_);
        Dialog::SetModalDriver(previousDriver_);
        SetMessageHandler(previousMessages_);
    }
    WalkAnswers(const WalkAnswers &) = delete;
    WalkAnswers &operator=(const WalkAnswers &) = delete;

private:
    QTimer closer_;
    MessageHandler previousMessages_;
    Dialog::ModalDriver previousDriver_;
    FileDialogHandler previousFiles_;
};

} // namespace brumeo::test
