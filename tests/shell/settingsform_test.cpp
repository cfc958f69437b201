#include "shell/settingsform.h"

#include "core/planfile/globsettings.h"
#include "core/planfile/installfile.h"
#include "core/planfile/planheader.h"
#include "core/time/budgetperiods.h"
#include "core/time/periodmessages.h"
#include "platform/ui/maskedit.h"
#include "shell/planperiodchecks.h"
#include "tests/core/axis_fixture.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"
#include "tests/support/tempdir.h"

#include "platform/ui/pagecontrol.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace brumeo {
namespace {

using test::Code;

class SettingsFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedPlanFile_ = PlanFile;
        PlanFile = dir_.file("plan.teu");
        Gnd = GndType{};
        Gnd.Version = QStringLiteral("3.20");
        Gnd.PeriodsPerYear = 53;
        Gnd.ScreenPeriods = 405;
        Gnd.XSkala = 2;
        Gnd.MaxKulturLangd = 61;
        Gnd.ComparisonDays = 7;
        Gnd.Valuta = QStringLiteral("kr");
        Gnd.PlanLength = 52;
        Axis(200);
        Gnd.PlanStart = Code(2024, 10);
        Gnd.TomYtaFrom = Code(2024, 10);
        Gnd.AxisFirst = Code(2024, 1);
        WritePlanHeader();
        ComparisonUnit = ComparisonUnitExact(Gnd.ComparisonDays);
        form_ = std::make_unique<TSettingsForm>();
        form_->LoadControls();
        messages_.emplace();
    }
    void TearDown() override
    {
        form_.reset();
        PlanFile = savedPlanFile_;
    }
    // Weeks from 2024-001 (2024 has 52 ISO weeks: slot 52 + k is week k
    // of 2025).
    static void Axis(int count) { test::LoadAxis(53, 2024, 1, count); }

    bool SetStart(const QString &text)
    {
        form_->ComboBox1->setEditText(text);
        return form_->ComboBox1Exit();
    }
    GndType Written() const { return ReadPlanHeaderFile(PlanFile); }
    // Types Text over Field and presses Escape twice: the first gives the
    // entry up, the field showing Shown (what is stored) with the window
    // open, the second closes the window without a word.
    void EscapeTwice(QLineEdit &Field, const QString &Text, const QString &Shown)
    {
        Field.setFocus();
        Field.selectAll();
        QTest::keyClicks(&Field, Text);
        QTest::keyClick(&Field, Qt::Key_Escape);
        EXPECT_TRUE(form_->isVisible());
        EXPECT_EQ(Field.text().trimmed(), Shown);
        EXPECT_TRUE(Field.hasFocus());

        QTest::keyClick(&Field, Qt::Key_Escape);
        EXPECT_FALSE(form_->isVisible());
        EXPECT_EQ(messages_->Count(), 0);
    }
    // Shows the window as the active one, where keys reach it.
    bool ShowActive()
    {
        form_->show();
        form_->activateWindow();
        QApplication::setActiveWindow(form_.get());
        return QTest::qWaitForWindowActive(form_.get());
    }

    test::GndGuard gnd_;
    test::SwedishFormatGuard swedish_;
    test::TempDir dir_;
    QString savedPlanFile_;
    std::unique_ptr<TSettingsForm> form_;
    std::optional<test::ScriptedMessages> messages_;
};

TEST_F(SettingsFormTest, NewPlanStartMovesTheBudgetPeriodsAndIsWrittenOnClose)
{
    // Half a longest crop of 61 is 30 periods (a half to even): from week 42
    // the search starts at week 12 and stops at week 14, the first week of
    // April. Nine weeks after the last planning week (2025 week 41) is 2025
    // week 50; its month, December, ends with week 52.
    form_->show();
    ASSERT_TRUE(SetStart("2024-042"));
    EXPECT_EQ(Gnd.PlanStart, Code(2024, 42));
    EXPECT_EQ(Gnd.BudStart, Code(2024, 14));
    EXPECT_EQ(Gnd.BudEnd, Code(2025, 52));
    EXPECT_EQ(Gnd.EarliestStart, Gnd.AxisFirst);
    EXPECT_EQ(form_->Edit2->text(), "2025-041");
    EXPECT_EQ(Written().PlanStart, Code(2024, 10)); // not yet written

    // A longest crop of 63 seeks 32 weeks back: week 10, the first of March.
    form_->MaskEdit4->SetValue("63");
    ASSERT_TRUE(form_->MaskEdit4Exit());
    EXPECT_EQ(Gnd.BudStart, Code(2024, 10));

    form_->Edit10->setText("Plantskolan i Lund AB");
    EXPECT_TRUE(form_->CloseForm());
    EXPECT_FALSE(form_->isVisible());
    const GndType written = Written();
    EXPECT_EQ(written.PlanStart, Code(2024, 42));
    EXPECT_EQ(written.BudStart, Code(2024, 10));
    EXPECT_EQ(written.BudEnd, Code(2025, 52));
    EXPECT_EQ(written.MaxKulturLangd, 63);
    EXPECT_EQ(written.Foretagsnamn.str(), "Plantskolan i Lund AB");
    EXPECT_EQ(messages_->Count(), 0);
}

TEST_F(SettingsFormTest, AxisTooShortForTheBudgetEndRefusesThePlanStart)
{
    // Week 42 needs the axis to reach January 2026 (slot 105).
    Axis(104);
    const GndType before = Gnd;
    EXPECT_FALSE(SetStart("2024-042"));
    EXPECT_EQ(messages_->Last().caption, "Ogiltig inmatning");
    EXPECT_EQ(messages_->Last().text, "Tidsaxeln måste förlängas.");
    EXPECT_EQ(Gnd.PlanStart, before.PlanStart);
    EXPECT_EQ(Gnd.PlanStartMonth, before.PlanStartMonth);
    EXPECT_EQ(Gnd.BudEnd, before.BudEnd);
    EXPECT_EQ(form_->ComboBox1->currentText(), "2024-010");
    Axis(105);
    EXPECT_TRUE(SetStart("2024-042"));
}

TEST_F(SettingsFormTest, InvalidNumbersAndPeriodsAreRefusedWithTheirCaptions)
{
    struct Case {
        MaskEdit *TSettingsForm::*edit;
        bool (TSettingsForm::*exit)();
        QString text;
        QString caption;
        QString message;
    } cases[] = {
        {&TSettingsForm::MaskEdit2, &TSettingsForm::MaskEdit2Exit, "", "Felaktig inmatning",
         "Värde måste anges"},
        {&TSettingsForm::MaskEdit2, &TSettingsForm::MaskEdit2Exit, "0", "För litet tal",
         "Talet måste vara mellan 1 och 405"},
        {&TSettingsForm::MaskEdit2, &TSettingsForm::MaskEdit2Exit, "406", "För stort tal",
         "Talet måste vara mellan 1 och 405"},
        // An x-scale of 2 limits the longest crop to 130 periods.
        {&TSettingsForm::MaskEdit4, &TSettingsForm::MaskEdit4Exit, "131", "För stort tal",
         "Talet måste vara mellan 10 och 130"},
        {&TSettingsForm::MaskEdit4, &TSettingsForm::MaskEdit4Exit, "9", "För litet tal",
         "Talet måste vara mellan 10 och 130"},
        // A plan of 52 periods allows an x-scale up to 7.
        {&TSettingsForm::MaskEdit3, &TSettingsForm::MaskEdit3Exit, "8", "För stort tal",
         "Talet måste vara mellan 1 och 7"},
        {&TSettingsForm::MaskEdit1, &TSettingsForm::MaskEdit1Exit, "406", "För stort tal",
         "Talet måste vara mellan 1 och 405"},
        {&TSettingsForm::MaskEdit1, &TSettingsForm::MaskEdit1Exit, "195", "Ogiltig inmatning",
         "Sista planeringsperiod utanför tidsaxeln."},
    };
    const QByteArray before = EncodePlanHeader(Gnd);
    for (const Case &c : cases) {
        messages_->Clear();
        (form_.get()->*c.edit)->SetValue(c.text);
        EXPECT_FALSE((form_.get()->*c.exit)()) << c.text.toStdString();
        ASSERT_EQ(messages_->Count(), 1) << c.text.toStdString();
        EXPECT_EQ(messages_->Last().caption, c.caption) << c.text.toStdString();
        EXPECT_EQ(messages_->Last().text, c.message) << c.text.toStdString();
        EXPECT_EQ(EncodePlanHeader(Gnd), before) << c.text.toStdString();
    }
    messages_->Clear();
    EXPECT_FALSE(SetStart("2024-99x"));
    EXPECT_EQ(messages_->Last().caption, "Ogiltig tidsangivelse");
    EXPECT_EQ(messages_->Last().text, InvalidPeriodMessage());
    EXPECT_TRUE(messages_->Last().text.startsWith(
        "Ogiltig tidsangivelse. Försök igen.\nTidsaxeln går från "));
    EXPECT_EQ(form_->ComboBox1->currentText(), "2024-010");
    EXPECT_EQ(Gnd.PlanStart, Code(2024, 10));

    int value = -1;
    EXPECT_FALSE(CheckIntInput(" 12a", 1, 20, value));
    EXPECT_EQ(messages_->Last().caption, "Ogiltig inmatning");
    EXPECT_TRUE(CheckIntInput(" 12 ", 1, 20, value));
    EXPECT_EQ(value, 12);

    // Limits that follow other fields.
    Gnd.PlanLength = 203;
    form_->MaskEdit3->SetValue("2");
    EXPECT_FALSE(form_->MaskEdit3Exit());
    EXPECT_EQ(messages_->Last().text, "Talet måste vara mellan 1 och 1");
    // A plan of one period: the header's byte holds no more than 255.
    Gnd.PlanLength = 1;
    form_->MaskEdit3->SetValue("300");
    EXPECT_FALSE(form_->MaskEdit3Exit());
    EXPECT_EQ(messages_->Last().text, "Talet måste vara mellan 1 och 255");
    EXPECT_EQ(Gnd.XSkala, 2);
    Gnd.XSkala = 1;
    form_->MaskEdit4->SetValue("261");
    EXPECT_FALSE(form_->MaskEdit4Exit());
    EXPECT_EQ(messages_->Last().text, "Talet måste vara mellan 10 och 260");
}

TEST_F(SettingsFormTest, BrokenMonthsAndRefusedCloseStillWriteTheHeader)
{
    // Week 11 of 2024 is the second week of March; week 62 (2025 week 10,
    // the last planning week) shares its month with week 11 of 2025.
    form_->show();
    ASSERT_TRUE(SetStart("2024-011"));
    EXPECT_EQ(form_->Label9->text(), "Bruten Startmånad!");
    EXPECT_EQ(form_->Label10->text(), "Bruten Slutmånad!");
    ASSERT_TRUE(SetStart("2024-010"));
    EXPECT_EQ(form_->Label9->text(), "");

    ASSERT_TRUE(SetStart("2024-011"));
    form_->ComboBox2->setEditText("garbage");
    form_->ComboBox6->setEditText("EnMycketLångKlimatfilNamn");
    ASSERT_TRUE(form_->ComboBox6Exit());
    form_->Edit10->setText("Firma");
    messages_->Answer(ModalResult::Ok); // mend the field
    EXPECT_FALSE(form_->CloseForm());
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(messages_->Last().caption, "Ogiltig tidsangivelse");
    EXPECT_EQ(form_->ComboBox2->currentText(), "");
    const GndType written = Written();
    EXPECT_EQ(written.Foretagsnamn.str(), "Firma");
    EXPECT_EQ(written.PlanStart, Code(2024, 11));
    EXPECT_FALSE(written.WholeMonths);
    EXPECT_EQ(written.Temperaturfil.str(), "EnMycketLångKlimatfi");
    form_->hide();
}

// A plan length typed and the window closed at once (by its close button,
// the field still in focus) is checked as leaving the field checks it: a
// refusal tells why and keeps the window open on the field, the length
// stored staying as it was.
TEST_F(SettingsFormTest, ClosingChecksATypedPlanLengthAsLeavingItsFieldDoes)
{
    // Slot 10 (2024-010) is the plan start of an axis of 200 weeks.
    Gnd.ScreenPeriods = 190;
    WritePlanHeader();
    form_->LoadControls();
    struct Case {
        const char *length;
        const char *caption;
        const char *text;
    };
    const Case cases[] = {
        {"191", "För stort tal", "Talet måste vara mellan 1 och 190"},
        // The last period 2024-010 + 185 weeks has the axis, the budget end
        // nine weeks later has not.
        {"185", "Ogiltig inmatning", "Tidsaxeln måste förlängas."},
    };
    form_->show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        messages_->Clear();
        form_->MaskEdit1->SetValue(QString::fromLatin1(c.length));
        messages_->Answer(ModalResult::Ok);
        EXPECT_FALSE(form_->CloseForm());
        EXPECT_TRUE(form_->isVisible());
        ASSERT_EQ(messages_->Count(), 1);
        EXPECT_EQ(messages_->Last().caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(messages_->Last().text.section(QLatin1Char('\n'), 0, 0),
                  QString::fromUtf8(c.text));
        EXPECT_EQ(messages_->Last().text.section(QLatin1Char('\n'), 1, 1),
                  "Fältet \"Antal perioder i planen\" på sidan \"Planeringsperiod\".");
        EXPECT_EQ(Gnd.PlanLength, 52);
        EXPECT_EQ(Written().PlanLength, 52);
    }
    // Past the axis itself.
    Gnd.ScreenPeriods = 405;
    messages_->Clear();
    form_->MaskEdit1->SetValue(QStringLiteral("192"));
    messages_->Answer(ModalResult::Ok);
    EXPECT_FALSE(form_->CloseForm());
    ASSERT_GE(messages_->Count(), 1);
    EXPECT_EQ(messages_->Last().text.section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("Sista planeringsperiod utanför tidsaxeln."));
    EXPECT_EQ(Gnd.PlanLength, 52);

    form_->MaskEdit1->SetValue(QStringLiteral("60"));
    EXPECT_TRUE(form_->CloseForm());
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(Written().PlanLength, 60);
}

// A plan whose "Bränsle till tomma ytor fr.o.m" holds no period (the field
// blank) can still be closed: the close names the field in one box, OK
// keeps the window open on it, Avbryt closes the window with every other
// field stored and the header written.
TEST_F(SettingsFormTest, AFieldTheCloseCannotTakeIsNamedAndAvbrytClosesAnyway)
{
    Gnd.TomYtaFrom = 0;
    WritePlanHeader();
    form_->LoadControls();
    form_->show();
    EXPECT_EQ(form_->ComboBox2->currentText().trimmed(), "");
    form_->Edit10->setText("Firma");

    messages_->Answer(ModalResult::Ok);
    EXPECT_FALSE(form_->CloseForm());
    EXPECT_TRUE(form_->isVisible());
    ASSERT_EQ(messages_->Count(), 1);
    const MessageRequest box = messages_->Last();
    EXPECT_EQ(box.caption, "Ogiltig tidsangivelse");
    EXPECT_TRUE(box.text.startsWith(InvalidPeriodMessage())) << qPrintable(box.text);
    EXPECT_TRUE(box.text.contains(
        "Fältet \"Bränsle till tomma ytor fr.o.m\" på sidan \"Planeringsperiod\"."))
        << qPrintable(box.text);
    EXPECT_EQ(box.buttons, (std::vector<ModalResult>{ModalResult::Ok, ModalResult::Cancel}));

    messages_->Answer(ModalResult::Cancel);
    EXPECT_TRUE(form_->CloseForm());
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(messages_->Count(), 2);
    const GndType written = Written();
    EXPECT_EQ(written.Foretagsnamn.str(), "Firma");
    EXPECT_EQ(written.TomYtaFrom, 0);
    EXPECT_EQ(written.PlanStart, Code(2024, 10));
}

// The climate files offered are those of the program folder's setup/, also
// when the current folder is another one with climate files of its own.
TEST_F(SettingsFormTest, TheClimateFilesOfferedAreThoseOfTheProgramFolder)
{
    test::TempDir program, elsewhere;
    for (const auto &[dir, names] : {std::pair{&program, QStringList{"Lund", "Umea"}},
                                     std::pair{&elsewhere, QStringList{"Fel"}}}) {
        ASSERT_TRUE(QDir(dir->path()).mkdir(QStringLiteral("setup")));
        for (const QString &name : names)
            ASSERT_TRUE(
                test::PutFileBytes(dir->file(QStringLiteral("setup/") + name + ".csv"), "x"));
    }
    const QString savedStartDir = StartDir, savedCurrent = QDir::currentPath();
    StartDir = program.path();
    QDir::setCurrent(elsewhere.path());
    form_->LoadControls();
    QStringList offered;
    for (int i = 0; i < form_->ComboBox6->count(); ++i)
        offered << form_->ComboBox6->itemText(i);
    QDir::setCurrent(savedCurrent);
    StartDir = savedStartDir;
    EXPECT_EQ(offered, (QStringList{"Lund", "Umea"}));
}

TEST_F(SettingsFormTest, RefusedFieldKeepsTheFocus)
{
    form_->show();
    form_->activateWindow();
    QApplication::setActiveWindow(form_.get());
    form_->MaskEdit2->setFocus();
    ASSERT_TRUE(form_->MaskEdit2->hasFocus());
    form_->MaskEdit2->SetValue("999");
    form_->Edit10->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(messages_->Last().caption, "För stort tal");
    EXPECT_TRUE(form_->MaskEdit2->hasFocus());
    EXPECT_EQ(Gnd.ScreenPeriods, 405);
    form_->MaskEdit2->SetValue("300");
    form_->Edit10->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(form_->Edit10->hasFocus());
    EXPECT_EQ(Gnd.ScreenPeriods, 300);
    form_->hide();
}

// Escape gives up what is typed and not yet left: the field shows the
// header again and the window stays; a second Escape closes it storing
// nothing of it (the close stored the typed firm name without a word). A
// field left with Tab was stored as it was left and stays.
// Coming back to the window after the lanes window moved the plan start:
// the start, the last planning period and the budget lines show what the
// header holds, also where that window ended the budget at the axis's end
// (the window showed the refusal of a start typed here, and kept the lines
// of the start before).
TEST_F(SettingsFormTest, ActivationShowsAPlanStartMovedElsewhere)
{
    struct Case {
        int axis;
        const char *budget;
    };
    // Week 42 needs the axis to reach January 2026 (slot 105): an axis of
    // 104 weeks ends the budget at its last week.
    const Case cases[] = {
        {200, "Budgetberäkning fr.o.m vecka 2024-014 t.o.m vecka  2025-052"},
        {104, "Budgetberäkning fr.o.m vecka 2024-014 t.o.m vecka  2025-052"},
        {103, "Budgetberäkning fr.o.m vecka 2024-014 t.o.m vecka  2025-051"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.axis);
        Axis(c.axis);
        Gnd.PlanStart = Code(2024, 10);
        form_->LoadControls();
        messages_.emplace();

        Gnd.PlanStart = Code(2024, 42);
        CalcBudgetPeriods(false);
        const GndType stored = Gnd;
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(form_.get(), &activate);
        EXPECT_EQ(form_->ComboBox1->currentText(), "2024-042");
        EXPECT_EQ(form_->Edit2->text(), "2025-041");
        EXPECT_EQ(form_->Label7->text(), QString::fromUtf8(c.budget));
        EXPECT_EQ(Gnd.BudEnd, stored.BudEnd);
        EXPECT_EQ(messages_->Count(), 0);
    }
}

TEST_F(SettingsFormTest, EscapeGivesUpTheFieldInHandThenClosesStoringNothingOfIt)
{
    ASSERT_TRUE(ShowActive());
    form_->Edit10->setFocus();
    QTest::keyClicks(form_->Edit10, QStringLiteral("Firma"));
    QTest::keyClick(form_->Edit10, Qt::Key_Tab);
    EXPECT_EQ(Written().Foretagsnamn.str().trimmed(), QStringLiteral("Firma"));

    EscapeTwice(*form_->Edit10, QStringLiteral("Rosengård"), QStringLiteral("Firma"));
    EXPECT_EQ(Written().Foretagsnamn.str().trimmed(), QStringLiteral("Firma"));
    EXPECT_EQ(Gnd.Foretagsnamn.str().trimmed(), QStringLiteral("Firma"));
}

// A number field undoes its own entry on Escape; the window's Escape still
// comes second, so the next Escape closes it (it took a third one, the
// window holding the undone entry as typed).
TEST_F(SettingsFormTest, EscapeInANumberFieldGivesUpThenTheNextClosesTheWindow)
{
    ASSERT_TRUE(ShowActive());
    EscapeTwice(*form_->MaskEdit2, QStringLiteral("100"), QStringLiteral("405"));
    EXPECT_EQ(Gnd.ScreenPeriods, 405);
}

// Return on a period shown selected keeps it, where the field's completion
// put the axis's first period in its place, which the next Escape's close
// then stored as the plan start.
TEST_F(SettingsFormTest, ReturnOnAPeriodShownSelectedKeepsIt)
{
    ASSERT_TRUE(ShowActive());
    for (QComboBox *box : {form_->ComboBox1, form_->ComboBox2}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const QString shown = box->currentText();
        ASSERT_NE(box->itemText(0), shown);
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(box->currentText(), shown);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(Written().PlanStart, Code(2024, 10));
    EXPECT_EQ(Written().TomYtaFrom, Code(2024, 10));
}

TEST_F(SettingsFormTest, EnglishCaptions)
{
    const bool saved = GlobSettings.EngelskText;
    GlobSettings.EngelskText = true;
    TSettingsForm english;
    GlobSettings.EngelskText = saved;
    english.LoadControls();
    EXPECT_EQ(english.PageControl1->tabText(0), "Planning period");
    EXPECT_EQ(english.PageControl1->tabText(3), "Directories");
    EXPECT_EQ(english.ComboBox3->itemText(7), "Cuttings from mp");
    EXPECT_EQ(english.CheckBox1->text(), "Line production");
    EXPECT_EQ(english.Label29->text(), "Weekly planning");
    EXPECT_EQ(english.windowTitle(), "Settings for the current plan");
    // The marks of a plan that starts and ends inside a month.
    english.ComboBox1->setEditText("2024-011");
    ASSERT_TRUE(english.ComboBox1Exit());
    EXPECT_EQ(english.Label9->text(), "Broken start month!");
    EXPECT_EQ(english.Label10->text(), "Broken end month!");
    EXPECT_TRUE(english.Label7->text().startsWith("Budget calculation from week "));
    const auto labels = english.TabPlan->findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel *l) { return l->text() == "X-scale"; }));
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel *l) { return l->text() == "Fuel to empty areas"; }));
}

// In an English program a number typed into the plan's fields is refused
// in English, as the grower types it and leaves the field.
// The budget line names the plan's kind of period: a plan of months counts
// its budget in months, not weeks.
TEST_F(SettingsFormTest, TheBudgetLineNamesThePlansPeriods)
{
    Gnd.PeriodsPerYear = 12;
    test::LoadAxis(12, 2024, 1, 60);
    Gnd.PlanStart = Code(2024, 1);
    Gnd.TomYtaFrom = Code(2024, 1);
    Gnd.PlanLength = 12;
    Gnd.ScreenPeriods = 24;
    WritePlanHeader();
    TSettingsForm months;
    months.LoadControls();
    EXPECT_TRUE(months.Label7->text().startsWith("Budgetberäkning fr.o.m månad 2024-001"))
        << months.Label7->text().toStdString();
    EXPECT_FALSE(months.Label7->text().contains("vecka"));
}

TEST_F(SettingsFormTest, RefusedNumbersAreToldInEnglishInAnEnglishProgram)
{
    const bool saved = GlobSettings.EngelskText;
    GlobSettings.EngelskText = true;
    Gnd.ScreenPeriods = 80;
    Axis(80);
    TSettingsForm english;
    english.LoadControls();
    english.show();
    english.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&english));
    const struct {
        const char *typed;
        const char *caption;
        const char *message;
    } cases[] = {
        {"", "Wrong entry", "A value must be given"},
        {"81", "Number too large", "The number must be between 1 and 80"},
        {"0", "Number too small", "The number must be between 1 and 80"},
        {"75", "Invalid entry", "The last planning period lies past the end of the time axis."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        messages_->Clear();
        english.MaskEdit1->setFocus();
        english.MaskEdit1->selectAll();
        QTest::keyClick(english.MaskEdit1, Qt::Key_Backspace);
        QTest::keyClicks(english.MaskEdit1, c.typed);
        QTest::keyClick(english.MaskEdit1, Qt::Key_Tab);
        ASSERT_EQ(messages_->Count(), 1);
        EXPECT_EQ(messages_->Last().caption, c.caption);
        EXPECT_EQ(messages_->Last().text, c.message);
        EXPECT_EQ(Gnd.PlanLength, 52);
    }
    english.hide();
    GlobSettings.EngelskText = saved;
}

TEST_F(SettingsFormTest, PlanningTypeTexts)
{
    EXPECT_EQ(TSettingsForm::PlanningTypeText(53, false), "Veckoplanering");
    EXPECT_EQ(TSettingsForm::PlanningTypeText(12, true), "Monthly planning");
    EXPECT_EQ(TSettingsForm::PlanningTypeText(0, false), "Felaktig planeringsperiod - 0");
    EXPECT_EQ(TSettingsForm::PlanningTypeText(52, false), "Felaktig planeringsperiod");
    EXPECT_EQ(form_->Label29->text(), "Veckoplanering");
    EXPECT_EQ(form_->Label33->text(), "kr/vecka/m²");
}

} // namespace
} // namespace brumeo
