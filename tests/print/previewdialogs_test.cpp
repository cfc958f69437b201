// A preview closed while its own "Spara som PDF" or "Skriv ut" dialog is
// open: by its close button pressed through the accessibility interface
// (as a screen reader does), or by another printout from the menu that
// closes the previous document. The dialogs live on the stack of the
// command that opened them, as children of the preview: the preview waits
// for them and only then goes. Run under the address sanitizer, a window
// destroyed under its dialog fails here.

#include "tests/print/printfixture.h"

#include "platform/printengine/previewwindow.h"
#include "platform/printengine/qtprintbackend.h"
#include "platform/ui/application.h"
#include "tests/support/scriptedmessages.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

namespace brumeo {
namespace {

using test::PrintFixture;

QAction *ToolAction(PreviewWindow &preview, const QString &text)
{
    for (QAction *a : preview.findChildren<QAction *>())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Presses a tool button of the preview as an assistive program does: through
// the accessibility interface, which reaches a window that a modal dialog
// blocks.
void PressThroughAccessibility(PreviewWindow &preview, const QString &text)
{
    QAction *action = ToolAction(preview, text);
    ASSERT_NE(action, nullptr) << text.toStdString();
    QWidget *button = preview.findChild<QToolBar *>()->widgetForAction(action);
    ASSERT_NE(button, nullptr);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Runs Command, which opens a modal dialog and waits in it; once the dialog
// shows, While runs inside its event loop, and the window system then
// handles what While left (a window given up is deleted as the loop would).
// A dialog still open after that is cancelled, as the user would. Whether
// a dialog showed at all is returned.
bool WhileDialogOpen(const std::function<void()> &Command, const std::function<void()> &While)
{
    bool showed = false;
    int tries = 0;
    std::function<void()> poll = [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (++tries < 1000)
                QTimer::singleShot(0, qApp, poll);
            return;
        }
        showed = true;
        While();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            open->reject();
    };
    QTimer::singleShot(0, qApp, poll);
    Command();
    return showed;
}

class PreviewDialogs : public ::testing::Test {
protected:
    PreviewDialogs()
    {
        f.AddSettingsRows();
        f.form->VPEngine1.SetBackend(screen);
    }
    ~PreviewDialogs() override
    {
        f.form->VPEngine1.SetBackend(screen); // still the same: no document of it is left
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The contents page, started as the printouts menu does: in the
    // preview (Mode 0) or on the printer after its dialog (Mode 1). An
    // error ends it and is shown.
    PreviewWindow *Printout(int Mode = 0)
    {
        RunReported([&] { f.form->RunPrintout([&] { f.form->SkrivInnehall(0, Mode, true); }); });
        return screen->Preview();
    }

    PrintFixture f;
    std::shared_ptr<QtPrintBackend> screen = std::make_shared<QtPrintBackend>();
    test::ScriptedMessages messages;
};

// What opens the dialog, and what is done while it is open.
struct DialogCase {
    const char *name;
    const char *command; // the preview's tool button that opens the dialog
    enum While {
        CloseButton,
        NextPrintoutYes,
        NextPrintoutNo,
        CloseThenNextPrintout,
        // The print dialog opened over the save dialog, then the close
        // button: two commands of the preview's own wait at once.
        PrintOverItThenClose,
        // Another printout going straight to the printer, answered Ja: its
        // own print dialog opens while the preview's still waits.
        NextPrintoutOnPrinterYes,
    } what;

    bool StartsAnotherPrintout() const
    {
        return what == NextPrintoutYes || what == NextPrintoutNo || what == CloseThenNextPrintout
               || what == NextPrintoutOnPrinterYes;
    }
    bool Closes() const
    {
        return what == CloseButton || what == CloseThenNextPrintout
               || what == PrintOverItThenClose;
    }
};

TEST_F(PreviewDialogs, AClosedPreviewWaitsForItsOwnDialogAndThenGoes)
{
    const DialogCase cases[] = {
        {"save dialog, close button", "Spara som PDF", DialogCase::CloseButton},
        {"print dialog, close button", "Skriv ut", DialogCase::CloseButton},
        {"save dialog, next printout, Ja", "Spara som PDF", DialogCase::NextPrintoutYes},
        {"print dialog, next printout, Ja", "Skriv ut", DialogCase::NextPrintoutYes},
        {"save dialog, next printout, Nej", "Spara som PDF", DialogCase::NextPrintoutNo},
        {"print dialog, next printout, Nej", "Skriv ut", DialogCase::NextPrintoutNo},
        {"save dialog, close button, then next printout", "Spara som PDF",
         DialogCase::CloseThenNextPrintout},
        {"print dialog, close button, then next printout", "Skriv ut",
         DialogCase::CloseThenNextPrintout},
        {"save dialog, print dialog over it, close button", "Spara som PDF",
         DialogCase::PrintOverItThenClose},
        {"save dialog, next printout to the printer, Ja", "Spara som PDF",
         DialogCase::NextPrintoutOnPrinterYes},
        {"print dialog, next printout to the printer, Ja", "Skriv ut",
         DialogCase::NextPrintoutOnPrinterYes},
    };
    for (const DialogCase &c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<PreviewWindow> first = Printout();
        ASSERT_FALSE(first.isNull());
        const auto firstDoc = f.form->VPEngine1.Document();
        messages.Clear();
        const bool showed = WhileDialogOpen(
            [&] { ToolAction(*first, QString::fromUtf8(c.command))->trigger(); },
            [&] {
                if (c.what == DialogCase::PrintOverItThenClose)
                    EXPECT_TRUE(WhileDialogOpen(
                        [&] { PressThroughAccessibility(*first, QStringLiteral("Skriv ut")); },
                        [&] { PressThroughAccessibility(*first, QStringLiteral("Stäng")); }));
                else if (c.Closes())
                    PressThroughAccessibility(*first, QStringLiteral("Stäng"));
                if (c.StartsAnotherPrintout()) {
                    messages.Answer(c.what == DialogCase::NextPrintoutNo ? ModalResult::No
                                                                         : ModalResult::Yes);
                    if (c.what == DialogCase::NextPrintoutOnPrinterYes)
                        // Its print dialog is cancelled: nothing printed.
                        EXPECT_TRUE(WhileDialogOpen([&] { Printout(1); }, [] {}));
                    else
                        Printout();
                }
                // Still there: the dialog's command has not returned.
                EXPECT_FALSE(first.isNull());
            });
        ASSERT_TRUE(showed);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        if (c.what == DialogCase::NextPrintoutNo) {
            // Nothing changed: the preview and its document stay.
            ASSERT_FALSE(first.isNull());
            EXPECT_TRUE(first->isVisible());
            EXPECT_EQ(screen->Preview(), first.data());
            EXPECT_EQ(f.form->VPEngine1.Document(), firstDoc);
            first->close();
        } else {
            EXPECT_TRUE(first.isNull()) << "the preview was left open";
        }
        if (!c.StartsAnotherPrintout() || c.what == DialogCase::NextPrintoutOnPrinterYes) {
            EXPECT_FALSE(f.form->VPEngine1.IsOpen());
            EXPECT_EQ(screen->Preview(), nullptr);
        } else if (c.what != DialogCase::NextPrintoutNo) {
            // The new printout shows, on a document of its own.
            ASSERT_NE(screen->Preview(), nullptr);
            EXPECT_TRUE(screen->Preview()->isVisible());
            EXPECT_NE(f.form->VPEngine1.Document(), firstDoc);
            EXPECT_EQ(screen->Preview()->PageCount(), 1);
            screen->Preview()->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(f.form->VPEngine1.IsOpen());
    }
}

// Once its dialog has ended, cancelled or answered with a file the PDF is
// written to, the preview closes at once.
TEST_F(PreviewDialogs, AfterItsDialogThePreviewClosesAtOnce)
{
    const QString pdf = f.programFolder.file(QStringLiteral("Förstasida.pdf"));
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "file chosen" : "cancelled");
        QPointer<PreviewWindow> preview = Printout();
        ASSERT_TRUE(WhileDialogOpen([&] { preview->AskAndSavePdf(); },
                                    [&] {
                                        if (!answered)
                                            return;
                                        auto *dialog = qobject_cast<QFileDialog *>(
                                            QApplication::activeModalWidget());
                                        ASSERT_NE(dialog, nullptr);
                                        dialog->selectFile(pdf);
                                        // As the dialog's Save button does.
                                        static_cast<QDialog *>(dialog)->accept();
                                    }));
        ASSERT_FALSE(preview.isNull());
        EXPECT_EQ(QFile::exists(pdf), answered);
        PressThroughAccessibility(*preview, QStringLiteral("Stäng"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(preview.isNull());
        EXPECT_FALSE(f.form->VPEngine1.IsOpen());
    }
    EXPECT_TRUE(test::FileBytes(pdf).startsWith("%PDF"));
}

// While a printout without preview waits in its print dialog, another one
// cannot close its document: it is refused, and the first one closes its own
// document when its dialog ends.
TEST_F(PreviewDialogs, ANewPrintoutWaitsForTheOneInItsPrintDialog)
{
    std::shared_ptr<const PrintDocument> printed;
    ASSERT_TRUE(WhileDialogOpen([&] { Printout(1); },
                                [&] {
                                    printed = f.form->VPEngine1.Document();
                                    EXPECT_EQ(Printout(), nullptr);
                                    ASSERT_EQ(messages.Count(), 1);
                                    EXPECT_EQ(messages.Last().type, MsgDlgType::Error);
                                    EXPECT_TRUE(messages.Last().text.contains(
                                        QStringLiteral("Den förra utskriften skrivs ut")));
                                    EXPECT_EQ(f.form->VPEngine1.Document(), printed);
                                }));
    EXPECT_NE(printed, nullptr);
    EXPECT_FALSE(f.form->VPEngine1.IsOpen());
    EXPECT_FALSE(f.form->VPEngine1.Printing());
    // The next printout starts as usual.
    ASSERT_NE(Printout(), nullptr);
    screen->Preview()->close();
}

} // namespace
} // namespace brumeo
