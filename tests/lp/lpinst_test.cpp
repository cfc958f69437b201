// The LP settings window: the header's options shown when it becomes
// active, a penalty price taken when its edit is left and refused with the
// range's message, the check boxes' Ja/Nej, and the header written when
// the window closes while the plan is open.

#include "core/planfile/planheader.h"
#include "lp/lpinst.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

class LpSettingsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Gnd.Straffpris[0] = 1.5;
        Gnd.LPVal[6] = true;
        plan.WriteHeader();
        window.show();
        QApplication::setActiveWindow(&window);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &activate);
    }

    // Types Text into the price edit of area type Index and leaves it for
    // the next one.
    void TypePrice(int Index, const char *Text)
    {
        QLineEdit *edit = window.Edit[static_cast<std::size_t>(Index)];
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(Text));
        window.Edit[static_cast<std::size_t>(Index + 1)]->setFocus();
    }

    // The grower goes to another window (or a box takes the window) and
    // comes back.
    void ComeBack()
    {
        QEvent leave(QEvent::WindowDeactivate), back(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &leave);
        QApplication::sendEvent(&window, &back);
    }

    test::SwedishFormatGuard swedish;
    test::FixturePlan plan;
    test::ScriptedMessages messages;
    TLPinst window;
};

TEST_F(LpSettingsWindow, ShowsTheOptionsOfThePlan)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Inställningar för LP-planering"));
    EXPECT_EQ(window.Edit[0]->text(), QStringLiteral("1,50"));
    EXPECT_EQ(window.Edit[1]->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(window.CheckBox[6]->isChecked());
    EXPECT_EQ(window.CheckBox[6]->text(), QStringLiteral("Ja"));
    EXPECT_EQ(window.CheckBox[7]->text(), QStringLiteral("Nej"));
}

TEST_F(LpSettingsWindow, TakesAnAcceptedPriceAndRefusesOthersWithTheirCaption)
{
    TypePrice(0, "5");
    EXPECT_DOUBLE_EQ(Gnd.Straffpris[0], 5);
    EXPECT_EQ(window.Edit[0]->text(), QStringLiteral("5,00"));
    EXPECT_EQ(messages.Count(), 0);

    TypePrice(1, "100");
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().caption, QStringLiteral("För stort tal"));
    EXPECT_EQ(messages.Last().text, QStringLiteral("Talet måste vara mellan 0 och 99,99"));
    EXPECT_DOUBLE_EQ(Gnd.Straffpris[1], 0);
    EXPECT_TRUE(window.Edit[1]->hasFocus());
    EXPECT_EQ(window.Edit[1]->text(), QStringLiteral("100"));
}

// A price typed and not yet taken, and one refused with its box, stay when
// the window becomes active again. Closed and shown again, the window shows
// the header only.
TEST_F(LpSettingsWindow, APriceTypedStaysWhenTheWindowBecomesActiveAgain)
{
    QLineEdit *typed = window.Edit[3];
    typed->setFocus();
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("7"));
    ComeBack();
    EXPECT_EQ(typed->text(), QStringLiteral("7"));

    TypePrice(1, "100"); // leaving the price 7 takes it
    ASSERT_EQ(messages.Count(), 1);
    ComeBack();
    EXPECT_EQ(window.Edit[1]->text(), QStringLiteral("100"));
    EXPECT_EQ(typed->text(), QStringLiteral("7,00"));
    EXPECT_DOUBLE_EQ(Gnd.Straffpris[3], 7);

    messages.Answer(ModalResult::Cancel); // closed without the refused price
    EXPECT_TRUE(window.CloseForm());
    EXPECT_EQ(messages.Count(), 2);
    window.show();
    ComeBack();
    EXPECT_EQ(window.Edit[1]->text(), QStringLiteral("0,00"));
}

// Closing the window takes a price typed and not yet taken, as leaving its
// edit does; a price the range refuses is told, and the grower mends it
// (OK: the window stays, on the edit) or closes without it (Avbryt).
// Escape gives the typed price up and stores nothing; a second Escape
// closes the window.
TEST_F(LpSettingsWindow, ClosingTakesATypedPriceAndEscapeGivesItUp)
{
    const struct Case {
        const char *typed;
        bool escape; // else the window's close box
        ModalResult answer;
        bool closes;
        double stored;
        const char *shown;
    } cases[] = {
        {"7", false, ModalResult::None, true, 7, "7,00"},
        {"100", false, ModalResult::Ok, false, 1.5, "100"},
        {"100", false, ModalResult::Cancel, true, 1.5, "100"},
        {"7", true, ModalResult::None, false, 1.5, "1,50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.escape ? " Escape" : " close box"));
        Gnd.Straffpris[0] = 1.5;
        WritePlanHeader();
        window.show();
        ComeBack();
        messages.Clear();
        QLineEdit *edit = window.Edit[0];
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        if (c.answer != ModalResult::None)
            messages.Answer(c.answer);
        if (c.escape)
            QTest::keyClick(edit, Qt::Key_Escape);
        else
            window.CloseForm();
        EXPECT_EQ(window.isVisible(), !c.closes);
        EXPECT_EQ(messages.Count(), c.answer == ModalResult::None ? 0 : 1);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown));
        EXPECT_DOUBLE_EQ(Gnd.Straffpris[0], c.stored);
        if (c.closes)
            EXPECT_DOUBLE_EQ(ReadPlanHeaderFile(plan.HeaderPath()).Straffpris[0], c.stored);
        else if (c.escape) {
            QTest::keyClick(edit, Qt::Key_Escape);
            EXPECT_FALSE(window.isVisible());
            EXPECT_DOUBLE_EQ(ReadPlanHeaderFile(plan.HeaderPath()).Straffpris[0], c.stored);
        } else {
            EXPECT_EQ(window.focusWidget(), edit); // the refused price to mend
            edit->setText(QStringLiteral("1,5"));
            EXPECT_TRUE(window.CloseForm());
        }
    }
}

TEST_F(LpSettingsWindow, BoxesSetTheirOptionAndClosingWritesTheHeader)
{
    window.CheckBox[10]->click();
    EXPECT_TRUE(Gnd.LPKvadratisk);
    EXPECT_EQ(window.CheckBox[10]->text(), QStringLiteral("Ja"));
    window.CheckBox[6]->click();
    EXPECT_FALSE(Gnd.LPVal[6]);
    EXPECT_EQ(window.CheckBox[6]->text(), QStringLiteral("Nej"));
    EXPECT_TRUE(window.CloseForm());
    const GndType stored = ReadPlanHeaderFile(plan.HeaderPath());
    EXPECT_TRUE(stored.LPKvadratisk);
    EXPECT_FALSE(stored.LPVal[6]);
}

} // namespace
} // namespace brumeo
