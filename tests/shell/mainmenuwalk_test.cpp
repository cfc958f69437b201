// Every item of the main menu, triggered on a fresh plan: each opens its
// window, runs its command or answers with a message; none fails or
// leaves a modal window behind. A window opens again as it did after the
// program waited for the user (what its closing let go then went).
#include "core/planfile/planheader.h"
#include "platform/memory/whenwaiting.h"
#include "platform/ui/application.h"
#include "platform/ui/dialog.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "shell/mainform.h"
#include "tests/shell/menuwalk.h"
#include "tests/shell/shellfixture.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace brumeo::test {
namespace {

// What one item did.
struct Reaction {
    std::vector<MessageRequest> messages;
    QStringList dialogs; // modal dialogs, file dialogs and other modal windows
};

class MainMenuWalkTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        StartProgram();
        NewPlan(File(QStringLiteral("Vandring.teu")));
        // From here on every box, dialog and modal window is recorded and
        // answered as a cautious user would: No, Cancel, closed.
        messages_.reset();
        answers_.emplace(
            [this](const MessageRequest &request) {
                now_.messages.push_back(request);
                return CautiousAnswer(request);
            },
            [this](Dialog &dialog) {
                now_.dialogs << QString::fromLatin1(dialog.metaObject()->className());
                dialog.PressButton(ModalResult::Cancel);
            },
            [this](const FileDialogRequest &request) {
                now_.dialogs << QStringLiteral("file dialog: ") + request.title;
                return std::exchange(nextFile_, QString());
            },
            [this](QWidget *modal) {
                now_.dialogs << QString::fromLatin1(modal->metaObject()->className());
            });
    }
    void TearDown() override
    {
        answers_.reset();
        ShellFixture::TearDown();
    }

    // Triggers the item and closes every window it opened, as the user
    // would (hidden when it does not close).
    Reaction Walk(QAction *item, bool &windowOpened)
    {
        now_ = {};
        const QSet<QWidget *> before = ShownWindows();
        item->trigger();
        const QSet<QWidget *> after = ShownWindows();
        windowOpened = false;
        for (QWidget *w : after) {
            if (before.contains(w))
                continue;
            windowOpened = true;
            w->close();
            if (w->isVisible())
                w->hide();
        }
        return std::move(now_);
    }

    Reaction now_;
    QString nextFile_; // the answer of the next file dialog; empty: Cancel
    std::optional<WalkAnswers> answers_;
};

TEST_F(MainMenuWalkTest, EveryItemOpensRunsOrAnswers)
{
    // Items without an action: shown disabled in every plan, never walked.
    const QSet<QString> noAction{"EditUndo",      "EditCut",          "EditCopy",
                                 "EditPaste",     "HelpContents",     "HelpSearch",
                                 "HelpHowToUse",  "Dagsarbetslista1", "Instllningar4",
                                 "Instllningar5"};
    // Items with nothing to do on a fresh plan.
    const QSet<QString> idle{"MenuCloseAllWindows"};
    // Items that work without a word: whether anything shows depends on
    // the plan (the LP starting plan shows the area button only when the
    // plan has houses).
    const QSet<QString> silent{"LPutg"};
    std::vector<QAction *> items;
    for (const auto &item : MainMenuItems())
        items.push_back(item.first);
    // Exit would end the test program; the plan is closed last.
    std::erase_if(items, [](QAction *a) { return a->objectName() == QLatin1String("FileExit"); });
    std::stable_partition(items.begin(), items.end(), [](QAction *a) {
        return a->objectName() != QLatin1String("CloseDBMenuChoice");
    });
    ASSERT_GT(items.size(), 100u);
    const int escaped = Application::EscapedErrors();

    // Some items are usable only in one of the two kinds of plan: each
    // item is walked in the plan where it can be used.
    QSet<QString> walked;
    for (const bool lines : {false, true}) {
        SCOPED_TRACE(lines ? "line production" : "general plan");
        if (lines) {
            nextFile_ = File(QStringLiteral("Linjer.teu"));
            MainForm->FileNew();
            ASSERT_FALSE(PlanFile.isEmpty());
            Gnd.Linjeproduktion = true;
            Gnd.AktHusGrupp = QStringLiteral("1");
            MainForm->ShowPlanTypeItems();
        }
        for (QAction *item : items) {
            const QString name = item->objectName();
            SCOPED_TRACE(name.toStdString());
            if (noAction.contains(name)) {
                EXPECT_FALSE(item->isEnabled());
            }
            if (!item->isEnabled())
                continue;
            walked.insert(name);
            MainForm->Button2->hide();
            const QString plan = PlanFile;
            bool windowOpened = false;
            const Reaction r = Walk(item, windowOpened);

            const bool ran = !MainForm->Button2->isHidden() || PlanFile != plan;
            const bool reacted = windowOpened || ran || !r.messages.empty() || !r.dialogs.isEmpty();
            if (!silent.contains(name)) {
                EXPECT_EQ(reacted, !idle.contains(name));
            }
            for (const MessageRequest &m : r.messages)
                EXPECT_NE(m.type, MsgDlgType::Error) << m.text.toStdString();
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            // The program waits for the user: the tables of the windows
            // closed and their windows go; a window opens again whole.
            DoWaitingWork();
            if (windowOpened && PlanFile == plan) {
                bool again = false;
                for (const MessageRequest &m : Walk(item, again).messages)
                    EXPECT_NE(m.type, MsgDlgType::Error) << "again: " << m.text.toStdString();
                EXPECT_TRUE(again) << "opened again";
                DoWaitingWork();
            }
        }
        EXPECT_TRUE(PlanFile.isEmpty()) << "closed by its menu item";
    }
    for (QAction *item : items)
        EXPECT_EQ(walked.contains(item->objectName()), !noAction.contains(item->objectName()))
            << item->objectName().toStdString();
    EXPECT_EQ(Application::EscapedErrors(), escaped);
}

} // namespace
} // namespace brumeo::test
