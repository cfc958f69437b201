#include "platform/ui/messagebox.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/textwidth.h"
#include "platform/ui/typeahead.h"
#include "platform/ui/validateonexit.h"
#include "platform/ui/waitcursor.h"
#include "tests/support/boxesonscreen.h"
#include "tests/support/fieldnotices.h"
#include "tests/support/inputahead.h"
#include "tests/support/scriptedmessages.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

// A window with two fields; the first refuses to be left while empty.
struct TwoFields : ::testing::Test {
    QWidget window;
    QLineEdit *first = new QLineEdit(&window);
    QLineEdit *second = new QLineEdit(&window);
    int checks = 0;

    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        ASSERT_TRUE(first->hasFocus());
    }
};

TEST_F(TwoFields, RefusalShowsMessageAndRefocusesOnce)
{
    test::ScriptedMessages boxes;
    int secondChecks = 0;
    // Both fields refuse to be left empty: the refocus of the first must
    // not start the check of the second, or the focus would bounce.
    ExitValidator::Attach(first, [&] {
        ++checks;
        if (!first->text().isEmpty())
            return true;
        SystemMessageBox("Värde måste anges", "Felaktig inmatning");
        return false;
    });
    ExitValidator::Attach(second, [&] {
        ++secondChecks;
        return !second->text().isEmpty();
    });

    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(secondChecks, 0) << "the refocus must not check the other field";
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().caption, "Felaktig inmatning");
    EXPECT_TRUE(first->hasFocus());

    QTest::keyClicks(first, "12");
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(second->hasFocus());
}

TEST_F(TwoFields, LeavingTheWindowDoesNotCheck)
{
    ExitValidator::Attach(first, [&] {
        ++checks;
        return false;
    });
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    EXPECT_EQ(checks, 0);
}

TEST(PageControl, HiddenTabComesBackWhenActivated)
{
    PageControl pages;
    auto *a = new QWidget;
    auto *b = new QWidget;
    pages.addTab(a, "Omgångar");
    pages.addTab(b, "Arbete");
    QStringList changes;
    pages.OnChange = [&](QWidget *page) { changes << (page == a ? "a" : "b"); };

    pages.SetPageVisible(b, false);
    EXPECT_FALSE(pages.PageVisible(b));
    pages.SetActivePage(b);
    EXPECT_TRUE(pages.PageVisible(b));
    EXPECT_EQ(pages.ActivePage(), b);
    EXPECT_EQ(changes, QStringList({"b"}));
}

TEST_F(TwoFields, PageChangeCanBeRefusedAndPagesTellWhenEntered)
{
    auto *pages = new PageControl(&window);
    window.layout()->addWidget(pages);
    auto *a = new QWidget;
    auto *b = new QWidget;
    auto *onB = new QLineEdit(b);
    pages->addTab(a, "Omgångar");
    pages->addTab(b, "Arbete");
    pages->show();
    QCoreApplication::processEvents();
    QStringList seen;
    bool allow = false;
    pages->OnChanging = [&](QWidget *from, QWidget *to) {
        seen << QString("changing %1>%2").arg(from == a ? "a" : "b", to == a ? "a" : "b");
        return allow;
    };
    pages->OnChange = [&](QWidget *page) { seen << (page == a ? "change a" : "change b"); };
    pages->OnPageEnter = [&](QWidget *page) { seen << (page == a ? "enter a" : "enter b"); };
    pages->OnPageExit = [&](QWidget *page) { seen << (page == a ? "exit a" : "exit b"); };
    QTabBar *bar = pages->tabBar();
    const QPoint tabB = bar->tabRect(1).center();

    QTest::mouseClick(bar, Qt::LeftButton, {}, tabB);
    EXPECT_EQ(pages->ActivePage(), a) << "refused";
    allow = true;
    QTest::mouseClick(bar, Qt::LeftButton, {}, tabB);
    EXPECT_EQ(pages->ActivePage(), b);
    onB->setFocus();
    first->setFocus();
    EXPECT_EQ(seen, (QStringList{"changing a>b", "changing a>b", "change b", "enter b", "exit b"}));

    // The keyboard asks too; the program's own choice does not.
    seen.clear();
    allow = false;
    QTest::keyClick(pages, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages->ActivePage(), b);
    pages->SetActivePage(a);
    EXPECT_EQ(seen, (QStringList{"changing b>a", "change a"}));
}

// A field of a width: a paste wider than the width is kept whole (never
// cut at the width) and refused when the field is left, naming the field
// and its width; the focus stays in it until the text fits. A typed text
// one character too wide is refused the same way.
TEST_F(TwoFields, ATextWiderThanItsFieldIsRefusedNamingTheWidthNotCut)
{
    test::ScriptedMessages boxes;
    (new QLabel("&Kod:", &window))->setBuddy(first);
    LimitTextWidth(*first, 5);
    QApplication::clipboard()->setText(QString(5000, QLatin1Char('x')));
    QTest::keySequence(first, QKeySequence::Paste);
    EXPECT_EQ(first->text().size(), 5000);
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(first->hasFocus());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Kod får vara högst 5 tecken lång.");
    EXPECT_FALSE(TextWidthKept(*first)) << "an OK pressed by Return refuses it too";

    first->setText("ABCDEF");
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(boxes.Count(), 3);

    first->setText("ABCDE");
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_TRUE(TextWidthKept(*first));
}

// A field refused on leaving while the grower types on into the next one:
// the refused field keeps the focus and its text, selected to be mended;
// what was typed after the key that left it reaches neither field, and the
// window says so beside the field.
TEST_F(TwoFields, WhatIsTypedAfterARefusedFieldGoesNowhere)
{
    (new QLabel("&Kod:", &window))->setBuddy(first);
    LimitTextWidth(*first, 5);
    const test::FieldNoticesShown notices;
    test::BoxesOnScreen boxes(ModalResult::Ok);
    boxes.AnswerAfter(400);
    test::InputAhead grower;
    grower.Type("ABCDEFG").Key(Qt::Key_Tab).Type("12").Key(Qt::Key_Tab).Type("3");
    ASSERT_TRUE(grower.Run());
    EXPECT_EQ(boxes.Asked(), QStringList{"Kod får vara högst 5 tecken lång."});
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(first->text(), "ABCDEFG");
    EXPECT_EQ(first->selectedText(), "ABCDEFG");
    EXPECT_EQ(second->text(), "");
    EXPECT_TRUE(notices.ShownIn(&window, TypedAhead::DroppedText()));
}

} // namespace
} // namespace brumeo
