#include "platform/db/silentabort.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"
#include "tests/support/scriptedmessages.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <stdexcept>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

TEST(MessageBox, ScriptedHandlerRecordsCaptionTextAndAnswers)
{
    test::ScriptedMessages boxes;
    boxes.Answer(ModalResult::No);
    EXPECT_EQ(SystemMessageBox("Endast siffror", "Felaktigt tecken"), ModalResult::Ok);
    EXPECT_EQ(MessageDlg("Spara?", MsgDlgType::Confirmation,
                         {ModalResult::Yes, ModalResult::No}),
              ModalResult::No);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Shown()[0].caption, "Felaktigt tecken");
    EXPECT_EQ(boxes.Shown()[0].text, "Endast siffror");
    EXPECT_EQ(boxes.Shown()[1].caption, "Confirm");
    EXPECT_EQ(boxes.Shown()[1].type, MsgDlgType::Confirmation);
    EXPECT_EQ(boxes.UnusedAnswers(), 0);
}

TEST(MessageBox, ScriptedHandlerRestoresThePreviousOne)
{
    int outerCalls = 0;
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
    SetMessageHandler(saved);
}

// A button whose click handler throws what the test gives it, so the
// exception travels from a real mouse click through the event dispatch.
struct ThrowingButton {
    QPushButton button{"Kör"};
    std::function<void()> action;
    bool afterThrowReached = false;
    ThrowingButton()
    {
        QObject::connect(&button, &QPushButton::clicked, [this] {
            action();
            afterThrowReached = true;
        });
    }
    void Click() { QTest::mouseClick(&button, Qt::LeftButton); }
};

TEST(TopLevelErrorHandler, SilentAbortShowsNothingOtherErrorsAreShown)
{
    ASSERT_NE(dynamic_cast<Application *>(QCoreApplication::instance()), nullptr);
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
    EXPECT_EQ(boxes.Last().text, "Disken är full.");

    // The program goes on: the next click works normally.
    b.action = [] {};
    b.Click();
    EXPECT_TRUE(b.afterThrowReached);
    EXPECT_EQ(boxes.Count(), 1);
}

TEST(ProgramEnd, RequestIsRecordedAndLeavesTheCallerRunning)
{
    int handlerCalls = 0;
    const auto saved = SetProgramEndHandler([&] { ++handlerCalls; });
    EXPECT_FALSE(ProgramEndRequested());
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
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(StatusLine, TextReachesTheRegisteredBar)
{
    SetStatusText("Vänta .......");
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

} // namespace
} // namespace brumeo
