/*
 * Checks the program's message and error handling: every box goes through a replaceable handler,
 * which test::ScriptedMessages swaps in to record caption, text and type and to give queued
 * answers, putting the previous handler back when it goes. Slots wrapped in Reported catch what
 * they throw, showing an Error box except for SilentAbort. Further tests cover texts that follow
 * the language flag, the program-end request, nested wait cursors, and status texts that reach the
 * bar seldom during long work yet end on the last one.
 */
#include "platform/db/silentabort.h"
#include "platform/text/language.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"
#include "tests/support/scriptedmessages.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace brumeo {
namespace {

TEST(MessageBox, ScriptedHandlerRecordsCaptionTextAndAnswers)
{
    test::ScriptedMessages boxes;
    // The queued No must reach MessageDlg, so SystemMessageBox returns Ok without using it; an
    // UnusedAnswers of 0 confirms that the queue was emptied.
    boxes.Answer(ModalResult::No);
    EXPECT_EQ(SystemMessageBox("Endast siffror", "Felaktigt tecken"), ModalResult::Ok);
    EXPECT_EQ(MessageDlg("Spara?", MsgDlgType::Confirmation, {ModalResult::Yes, ModalResult::No}),
              ModalResult::No);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Shown()[0].caption, "Felaktigt tecken");
    EXPECT_EQ(boxes.Shown()[0].text, "Endast siffror");
    // MessageDlg was given no caption, so it takes the standard caption for its type.
    EXPECT_EQ(boxes.Shown()[1].caption, "Bekräfta");
    EXPECT_EQ(boxes.Shown()[1].type, MsgDlgType::Confirmation);
    EXPECT_EQ(boxes.UnusedAnswers(), 0);
}

TEST(MessageBox, ScriptedHandlerRestoresThePreviousOne)
{
    int outerCalls = 0;
    // SetMessageHandler returns the handler it replaced; the outer handler must see only the call
    // made after the scoped recorder is gone.
    const MessageHandler saved = SetMessageHandler([&](const MessageRequest &) {
        ++outerCalls;
        return ModalResult::Ok;
    });
    {
        test::ScriptedMessages inner;
        SystemMessageBox("a", "b");
        EXPECT_EQ(inner.Count(), 1);
    }
    SystemMessageBox("a", "b");
    EXPECT_EQ(outerCalls, 1);
    // Put back the handler from before this test, so later tests are unaffected.
    SetMessageHandler(saved);
}

// A button whose click handler throws what the test gives it, so the
// exception starts from a real mouse click inside the event dispatch.
struct ThrowingButton {
    QPushButton button{"Kör"};
    std::function<void()> action;
    // Set only when action returns, so it shows whether a throw cut off the rest of the handler.
    bool afterThrowReached = false;
    ThrowingButton()
    {
        QObject::connect(&button, &QPushButton::clicked, Reported([this] {
            action();
            afterThrowReached = true;
        }));
    }
    void Click() { QTest::mouseClick(&button, Qt::LeftButton); }
};

TEST(HandlerErrors, StopAtTheHandlerSilentAbortQuietlyOthersShown)
{
    // EscapedErrors is read from Application, so the running application must be one.
    ASSERT_NE(dynamic_cast<Application *>(QCoreApplication::instance()), nullptr);
    const int escapedBefore = Application::EscapedErrors();
    test::ScriptedMessages boxes;
    ThrowingButton b;
    b.button.show();

    b.action = [] { throw SilentAbort{}; };
    b.Click();
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_FALSE(b.afterThrowReached);

    b.action = [] { throw std::runtime_error("Disken är full"); };
    b.Click();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().type, MsgDlgType::Error);
    EXPECT_EQ(boxes.Last().caption, "Fel");
    // The exception's message becomes the box text with a full stop added.
    EXPECT_EQ(boxes.Last().text, "Disken är full.");

    // The program goes on: the next click works normally.
    b.action = [] {};
    b.Click();
    EXPECT_TRUE(b.afterThrowReached);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Application::EscapedErrors(), escapedBefore) << "nothing unwound through Qt";
}

TEST(HandlerErrors, ReportedPassesTheSignalsArgumentsWhenTheHandlerTakesThem)
{
    QPushButton button("Val");
    button.setCheckable(true);
    std::vector<bool> seen;
    int plain = 0;
    // Two toggles give true, then false, to the handler that takes the bool, while the handler
    // without parameters is still called both times.
    QObject::connect(&button, &QPushButton::toggled,
                     Reported([&](bool on) { seen.push_back(on); }));
    QObject::connect(&button, &QPushButton::toggled, Reported([&] { ++plain; }));
    button.toggle();
    button.toggle();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(plain, 2);
}

// At namespace scope, so the captureless lambda given to SetEnglishTextsFlag can read it.
bool messagesInEnglish = false;

TEST(MessageBox, CaptionsAndButtonsFollowTheProgramLanguage)
{
    SetEnglishTextsFlag([] { return messagesInEnglish; });
    struct Case {
        bool english;
        const char *warning, *confirm, *yes, *no, *cancel;
    };
    const Case cases[] = {
        {false, "Varning", "Bekräfta", "Ja", "Nej", "Avbryt"},
        {true, "Warning", "Confirm", "Yes", "No", "Cancel"},
    };
    for (const Case &c : cases) {
        messagesInEnglish = c.english;
        EXPECT_EQ(StandardCaption(MsgDlgType::Warning), c.warning);
        EXPECT_EQ(StandardCaption(MsgDlgType::Confirmation), c.confirm);
        EXPECT_EQ(ButtonText(ModalResult::Yes), c.yes);
        EXPECT_EQ(ButtonText(ModalResult::No), c.no);
        EXPECT_EQ(ButtonText(ModalResult::Cancel), c.cancel);
    }
    SetEnglishTextsFlag(nullptr);
}

TEST(ProgramEnd, RequestIsRecordedAndLeavesTheCallerRunning)
{
    int handlerCalls = 0;
    const auto saved = SetProgramEndHandler([&] { ++handlerCalls; });
    EXPECT_FALSE(ProgramEndRequested());
    // The request sets the flag and runs the handler once, then returns here instead of ending the
    // program.
    RequestProgramEnd();
    EXPECT_TRUE(ProgramEndRequested());
    EXPECT_EQ(handlerCalls, 1);
    SetProgramEndHandler(saved);
}

TEST(WaitCursor, NestedGuardsRestoreTheCursor)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WaitCursor outer;
        {
            WaitCursor inner;
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // The end of the inner guard leaves the outer guard's cursor in place; only the outer
        // one's end clears the override.
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(StatusLine, TextReachesTheRegisteredBar)
{
    SetStatusText("Vänta .......");
    // With no bar registered, the text is still kept and read back.
    EXPECT_EQ(StatusText(), "Vänta .......");
    {
        QStatusBar bar;
        SetStatusLineWidget(&bar);
        SetStatusText("Beräknar bidragskalkylen för 1");
        EXPECT_EQ(bar.currentMessage(), "Beräknar bidragskalkylen för 1");
    }
    // The bar is gone; setting text must not touch it.
    SetStatusText("");
    EXPECT_EQ(StatusText(), "");
}

// A loop naming each of thousands of batches must not repaint the bar (and
// tell an accessibility tool of a new text) for each one, yet the bar ends
// showing the text set last, and outside long work every text shows at once.
TEST(StatusLine, LongWorkPaintsTheBarSeldomAndEndsOnTheLastText)
{
    QStatusBar bar;
    int shown = 0;
    // Counts each text change the bar makes; 5000 texts must give fewer than 50.
    QObject::connect(&bar, &QStatusBar::messageChanged, [&shown] { ++shown; });
    {
        WaitCursor work;
        for (int batch = 1; batch <= 5000; ++batch)
            ShowStatusOn(bar, QStringLiteral("Omgång %1").arg(batch));
        // Inside a wait-cursor guard the first text shows at once and later ones are held back;
        // the last one shows when the guard ends.
        EXPECT_EQ(bar.currentMessage(), "Omgång 1");
    }
    EXPECT_LT(shown, 50);
    EXPECT_EQ(bar.currentMessage(), "Omgång 5000");

    {
        WaitCursor work;
        ShowStatusOn(bar, QStringLiteral("Omgång 1"));
        // A clear is not held back, and the text held before it is dropped rather than shown when
        // the guard ends.
        ShowStatusOn(bar, QString());
        EXPECT_EQ(bar.currentMessage(), "") << "a clear shows at once";
    }
    EXPECT_EQ(bar.currentMessage(), "") << "and no earlier text comes back after it";

    // With no guard active, each text shows as soon as it is set.
    ShowStatusOn(bar, QStringLiteral("Klar"));
    ShowStatusOn(bar, QStringLiteral("Klar igen"));
    EXPECT_EQ(bar.currentMessage(), "Klar igen");

    // A window's own status line that is a label, the same way.
    QLabel line;
    {
        WaitCursor work;
        for (int batch = 1; batch <= 5000; ++batch)
            ShowStatusOn(line, QStringLiteral("Omgång %1").arg(batch));
        EXPECT_EQ(line.text(), "Omgång 1");
    }
    EXPECT_EQ(line.text(), "Omgång 5000");
}

} // namespace
} // namespace brumeo
