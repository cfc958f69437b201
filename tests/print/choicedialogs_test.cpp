// The period and week choice dialogs: what they preselect at each showing,
// their step buttons and exit rules, the calendar, the house and lane
// lists, and the end week of the product harvest overview.

#include "tests/print/printfixture.h"

#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "platform/ui/datepicker.h"
#include "print/choicedialogs.h"
#include "print/core/periodchoice.h"
#include "core/messages.h"
#include "tests/support/boxesonscreen.h"
#include "tests/support/fixedclock.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace brumeo {
namespace {

using test::PrintFixture;

// Shows the dialog through the script, keeps what the step saw and presses
// OK.
template <class D> void ThenLook(test::ModalScript &script, const std::function<void(D &)> &look)
{
    script.Then([look](Dialog &d) {
        look(dynamic_cast<D &>(d));
        d.PressButton(ModalResult::Ok);
    });
}

TEST(PeriodDialog, FromFollowsTodayOnlyWithinThePlan)
{
    PrintFixture f; // plan 2011-010 .. 2011-029, week periods
    struct Case {
        QDate today;
        const char *from;
    };
    for (const Case c : {Case{QDate(2010, 6, 1), "2011-010"}, Case{QDate(2011, 3, 16), "2011-011"},
                         Case{QDate(2012, 6, 1), "2011-010"}}) {
        test::FixedClockGuard clock(c.today);
        test::ModalScript script;
        script.Press(ModalResult::Ok);
        TUtskrValForm dialog;
        const PeriodChoice choice = dialog.Choose(QStringLiteral("Inventeringslista"));
        EXPECT_TRUE(choice.ok);
        EXPECT_EQ(choice.From, QString::fromLatin1(c.from)) << c.today.toString().toStdString();
        EXPECT_EQ(choice.To, choice.From);
        EXPECT_EQ(dialog.Button3->text(), QStringLiteral("2011-010"));
        EXPECT_EQ(dialog.Button4->text(), QStringLiteral("2011-029"));
    }
}

TEST(PeriodDialog, LineProductionPreselectsToSevenPeriodsLaterAndCancelReturnsNotOk)
{
    PrintFixture f;
    Gnd.Linjeproduktion = true;
    test::FixedClockGuard clock(QDate(2011, 3, 16));
    test::ModalScript script;
    script.Press(ModalResult::Cancel);
    TUtskrValForm dialog;
    const PeriodChoice choice = dialog.Choose(QStringLiteral("x"));
    EXPECT_FALSE(choice.ok);
    EXPECT_EQ(choice.To, QStringLiteral("2011-018"));
    Gnd.Linjeproduktion = false;
}

TEST(PeriodDialog, LeavingALaterFromMovesToAlongAndStepButtonsExchange)
{
    PrintFixture f;
    test::FixedClockGuard clock(QDate(2011, 3, 16));
    test::ModalScript script;
    ThenLook<TUtskrValForm>(script, [](TUtskrValForm &d) {
        d.ComboBox1->setCurrentText(QStringLiteral("2011-020"));
        d.ComboBox1Exit();
        EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("2011-020"));
        d.ComboBox1->setCurrentText(QStringLiteral("2011-015"));
        d.ComboBox1Exit();
        EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("2011-020"))
            << "an earlier From leaves To";
        for (const char *wrong : {"2011-999", "2012-1", "2099-001"}) {
            d.ComboBox1->setCurrentText(QString::fromLatin1(wrong));
            d.ComboBox1Exit();
            EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("2011-020"))
                << wrong << ", no period of the plan, leaves To";
        }
        d.ComboBox1->setCurrentText(QStringLiteral("2011-015"));
        d.Button4->click();
        EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("2011-029"));
        EXPECT_EQ(d.Button4->text(), QStringLiteral("2011-020"));
        d.Button4->click();
        EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("2011-020"));
    });
    TUtskrValForm dialog;
    EXPECT_EQ(dialog.Choose(QStringLiteral("x")).To, QStringLiteral("2011-020"));
}

// Every range dialog refuses OK while To lies before From, naming both in
// the program's language, and stays open with To to be mended; To equal to
// From is taken.
TEST(RangeDialogs, ToBeforeFromIsRefusedNamingBoth)
{
    PrintFixture f;
    f.plan.AddHouse({.ID = QStringLiteral("A")}); // for the house dialog
    test::FixedClockGuard clock(QDate(2011, 3, 16));
    test::ScriptedMessages messages;
    struct Case {
        const char *dialog;
        QString from, to;
        const char *swedish, *english;
        std::function<bool()> choose; // shows the dialog, true when OK
    };
    const char *periods[] = {
        "Den sista perioden %1 ligger före den första %2: utskriften blir tom.",
        "The last period %1 lies before the first %2: the printout would be "
        "empty."};
    const char *weeks[] = {
        "Den sista veckan %1 ligger före den första %2: utskriften blir tom.",
        "The last week %1 lies before the first %2: the printout would be empty."};
    const Case cases[] = {
        {"period", QStringLiteral("2011-020"), QStringLiteral("2011-012"), periods[0], periods[1],
         [] { return TUtskrValForm().Choose(QStringLiteral("Veckoarbetslista")).ok; }},
        {"house", QStringLiteral("2011-020"), QStringLiteral("2011-012"), periods[0], periods[1],
         [] { return THSkrValForm().Choose(QStringLiteral("Omgångar i hus"), true, false).ok; }},
        {"special work list", QStringLiteral("2011-020"), QStringLiteral("2011-012"), periods[0],
         periods[1], [] { return TSpecArbValForm().Choose(QStringLiteral("x")).ok; }},
        {"weeks", QStringLiteral("2011-20"), QStringLiteral("2011-12"), weeks[0], weeks[1],
         [] { return TUtskrVeckoValForm().Choose().ok; }},
        {"lane weeks", QStringLiteral("2011-20"), QStringLiteral("2011-12"), weeks[0], weeks[1],
         [] { return TVeckoBanValForm().Choose(QStringLiteral("0")).ok; }},
        {"lane use", QStringLiteral("2011-20"), QStringLiteral("2011-12"), weeks[0], weeks[1],
         [] { return TBanUseValForm().Choose().ok; }},
    };
    for (const bool english : {false, true}) {
        GlobSettings.EngelskText = english;
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.dialog) + (english ? " english" : " swedish"));
            messages.Clear();
            test::ModalScript script;
            script.Then([&](Dialog &d) {
                auto &range = dynamic_cast<RangeDialog &>(d);
                range.ComboBox1->setCurrentText(c.from);
                range.ComboBox2->setCurrentText(c.to);
                d.PressButton(ModalResult::Ok);
                EXPECT_EQ(d.GetModalResult(), ModalResult::None) << "still open";
                ASSERT_EQ(messages.Count(), 1);
                EXPECT_EQ(messages.Last().text,
                          QString::fromUtf8(english ? c.english : c.swedish).arg(c.to, c.from));
                range.ComboBox2->setCurrentText(c.from);
                d.PressButton(ModalResult::Ok);
            });
            EXPECT_TRUE(c.choose());
            EXPECT_EQ(messages.Count(), 1);
        }
    }
    GlobSettings.EngelskText = false;
}

// Typed at a grower's pace: From, Tab, To, Tab, and on. The keys after the
// second Tab reach the dialog's next field, never a step button (whose
// click a space or Enter would be, exchanging From unseen), and Enter
// takes the periods as typed.
TEST(RangeDialogs, KeysTypedOnAfterToReachTheNextFieldAndEnterTakesThePeriods)
{
    PrintFixture f;
    f.plan.AddHouse({.ID = QStringLiteral("A")}); // for the house dialog
    test::FixedClockGuard clock(QDate(2011, 3, 16));
    test::ScriptedMessages messages;
    struct Chosen {
        bool ok = false;
        QString from, to, taskTypes;
    };
    const struct {
        const char *dialog;
        const char *typedAfterTo;
        std::function<Chosen()> choose;
    } cases[] = {
        {"period", "",
         [] {
             const PeriodChoice c = TUtskrValForm().Choose(QStringLiteral("Veckoarbetslista"));
             return Chosen{c.ok, c.From, c.To, {}};
         }},
        {"house", "",
         [] {
             const auto c = THSkrValForm().Choose(QStringLiteral("Omgångar i hus"), true, false);
             return Chosen{c.ok, c.From, c.To, {}};
         }},
        {"special work list", "1, 9",
         [] {
             const auto c = TSpecArbValForm().Choose(QStringLiteral("Specialarbetslista"));
             return Chosen{c.ok, c.From, c.To, c.TaskTypes};
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dialog);
        test::ModalScript script;
        script.Then([&](Dialog &d) {
            auto &range = dynamic_cast<RangeDialog &>(d);
            range.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&range, 2000));
            range.ComboBox1->setFocus();
            const auto type = [](const QString &text) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(QApplication::focusWidget(), text);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            };
            type(QStringLiteral("2011-012"));
            type(QStringLiteral("2011-020"));
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typedAfterTo));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        const Chosen chosen = c.choose();
        EXPECT_TRUE(chosen.ok) << "Enter pressed OK";
        EXPECT_EQ(chosen.from, QStringLiteral("2011-012"));
        EXPECT_EQ(chosen.to, QStringLiteral("2011-020"));
        EXPECT_EQ(chosen.taskTypes, QString::fromLatin1(c.typedAfterTo));
        EXPECT_EQ(messages.Count(), 0);
    }
}

// Return on the period a box proposes, entered by Tab and so shown
// selected, presses OK with that period, where the box's completion put the
// list's first period in its place and took the Return.
TEST(ChoiceDialogs, ReturnOnAProposalEnteredByTabPressesOkWithIt)
{
    PrintFixture f;
    test::FixedClockGuard clock(QDate(2011, 3, 16));
    test::ScriptedMessages messages;
    struct Chosen {
        bool ok = false;
        QString from, to;
    };
    const struct {
        const char *dialog;
        std::function<Chosen()> choose;
    } cases[] = {
        {"period",
         [] {
             const PeriodChoice c = TUtskrValForm().Choose(QStringLiteral("Inventeringslista"));
             return Chosen{c.ok, c.From, c.To};
         }},
        {"week",
         [] {
             const auto c = TUtskrVeckoValEnForm().Choose(false);
             return Chosen{c.ok, c.Week, {}};
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dialog);
        QString from, to;
        test::ModalScript script;
        script.Then([&](Dialog &d) {
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d, 2000));
            auto *range = dynamic_cast<RangeDialog *>(&d);
            QComboBox *box = range ? range->ComboBox1
                                   : dynamic_cast<TUtskrVeckoValEnForm &>(d).ComboBox1;
            from = box->currentText();
            if (range) {
                to = range->ComboBox2->currentText();
                box->setFocus();
                QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
                box = range->ComboBox2;
            } else {
                // Shown selected, as the box entered by Tab shows it.
                box->setFocus();
                box->lineEdit()->selectAll();
            }
            ASSERT_TRUE(box->lineEdit()->hasSelectedText());
            ASSERT_NE(box->itemText(0), box->currentText());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (d.GetModalResult() != ModalResult::Ok)
                d.PressButton(ModalResult::Cancel);
        });
        const Chosen chosen = c.choose();
        EXPECT_TRUE(chosen.ok) << "Return pressed OK";
        EXPECT_EQ(chosen.from, from);
        EXPECT_EQ(chosen.to, to);
        EXPECT_EQ(messages.Count(), 0);
    }
}

// A period typed short of a whole one (the start of a period in the list)
// is read as typed: Enter presses OK, which refuses it naming the box, and
// is not taken by the list to complete it into another period.
TEST(ChoiceDialogs, APeriodTypedShortIsNotCompletedFromTheList)
{
    PrintFixture f; // a plan of weeks
    test::FixedClockGuard clock(QDate(2011, 3, 16));
    test::ScriptedMessages messages;
    const struct {
        const char *dialog;
        const char *typed;
        std::function<void()> choose;
    } cases[] = {
        {"period", "2011-01",
         [] { TUtskrValForm().Choose(QStringLiteral("Veckoarbetslista")); }},
        {"week", "2011-1", [] { TUtskrVeckoValEnForm().Choose(false); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dialog);
        messages.Clear();
        QString shown;
        test::ModalScript script;
        script.Then([&](Dialog &d) {
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d, 2000));
            auto *box = d.findChildren<QComboBox *>().value(0);
            ASSERT_NE(box, nullptr);
            box->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            shown = box->currentText();
            d.PressButton(ModalResult::Cancel);
        });
        c.choose();
        EXPECT_EQ(shown.toStdString(), c.typed);
        ASSERT_EQ(messages.Count(), 1) << "Enter pressed OK";
        EXPECT_TRUE(messages.Last().text.contains(QString::fromLatin1(c.typed)))
            << messages.Last().text.toStdString();
    }
}

// Down steps from the period the box shows, whether it was preselected or
// typed, to the next period of the list; not from the list's first period.
TEST(ChoiceDialogs, DownStepsFromThePeriodShown)
{
    PrintFixture f; // a plan of weeks
    test::FixedClockGuard clock(QDate(2011, 3, 16));
    QString preselected, afterPreselected, afterTyped;
    test::ModalScript script;
    script.Then([&](Dialog &d) {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d, 2000));
        auto *from = d.findChildren<QComboBox *>().value(0);
        ASSERT_NE(from, nullptr);
        from->setFocus();
        preselected = from->currentText();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        afterPreselected = from->currentText();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2011-020"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        afterTyped = from->currentText();
        d.PressButton(ModalResult::Cancel);
    });
    TUtskrValForm().Choose(QStringLiteral("Veckoarbetslista"));
    EXPECT_EQ(preselected.toStdString(), "2011-011");
    EXPECT_EQ(afterPreselected.toStdString(), "2011-012");
    EXPECT_EQ(afterTyped.toStdString(), "2011-021");
}

// The calendar shows days; the box gets the plan's period of the day
// chosen, so that a plan of weeks or months is not given a day number it
// would read as its own period.
// A box typed empty, or with a text that is no period of the plan's axis
// (no week), would give the printout an empty or a cut list without a
// word: OK says why and the dialog stays open with the text selected.
TEST(ChoiceDialogs, ATextNoPrintoutCanTakeIsRefusedNamingTheBoxAndTheText)
{
    PrintFixture f;                               // weeks 2011-001 .. 2014-044
    f.plan.AddHouse({.ID = QStringLiteral("A")}); // for the house dialog
    test::FixedClockGuard clock(QDate(2011, 3, 16));
    test::ScriptedMessages messages;
    const QString axis = QStringLiteral("\nTidsaxeln går från 2011-001 till 2014-044.");
    struct Case {
        const char *dialog;
        const char *box;
        QString typed, message;
        std::function<bool()> choose; // shows the dialog, true when OK
        std::function<QComboBox *(Dialog &)> field;
    };
    const auto from = [](Dialog &d) { return dynamic_cast<RangeDialog &>(d).ComboBox1; };
    const auto to = [](Dialog &d) { return dynamic_cast<RangeDialog &>(d).ComboBox2; };
    const auto period = [] { return TUtskrValForm().Choose(QStringLiteral("Lista")).ok; };
    const Case cases[] = {
        {"period", "From empty", QString(), QStringLiteral("Fr.o.m: välj en vecka i listan."),
         period, from},
        {"period", "To in the week form", QStringLiteral("2011-12"),
         QStringLiteral("T.o.m: \"2011-12\" är ingen vecka i planen. Skriv ÅÅÅÅ-PPP.") + axis,
         period, to},
        {"period", "From after the axis", QStringLiteral("2015-010"),
         QStringLiteral("Fr.o.m: 2015-010 ligger utanför planens tidsaxel.") + axis, period, from},
        {"house", "To of week 54", QStringLiteral("2011-054"),
         QStringLiteral("T.o.m: \"2011-054\" är ingen vecka i planen. Skriv ÅÅÅÅ-PPP.") + axis,
         [] { return THSkrValForm().Choose(QStringLiteral("Omgångar i hus"), true, false).ok; },
         to},
        {"special work list", "To empty", QStringLiteral(" "),
         QStringLiteral("T.o.m: välj en vecka i listan."),
         [] { return TSpecArbValForm().Choose(QStringLiteral("x")).ok; }, to},
        {"weeks", "From of week 53 in 2011", QStringLiteral("2011-53"),
         QStringLiteral("Fr.o.m: \"2011-53\" är ingen vecka (skriv ÅÅÅÅ-VV, t.ex 2027-05)."),
         [] { return TUtskrVeckoValForm().Choose().ok; }, from},
        {"lane weeks", "To in the period form", QStringLiteral("2011-012"),
         QStringLiteral("T.o.m: \"2011-012\" är ingen vecka (skriv ÅÅÅÅ-VV, t.ex 2027-05)."),
         [] { return TVeckoBanValForm().Choose(QStringLiteral("0")).ok; }, to},
        {"week sheet", "its period empty", QString(),
         QStringLiteral("Period: välj en vecka i listan."),
         [] {
             return TDagbokValForm()
                 .Choose(QStringLiteral("Veckoblad"), QStringLiteral("2011-012"))
                 .ok;
         },
         [](Dialog &d) { return dynamic_cast<TDagbokValForm &>(d).ComboBox1; }},
        {"one week", "its week", QStringLiteral("v 12"),
         QStringLiteral("Vecka: \"v 12\" är ingen vecka (skriv ÅÅÅÅ-VV, t.ex 2027-05)."),
         [] { return TUtskrVeckoValEnForm().Choose(false).ok; },
         [](Dialog &d) { return dynamic_cast<TUtskrVeckoValEnForm &>(d).ComboBox1; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + ", " + c.box);
        messages.Clear();
        test::ModalScript script;
        script.Then([&](Dialog &d) {
            QComboBox *box = c.field(d);
            const QString kept = box->currentText();
            box->setCurrentText(c.typed);
            d.PressButton(ModalResult::Ok);
            EXPECT_EQ(d.GetModalResult(), ModalResult::None) << "still open";
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_EQ(messages.Last().text.toStdString(), c.message.toStdString());
            EXPECT_EQ(box->lineEdit()->selectedText(), box->currentText());
            box->setCurrentText(kept);
            d.PressButton(ModalResult::Ok);
        });
        EXPECT_TRUE(c.choose());
        EXPECT_EQ(messages.Count(), 1);
    }
}

TEST(PeriodDialog, DoubleClickWritesThePeriodOfTheCalendarDayUnlessCancelled)
{
    PrintFixture f;
    bool answer = true;
    const DatePicker previous = SetDatePicker([&](QDate &date) {
        date = QDate(2011, 3, 15);
        return answer;
    });
    const struct {
        int perYear;
        const char *written;
    } cases[] = {{53, "2011-011"}, {366, "2011-074"}, {12, "2011-003"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.perYear);
        Gnd.PeriodsPerYear = static_cast<decltype(Gnd.PeriodsPerYear)>(c.perYear);
        TUtskrValForm dialog;
        dialog.ComboBox1->setCurrentText(QStringLiteral("2011-012"));
        answer = false;
        QTest::mouseDClick(dialog.ComboBox1->lineEdit(), Qt::LeftButton);
        EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("2011-012"));
        answer = true;
        QTest::mouseDClick(dialog.ComboBox1->lineEdit(), Qt::LeftButton);
        EXPECT_EQ(dialog.ComboBox1->currentText(), QString::fromLatin1(c.written));
    }
    SetDatePicker(previous);
}

TEST(HouseDialog, StepButtonWalksTheEndForwardAndStopsAtThePlanEnd)
{
    PrintFixture f;
    f.plan.AddHouse({.ID = QStringLiteral("A")});
    f.plan.Header().PlanLength = 150;
    f.plan.WriteHeader();
    const int start = 10;
    const QString planEnd = TimeAxis[start + 149].TmSW;
    test::ModalScript script;
    ThenLook<THSkrValForm>(script, [&](THSkrValForm &d) {
        EXPECT_EQ(d.ComboBox1->currentText(), TimeAxis[start].TmSW) << "From is the plan start";
        EXPECT_EQ(d.ComboBox2->currentText(), TimeAxis[start + 46].TmSW);
        EXPECT_EQ(d.Button3->text(), TimeAxis[start + 46 + 47].TmSW);
        d.Button3->click();
        EXPECT_EQ(d.ComboBox2->currentText(), TimeAxis[start + 93].TmSW);
        EXPECT_EQ(d.Button3->text(), TimeAxis[start + 140].TmSW);
        d.Button3->click();
        EXPECT_EQ(d.Button3->text(), planEnd) << "held at the plan end";
        d.Button3->click();
        EXPECT_EQ(d.ComboBox2->currentText(), planEnd);
        EXPECT_EQ(d.Button3->text(), planEnd);
        EXPECT_FALSE(d.CheckBox2->isVisibleTo(&d));
        EXPECT_TRUE(d.CheckBox1->isChecked());
    });
    THSkrValForm dialog;
    const THSkrValForm::Result r =
        dialog.Choose(QStringLiteral("Ledig yta och slask"), false, false);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.To, planEnd);
}

TEST(HouseDialog, ListsTheHousesOfTheCurrentGroupOrAll)
{
    PrintFixture f;
    const int a = f.plan.AddHouse({.ID = QStringLiteral("A")});
    const int b = f.plan.AddHouse({.ID = QStringLiteral("B")});
    f.plan.AddHouse({.ID = QStringLiteral("C")});
    const QString group = QStringLiteral("G'1");
    f.plan.AddHouseGroup(group);
    f.plan.AddGroupMember(group, a, 1);
    f.plan.AddGroupMember(group, b, 1);
    struct Case {
        QString group;
        QStringList houses;
    };
    for (const Case &c :
         {Case{group, {"1   - A", "2   - B"}}, Case{"0", {"1   - A", "2   - B", "3   - C"}}}) {
        Gnd.AktHusGrupp = c.group;
        test::ModalScript script;
        ThenLook<THSkrValForm>(script, [&](THSkrValForm &d) {
            QStringList shown;
            for (int i = 0; i < d.ComboBox3->count(); ++i)
                shown << d.ComboBox3->itemText(i);
            EXPECT_EQ(shown, c.houses);
            d.ComboBox3->setCurrentIndex(1);
        });
        THSkrValForm dialog;
        EXPECT_EQ(dialog.Choose(QStringLiteral("Omgångar i hus"), true, true).HouseNr, 2);
    }

    // A group without houses has none to choose: OK says so instead of
    // starting a printout that prints nothing.
    f.plan.AddHouseGroup(QStringLiteral("T"));
    Gnd.AktHusGrupp = QStringLiteral("T");
    test::ScriptedMessages messages;
    test::ModalScript script;
    script.Then([&](Dialog &d) {
        d.PressButton(ModalResult::Ok);
        EXPECT_EQ(d.GetModalResult(), ModalResult::None) << "still open";
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text.toStdString(), "Husgrupp T har inga hus att välja.");
        d.PressButton(ModalResult::Cancel);
    });
    THSkrValForm dialog;
    EXPECT_FALSE(dialog.Choose(QStringLiteral("Omgångar i hus"), true, true).ok);
    Gnd.AktHusGrupp = QStringLiteral("0");
}

// A day plan for the week dialogs: 2011-001 to 2012-300.
void AddDayAxis(PrintFixture &f)
{
    f.plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
    f.plan.AddTimeAxis(2011, 1, 665, 366, 30);
    f.plan.Header().PlanLength = 200;
    f.plan.WriteHeader();
}

TEST(WeekDialogs, FromIsTodaysWeekOnlyAfterTheStartWeek)
{
    PrintFixture f;
    AddDayAxis(f); // plan start 2011-030, in week 2011-04
    for (auto [today, from] :
         {std::pair{QDate(2010, 12, 1), "2011-04"}, std::pair{QDate(2011, 3, 16), "2011-11"}}) {
        test::FixedClockGuard clock(today);
        test::ModalScript script;
        script.Press(ModalResult::Ok);
        TBanUseValForm dialog;
        const WeekChoice c = dialog.Choose();
        EXPECT_EQ(c.From, QString::fromLatin1(from));
        EXPECT_EQ(c.To, EndWeek());
    }
}

// The two step buttons give the weeks they show when clicked one after the
// other: the From button leaves the To button's week, unless that lies
// before the new From, which then moves it 41 weeks on.
TEST(WeekDialogs, LaneUseStepButtonsGiveTheWeeksTheyShow)
{
    PrintFixture f;
    AddDayAxis(f); // plan end in week 2011-33
    test::FixedClockGuard clock(QDate(2011, 3, 16));
    test::ModalScript script;
    ThenLook<TBanUseValForm>(script, [](TBanUseValForm &d) {
        EXPECT_EQ(d.Button3->text(), QStringLiteral("2011-04")) << "the start week";
        EXPECT_EQ(d.Button4->text(), QStringLiteral("2011-52")) << "today's week plus 41";
        d.Button3->click();
        d.Button4->click();
        EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("2011-04"));
        EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("2011-52"));
        EXPECT_EQ(d.Button3->text(), QStringLiteral("2011-11"));
        EXPECT_EQ(d.Button4->text(), QStringLiteral("2011-33"));

        d.ComboBox1->setCurrentText(QStringLiteral("2011-40"));
        d.Button3->click(); // back to 2011-11, the To button's week after it
        EXPECT_EQ(d.Button4->text(), QStringLiteral("2011-33"));
        d.Button3->click(); // 2011-40, after the To button's week
        EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("2011-40"));
        EXPECT_EQ(d.Button4->text(), QStringLiteral("2012-29"));
        d.PressButton(ModalResult::Ok);
    });
    TBanUseValForm dialog;
    const WeekChoice c = dialog.Choose();
    EXPECT_EQ(c.From, QStringLiteral("2011-40"));
    EXPECT_EQ(c.To, QStringLiteral("2011-52"));
}

TEST(WeekDialogs, LaneDialogListsEveryLaneOnceAtEachShowing)
{
    PrintFixture f;
    AddDayAxis(f);
    f.plan.AddHouseGroup(QStringLiteral("B1"));
    f.plan.AddHouseGroup(QStringLiteral("B2"));
    TVeckoBanValForm dialog;
    for (int showing = 0; showing < 2; ++showing) {
        test::ModalScript script;
        ThenLook<TVeckoBanValForm>(script, [](TVeckoBanValForm &d) {
            QStringList lanes;
            for (int i = 0; i < d.ComboBox3->count(); ++i)
                lanes << d.ComboBox3->itemText(i);
            EXPECT_EQ(lanes.filter(QStringLiteral("B")), (QStringList{"B1", "B2"}));
            EXPECT_EQ(lanes.removeDuplicates(), 0);
        });
        const WeekChoice c = dialog.Choose(QStringLiteral("B2"));
        EXPECT_EQ(c.Lane, QStringLiteral("B2"));
    }
}

// The product dialog over a plan with the products P1 and P2; Seen is the
// printout it started.
struct ProductDialog {
    PrintFixture f;
    TVeckoProdValForm dialog;
    ProductOverviewRequest seen;
    ProductDialog()
    {
        f.plan.AddProduct(QStringLiteral("P1"));
        f.plan.AddProduct(QStringLiteral("P2"));
        dialog.StartPrintout = [this](const ProductOverviewRequest &r) { seen = r; };
    }
};

TEST(WeekDialogs, ProductOverviewCoversFortyTwoOrTwentySixWeeksHeldToTheAxis)
{
    ProductDialog p;
    auto &[f, dialog, seen] = p;
    AddDayAxis(f);
    EXPECT_EQ(ProductOverviewEndWeek(QStringLiteral("2011-02"), false), QStringLiteral("2011-44"));
    EXPECT_EQ(ProductOverviewEndWeek(QStringLiteral("2011-02"), true), QStringLiteral("2011-28"));
    const QString lastWeek = WeekOfPlanPeriod(TimeAxis[TimeAxisCount()].TmSW);
    EXPECT_EQ(ProductOverviewEndWeek(QStringLiteral("2012-30"), false), lastWeek);
    EXPECT_EQ(ProductOverviewEndWeek(QStringLiteral("2013-10"), true), lastWeek);

    dialog.Prepare();
    dialog.ComboBox1->setCurrentText(QStringLiteral("2011-02"));
    dialog.ComboBox3->setCurrentIndex(1);
    dialog.Liggande->setChecked(true);
    dialog.OKClick();
    EXPECT_EQ(seen.VeckoBeg, QStringLiteral("2011-02"));
    EXPECT_EQ(seen.VeckoEnd, QStringLiteral("2011-28"));
    EXPECT_EQ(seen.ProdKod, QStringLiteral("P2"));
    EXPECT_TRUE(seen.Landscape);
}

// Typed at a grower's pace: a week, Tab, a product. The product lands in
// the product list, not on the step button beside From (whose click a
// space would be), and the printout gets the week and product typed.
TEST(WeekDialogs, AProductTypedOnAfterTheWeekReachesTheProductList)
{
    ProductDialog p;
    auto &[f, dialog, seen] = p;
    dialog.Prepare();
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.ComboBox1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2011-30"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.ComboBox3);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("P2 "));
    dialog.OkButton->click();
    EXPECT_EQ(seen.VeckoBeg.toStdString(), "2011-30");
    EXPECT_EQ(seen.ProdKod.toStdString(), "P2");
}

// The product dialog stays open for further printouts: a box its printout
// asks (the previous preview still open, answered No; a printout that says
// why it cannot be made) gives the window back with the week typed and the
// product chosen as they were, not preselected anew.
TEST(WeekDialogs, ProductDialogKeepsItsChoicesOverTheBoxesOfItsPrintout)
{
    PrintFixture f;
    f.plan.AddProduct(QStringLiteral("P1"));
    f.plan.AddProduct(QStringLiteral("P2"));
    TVeckoProdValForm dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const struct {
        const char *box;
        std::function<void()> ask;
        ModalResult answer;
    } cases[] = {
        {"the previous preview kept",
         [] { AskYes(QStringLiteral("Stäng förhandsgranskningen?")); }, ModalResult::No},
        {"the printout refused", [] { ShowInfo(0, QStringLiteral("Produkten saknar omgångar.")); },
         ModalResult::Ok},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        dialog.ComboBox1->setCurrentText(QStringLiteral("2011-30"));
        dialog.ComboBox3->setCurrentIndex(1);
        dialog.StartPrintout = [&](const ProductOverviewRequest &) { c.ask(); };
        test::BoxesOnScreen boxes(c.answer);
        dialog.OkButton->click();
        QTest::qWait(50);
        ASSERT_EQ(boxes.Asked().size(), 1);
        EXPECT_TRUE(dialog.isActiveWindow());
        EXPECT_EQ(dialog.ComboBox1->currentText().toStdString(), "2011-30");
        EXPECT_EQ(dialog.ComboBox3->currentText().toStdString(), "P2");
    }
}

// The week dialogs' boxes hold weeks: the calendar writes the week of the
// day chosen there, with its week-numbering year, whatever the plan counts
// in.
TEST(WeekDialogs, DoubleClickWritesTheWeekOfTheCalendarDayInEveryKindOfPlan)
{
    PrintFixture f;
    QDate chosen;
    const DatePicker previous = SetDatePicker([&](QDate &date) {
        date = chosen;
        return true;
    });
    TUtskrVeckoValForm product;
    TVeckoBanValForm lane;
    TBanUseValForm laneUse;
    const struct {
        QDate day;
        const char *week;
    } days[] = {{QDate(2011, 3, 15), "2011-11"}, {QDate(2011, 1, 1), "2010-52"}};
    for (const int perYear : {53, 366, 12})
        for (RangeDialog *dialog : std::initializer_list<RangeDialog *>{&product, &lane, &laneUse})
            for (QComboBox *box : {dialog->ComboBox1, dialog->ComboBox2})
                for (const auto &d : days) {
                    SCOPED_TRACE(dialog->objectName().toStdString() + " " + std::to_string(perYear)
                                 + " " + d.day.toString().toStdString());
                    Gnd.PeriodsPerYear = static_cast<decltype(Gnd.PeriodsPerYear)>(perYear);
                    chosen = d.day;
                    QTest::mouseDClick(box->lineEdit(), Qt::LeftButton);
                    EXPECT_EQ(box->currentText(), QString::fromLatin1(d.week));
                }
    SetDatePicker(previous);
}

// A lane plan may be kept in weeks or months: the week dialogs offer the
// weeks its periods stand in (a month by its first day), not the weeks of
// days numbered like them.
TEST(WeekDialogs, APlanOfWeeksOrMonthsOffersTheWeeksOfItsPeriods)
{
    PrintFixture f; // weeks from 2011-001, plan 2011-010 .. 2011-029
    EXPECT_EQ(StartWeek(), QStringLiteral("2011-10"));
    EXPECT_EQ(EndWeek(), QStringLiteral("2011-29"));
    const QStringList weeks = AxisWeekTexts();
    ASSERT_EQ(weeks.size(), 200);
    EXPECT_EQ(weeks.first(), QStringLiteral("2011-01"));
    EXPECT_EQ(ProductOverviewEndWeek(QStringLiteral("2011-10"), false), QStringLiteral("2011-52"));
    EXPECT_EQ(ProductOverviewEndWeek(QStringLiteral("2011-10"), true), QStringLiteral("2011-36"));

    // The product dialog's step button shows the start week, with a hint
    // in both languages, since its caption is a week alone.
    for (const bool english : {false, true}) {
        GlobSettings.EngelskText = english;
        TVeckoProdValForm dialog;
        GlobSettings.EngelskText = false;
        dialog.Prepare();
        EXPECT_EQ(dialog.Button3->text(), QStringLiteral("2011-10"));
        EXPECT_TRUE(dialog.Button3->toolTip().contains(english ? QStringLiteral("From")
                                                               : QStringLiteral("Fr.o.m")));
    }

    f.plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
    f.plan.AddTimeAxis(2011, 1, 120, 12, 4); // months, the plan from April 2011
    EXPECT_EQ(StartWeek(), QStringLiteral("2011-13")) << "1 April 2011 is a Friday of week 13";
    EXPECT_EQ(AxisWeekTexts().first(), QStringLiteral("2010-52"));
}

} // namespace
} // namespace brumeo
