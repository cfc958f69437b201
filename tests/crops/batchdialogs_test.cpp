// The batch dialogs: the new-batch dialog's proposals, captions, exit
// checks and answer; the batch-order dialog's time-class symbols, its
// question and the place each way of ending it hands back.

#include "core/planfile/globsettings.h"
#include "core/time/timeaxis.h"
#include "crops/omgcopyform.h"
#include "crops/omgdelform.h"
#include "crops/omginsform.h"
#include "crops/omgseqform.h"
#include "crops/rules/batchproposals.h"
#include "platform/db/dataset.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/numericfield.h"
#include "tests/crops/dialogtest.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::EnglishTexts;
using test::FixturePlan;
using test::ModalScript;
using test::ScriptedMessages;
using test::ThenLook;

// A week plan of 200 periods from 2024-001 with the plan start at the
// tenth (2024-010), 52 plan periods and 104 screen periods.
class BatchDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The axis goes to the global TimeAxis that Slot reads. Its plan start, 2024-010, is what
        // the dialogs propose when the caller has no batches.
        plan.AddTimeAxis(2024, 1, 200, 53, 10);
        // The header's template use is 1; tests that need another set Gnd.MallTyp themselves, over
        // this one.
        plan.Header().MallTyp = 1;
        plan.WriteHeader();
        // ROS carries the tests' batches; TUL gives the deletion test a second crop whose batch
        // must not count.
        plan.AddCrop({.IDK = QStringLiteral("ROS")});
        plan.AddCrop({.IDK = QStringLiteral("TUL")});
    }
    // Reads the period text TmSW at that index of the shared axis.
    static QString Slot(int slot) { return TimeAxis[slot].TmSW; }
    // The batches of the plan, or none, as a caller's batch dataset.
    std::unique_ptr<Dataset> Batches(bool none = false)
    {
        // "WHERE 0" selects no row yet keeps the columns, standing for a caller with no batches;
        // otherwise the rows come in Rnum order. Each call below dereferences the returned
        // temporary, which lives until Ask returns.
        auto d = std::make_unique<Dataset>(&plan.Conn());
        d->SetSQL(none ? QStringLiteral("SELECT * FROM Omg WHERE 0")
                       : QStringLiteral("SELECT * FROM Omg ORDER BY Rnum"));
        d->Open();
        return d;
    }
    // Every batch made here belongs to ROS.
    int AddBatch(const QString &start, const QString &end, double antal = 1)
    {
        return plan.AddBatch(
            {.IDK = QStringLiteral("ROS"), .TmSStart = start, .TmSSlut = end, .Antal = antal});
    }

    FixturePlan plan;
    // Swedish number formatting stays on for the test's life, which texts such as 3,500 and 1 500
    // st rely on.
    test::SwedishFormatGuard format;
};

// ------------------------------------------------------------ new batch

TEST_F(BatchDialogTest, NewBatchProposesThePlanStartOrThePeriodAfterTheBatchByTemplateUse)
{
    // One batch, 2024-012 to 2024-020 with 3.5 of it, is the source of every proposal below.
    AddBatch(QStringLiteral("2024-012"), QStringLiteral("2024-020"), 3.5);
    struct Case {
        int mallTyp;
        bool empty;
        const char *time;
        const char *antal;
        const char *label;
    };
    // Template use 2 types the start, so the proposal is the period after the batch's start
    // (2024-013). Uses 1, 3 and 4 type the end, so it is the period after the batch's end
    // (2024-021). With no batch the plan start 2024-010 and 0,000 are proposed. The quantity is
    // shown with three decimals and a comma.
    for (const Case c : {Case{1, true, "2024-010", "0,000", "Slutvecka"},
                         Case{1, false, "2024-021", "3,500", "Slutvecka"},
                         Case{2, false, "2024-013", "3,500", "Startvecka"},
                         Case{3, false, "2024-021", "3,500", "Slutvecka"},
                         Case{4, false, "2024-021", "3,500", "Slutvecka"}}) {
        SCOPED_TRACE(c.mallTyp);
        // Set on Gnd directly, over the header's 1, before the dialog is made.
        Gnd.MallTyp = static_cast<std::uint8_t>(c.mallTyp);
        ModalScript script;
        // The look runs while Ask shows the dialog modally; its press ends the dialog so that Ask
        // can return.
        ThenLook<TOmgInsForm>(script, [&](TOmgInsForm &d) {
            EXPECT_EQ(d.Edit1->text(), QString::fromLatin1(c.time));
            EXPECT_EQ(d.Edit2->text(), QString::fromLatin1(c.antal));
            EXPECT_EQ(d.Label1->text(), QString::fromLatin1(c.label));
            // The time point is typed over at once.
            EXPECT_EQ(d.focusWidget(), d.Edit1);
            // All of the proposal is selected, so the first key typed replaces it.
            EXPECT_EQ(d.Edit1->selectedText(), d.Edit1->text());
            d.PressButton(ModalResult::Ok);
        });
        TOmgInsForm dialog;
        const NewBatchAnswer answer = dialog.Ask(*Batches(c.empty));
        EXPECT_TRUE(answer.ok);
        EXPECT_EQ(answer.TmS, QString::fromLatin1(c.time));
        // The shown 3,500 reads back as 3.5 through the decimal comma.
        EXPECT_DOUBLE_EQ(answer.Antal, c.empty ? 0 : 3.5);
    }
}

// The number typed counts thousands: the unit of the crop's type stands
// beside it, in the program's language.
TEST_F(BatchDialogTest, NewBatchShowsTheUnitOfTheQuantityBesideIt)
{
    struct Case {
        int kulturTyp; // 0: no current crop
        bool english;
        const char *unit;
    };
    // The crop dataset is the current crop the dialog takes its unit from.
    Dataset &crops = plan.Mast().TbKlt;
    for (const Case c :
         {Case{1, false, "1000 plantor"}, Case{1, true, "1000 plants"}, Case{2, false, "1000 m²"},
          Case{4, true, "ha"}, Case{0, false, "1000 plantor"}}) {
        SCOPED_TRACE(c.unit);
        GlobSettings.EngelskText = c.english;
        // Every crop gets the type of the case.
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET KulturTyp = ?"), {c.kulturTyp});
        // Closed, and reopened only for a real type, so the dialog reads the KulturTyp just
        // written. Type 0 leaves the dataset closed, with no current crop, and the unit falls back
        // to 1000 plantor. Type 1 gives plants, type 2 gives 1000 m² and type 4 gives ha.
        crops.Close();
        if (c.kulturTyp != 0)
            crops.Open();
        ModalScript script;
        ThenLook<TOmgInsForm>(script, [&](TOmgInsForm &d) {
            EXPECT_EQ(d.UnitLabel->text(), QString::fromUtf8(c.unit));
            d.PressButton(ModalResult::Cancel);
        });
        TOmgInsForm dialog;
        dialog.Ask(*Batches());
    }
    // The language setting is global; it is set back so later tests see Swedish.
    GlobSettings.EngelskText = false;
}

// The time typed is the batch's start or its end by template use, named as
// the plan counts its periods: a month plan asks for a month.
TEST(BatchDialogLabels, TimeCaptionFollowsTemplateUseAndThePlansPeriods)
{
    struct Case {
        int mallTyp, perYear;
        bool english;
        const char *label;
    };
    // Template uses 0 and 2 name the start and uses 1, 3 and 4 name the end. 53 periods a year
    // name weeks, 12 name months and 366 name days, so use 2 of a month plan reads Startmånad.
    for (const Case c : {Case{0, 53, false, "Startvecka"}, Case{0, 12, false, "Startmånad"},
                         Case{0, 366, false, "Startdag"}, Case{1, 53, false, "Slutvecka"},
                         Case{1, 366, false, "Slutdag"}, Case{2, 12, false, "Startmånad"},
                         Case{3, 53, false, "Slutvecka"}, Case{4, 12, false, "Slutmånad"},
                         Case{2, 12, true, "Start month"}, Case{4, 366, true, "End day"}}) {
        // The caption is read in the language set at the time of the call.
        GlobSettings.EngelskText = c.english;
        EXPECT_EQ(NewBatchTimeLabel(c.mallTyp, c.perYear), QString::fromUtf8(c.label))
            << c.mallTyp << " " << c.perYear;
    }
    GlobSettings.EngelskText = false;
}

TEST_F(BatchDialogTest, NewBatchRefusesATimeOffTheAxisAndANumberThatDoesNotRead)
{
    ScriptedMessages messages;
    TOmgInsForm d;
    // The refusals start with the label text as it stands, so Slutvecka: names the field.
    d.Label1->setText(QStringLiteral("Slutvecka:"));
    d.Edit1->setText(QStringLiteral(" 2024-015 "));
    // Blanks around the time are dropped and the trimmed period is written back.
    EXPECT_TRUE(d.Edit1Exit());
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("2024-015"));
    // A text that is no period of the axis is refused naming the field and
    // the text, never cut to one.
    const struct {
        const char *typed;
        const char *told; // the first line; the second names the axis' range
    } refused[] = {
        {"2024-0150", "Slutvecka: \"2024-0150\" är ingen vecka i planen. Skriv ÅÅÅÅ-PPP."},
        {"2030-001", "Slutvecka: 2030-001 ligger utanför planens tidsaxel."},
        {"", "Denna tidpunkt är ej definierad!"},
    };
    // Each round clears the messages so that one refusal is counted at a time.
    for (const auto &c : refused) {
        messages.Clear();
        d.Edit1->setText(QString::fromLatin1(c.typed));
        EXPECT_FALSE(d.Edit1Exit()) << c.typed;
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().type, MsgDlgType::Warning);
        // Only the first line is compared, because the second names the range of the axis.
        EXPECT_EQ(messages.Last().text.section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(c.told));
        EXPECT_EQ(d.Edit1->text(), QString::fromLatin1(c.typed)) << "kept to be mended";
    }
    messages.Clear();

    // A number with a decimal comma is accepted and shown again with three decimals.
    d.Edit2->setText(QStringLiteral("12,5"));
    EXPECT_TRUE(d.Edit2Exit());
    EXPECT_EQ(d.Edit2->text(), QStringLiteral("12,500"));
    d.Edit2->setText(QStringLiteral("tolv"));
    EXPECT_FALSE(d.Edit2Exit());
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().caption, QStringLiteral("Felaktigt tecken"));
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Antal måste vara ett numeriskt värde! Decimaltecknet är komma."));
}

// Moving the focus off a time before the axis runs the exit check: one warning, and the focus goes
// back to the time field.
TEST_F(BatchDialogTest, LeavingTheTimeFieldWithABadTimeKeepsTheFocusThere)
{
    ScriptedMessages messages;
    ModalScript script;
    ThenLook<TOmgInsForm>(script, [&](TOmgInsForm &d) {
        // Qt gives focus only within the active window, so the dialog is made active before the
        // focus is moved.
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.Edit1->setFocus();
        d.Edit1->setText(QStringLiteral("1999-001"));
        // The focus is moved as Tab moves it, which is what runs the time field's exit check.
        d.Edit2->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(messages.Count(), 1);
        EXPECT_TRUE(d.Edit1->hasFocus());
        d.Edit2->setText(QStringLiteral("x"));
        // OK is pressed with the time still refused and an unreadable quantity; the answer below
        // is what this hands back.
        d.PressButton(ModalResult::Ok);
    });
    TOmgInsForm dialog;
    const NewBatchAnswer answer = dialog.Ask(*Batches(true));
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.Antal, 0) << "a number that does not read hands back 0";
}

TEST_F(BatchDialogTest, NewBatchCancelledAnswersNotOk)
{
    ModalScript script;
    // The press is queued for the moment the dialog shows, so it closes with no look.
    script.Press(ModalResult::Cancel);
    TOmgInsForm dialog;
    EXPECT_FALSE(dialog.Ask(*Batches()).ok);
}

// ------------------------------------------------------------ series

TEST_F(BatchDialogTest, SeriesProposesFromTheSourceBatchWithTheNextPeriodAsLast)
{
    // The series proposes its first period as the new batch does (after the batch's end for use 1,
    // after its start for use 2, the plan start with no batch) and the next period as its last:
    // 2024-021 gives 2024-022.
    AddBatch(QStringLiteral("2024-012"), QStringLiteral("2024-020"));
    struct Case {
        int mallTyp;
        bool empty;
        const char *first, *last, *label1, *unit;
    };
    for (const Case c : {Case{1, true, "2024-010", "2024-011", "Första slutvecka", "Veckor"},
                         Case{1, false, "2024-021", "2024-022", "Första slutvecka", "Veckor"},
                         Case{2, false, "2024-013", "2024-014", "Första startvecka", "Veckor"}}) {
        SCOPED_TRACE(c.mallTyp);
        Gnd.MallTyp = static_cast<std::uint8_t>(c.mallTyp);
        ModalScript script;
        ThenLook<TOmgCopyForm>(script, [&](TOmgCopyForm &d) {
            EXPECT_EQ(d.Label1->text(), QString::fromUtf8(c.label1));
            EXPECT_EQ(d.Label4->text(), QString::fromUtf8(c.unit));
            // The first period's field has the focus when the dialog opens.
            EXPECT_EQ(d.focusWidget(), d.MaskEdit1);
            d.PressButton(ModalResult::Ok);
        });
        TOmgCopyForm dialog;
        const SeriesAnswer answer = dialog.Ask(*Batches(c.empty));
        EXPECT_TRUE(answer.ok);
        EXPECT_EQ(answer.First, QString::fromLatin1(c.first));
        EXPECT_EQ(answer.Last, QString::fromLatin1(c.last));
        EXPECT_EQ(answer.Interval, 1);
    }
}

// The series steps by the plan's periods: its fields and interval are
// named days, weeks or months by the plan, in both languages.
TEST(BatchDialogLabels, SeriesCaptionsFollowTemplateUseAndPlanType)
{
    // Unlike the new-batch caption, template use 0 names the end here; only use 2 names the start.
    const struct {
        int mallTyp;
        int perYear;
        bool english;
        const char *first, *last, *unit;
    } cases[] = {
        {2, 366, false, "Första startdag", "Sista startdag", "Dagar"},
        {1, 366, false, "Första slutdag", "Sista slutdag", "Dagar"},
        {2, 53, false, "Första startvecka", "Sista startvecka", "Veckor"},
        {0, 53, false, "Första slutvecka", "Sista slutvecka", "Veckor"},
        {2, 12, false, "Första startmånad", "Sista startmånad", "Månader"},
        {1, 12, false, "Första slutmånad", "Sista slutmånad", "Månader"},
        {2, 12, true, "First start month", "Last start month", "Months"},
        {4, 12, true, "First end month", "Last end month", "Months"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.mallTyp) + " " + std::to_string(c.perYear));
        GlobSettings.EngelskText = c.english;
        const SeriesLabels labels = SeriesDialogLabels(c.mallTyp, c.perYear);
        // Set back straight after the call, since the language matters only while the labels are
        // made.
        GlobSettings.EngelskText = false;
        EXPECT_EQ(labels.First, QString::fromUtf8(c.first));
        EXPECT_EQ(labels.Last, QString::fromUtf8(c.last));
        EXPECT_EQ(labels.Unit, QString::fromUtf8(c.unit));
    }
}

// OK is refused, the dialog left open, for a last period before the first
// (naming both) and for an interval below 1.
TEST_F(BatchDialogTest, SeriesRefusesALastPeriodBeforeTheFirstAndAnIntervalBelowOne)
{
    ScriptedMessages messages;
    ModalScript script;
    ThenLook<TOmgCopyForm>(script, [&](TOmgCopyForm &d) {
        // The proposals are swapped so that the last period lies before the first. In the message,
        // %1 is the last field's value, now the old first, and %2 is the first field's, now the
        // old next.
        const QString first = d.MaskEdit1->Value(), next = d.MaskEdit2->Value();
        d.MaskEdit1->SetValue(next);
        d.MaskEdit2->SetValue(first);
        d.PressButton(ModalResult::Ok);
        // A refused OK leaves the modal result at None: the dialog is still open.
        EXPECT_EQ(d.GetModalResult(), ModalResult::None) << "still open";
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text, QStringLiteral("Den sista perioden %1 ligger före den "
                                                       "första %2: serien ger inga omgångar.")
                                            .arg(first, next));
        d.MaskEdit2->SetValue(next);
        // An interval of 0 is refused as below 1.
        d.OvcNumericField1->setText(QStringLiteral("0"));
        d.PressButton(ModalResult::Ok);
        EXPECT_EQ(d.GetModalResult(), ModalResult::None) << "still open";
        ASSERT_EQ(messages.Count(), 2);
        EXPECT_EQ(messages.Last().text, QStringLiteral("Intervallet måste vara minst 1."));
        // 4 passes, and no third message comes, as the count after Ask shows.
        d.OvcNumericField1->setText(QStringLiteral("4"));
        d.PressButton(ModalResult::Ok);
    });
    TOmgCopyForm dialog;
    const SeriesAnswer answer = dialog.Ask(*Batches());
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.Interval, 4);
    EXPECT_EQ(messages.Count(), 2);
}

// Template use 4 proposes from the batch's end: 2024-020 gives a first harvest day of 2024-021.
// The weekday field is shown with its proposal, and its text comes back as typed, blanks included.
TEST_F(BatchDialogTest, HarvestDaySeriesProposesFromTheEndInUseFourAndReadyOnWeekdays)
{
    AddBatch(QStringLiteral("2024-012"), QStringLiteral("2024-020"));
    Gnd.MallTyp = 4;
    Gnd.PeriodsPerYear = 366; // the dialog's days are the plan's periods
    ModalScript script;
    ThenLook<TOmgCopyForm3>(script, [&](TOmgCopyForm3 &d) {
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("01234"));
        EXPECT_FALSE(d.Edit1->isHidden());
        EXPECT_EQ(d.Label1->text(), QStringLiteral("Första skördedag"));
        EXPECT_EQ(d.Label4->text(), QStringLiteral("dag"));
        d.Edit1->setText(QStringLiteral("0 3"));
        d.PressButton(ModalResult::Ok);
    });
    TOmgCopyForm3 dialog;
    const SeriesAnswer answer = dialog.Ask(*Batches());
    EXPECT_EQ(answer.First, QStringLiteral("2024-021"));
    EXPECT_EQ(answer.Weekdays, QStringLiteral("0 3"));
}

// In a plan of weeks or months the series steps by weeks or months and
// every period holds each weekday: the dialog names its fields and
// interval by the plan's periods, as the series by periods does, and asks
// for no weekdays.
TEST_F(BatchDialogTest, HarvestDaySeriesOfAWeekOrMonthPlanIsAskedByItsPeriods)
{
    Gnd.MallTyp = 4;
    const struct {
        int perYear;
        const char *first, *last, *unit;
    } cases[] = {{53, "Första slutvecka", "Sista slutvecka", "Veckor"},
                 {12, "Första slutmånad", "Sista slutmånad", "Månader"}};
    // PeriodsPerYear is global and is put back after the cases.
    const auto perYear = Gnd.PeriodsPerYear;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.perYear);
        // Cast to the field's own type, whatever its width.
        Gnd.PeriodsPerYear = static_cast<decltype(Gnd.PeriodsPerYear)>(c.perYear);
        ModalScript script;
        ThenLook<TOmgCopyForm3>(script, [&](TOmgCopyForm3 &d) {
            EXPECT_EQ(d.Label1->text(), QString::fromUtf8(c.first));
            EXPECT_EQ(d.Label2->text(), QString::fromUtf8(c.last));
            EXPECT_EQ(d.Label4->text(), QString::fromUtf8(c.unit));
            // Neither the weekday field nor its two labels is shown in a plan of weeks or months.
            for (const QWidget *weekdays :
                 std::initializer_list<const QWidget *>{d.Label5, d.Edit1, d.Label6})
                EXPECT_TRUE(weekdays->isHidden());
            d.PressButton(ModalResult::Ok);
        });
        TOmgCopyForm3 dialog;
        EXPECT_TRUE(dialog.Ask(*Batches()).ok);
    }
    Gnd.PeriodsPerYear = perYear;
}

// The calendar shows days whatever the plan counts in: it opens on the
// first day of the field's period and the day chosen comes back as the
// plan's period that holds it, never as a day number a plan of weeks or
// months would read as its own.
TEST_F(BatchDialogTest, HarvestDayFieldTakesThePeriodOfTheDayChosenInTheCalendar)
{
    struct Case {
        int perYear;
        QDate chosen;
        QDate opened;    // on the field's "2024-010"
        QString written; // for the day chosen
    };
    // In a day plan, 2024-010 opens on 10 January and 1 February writes 2024-032 (31 + 1). In a
    // week plan, ISO week 10 opens on Monday 4 March and 1 February, in week 5, writes 2024-005.
    // In a month plan, 2024-010 opens on 1 October and February writes 2024-002.
    const Case cases[] = {
        {366, QDate(2024, 2, 1), QDate(2024, 1, 10), QStringLiteral("2024-032")},
        {53, QDate(2024, 2, 1), QDate(2024, 3, 4), QStringLiteral("2024-005")},
        // A day of ISO week 1 of the next year counts to that year.
        {53, QDate(2024, 12, 31), QDate(2024, 3, 4), QStringLiteral("2025-001")},
        {12, QDate(2024, 2, 1), QDate(2024, 10, 1), QStringLiteral("2024-002")},
    };
    QDate opened;
    QDate chosen;
    bool answer = false;
    const DatePicker previous = SetDatePicker([&](QDate &date) {
        opened = date;
        date = chosen;
        return answer;
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.perYear);
        SCOPED_TRACE(c.chosen.toString(Qt::ISODate).toStdString());
        Gnd.PeriodsPerYear = static_cast<decltype(Gnd.PeriodsPerYear)>(c.perYear);
        chosen = c.chosen;
        TOmgCopyForm3 dialog;
        dialog.MaskEdit1->SetValue(QStringLiteral("2024-010"));
        answer = false;
        // A double click on the field opens the calendar; with the answer false the field keeps
        // its text.
        QTest::mouseDClick(dialog.MaskEdit1, Qt::LeftButton);
        EXPECT_EQ(opened, c.opened) << "opened on the first day of the field's period";
        EXPECT_EQ(dialog.MaskEdit1->Value(), QStringLiteral("2024-010")) << "cancelled: unchanged";
        answer = true;
        QTest::mouseDClick(dialog.MaskEdit1, Qt::LeftButton);
        EXPECT_EQ(dialog.MaskEdit1->Value(), c.written);
    }
    SetDatePicker(previous);
}

// ------------------------------------------------------------ deletion

TEST_F(BatchDialogTest, DeletionProposesTheCurrentAndTheCropsLastStartAndItsButtonsFill)
{
    // The Rnum order differs from the order of starts. Rnum 1 starts at 2024-015, later than Rnum
    // 2, so the crop's first batch in the order is 2024-015, not the earliest start, and its last
    // is Rnum 4 at 2024-018. TUL's Rnum 5 is the plan's last batch but not the crop's, so no
    // button picks it.
    plan.AddBatch({.IDK = QStringLiteral("ROS"),
                   .Rnum = 2,
                   .TmSStart = QStringLiteral("2024-012"),
                   .TmSSlut = QStringLiteral("2024-020")});
    plan.AddBatch({.IDK = QStringLiteral("ROS"),
                   .Rnum = 1,
                   .TmSStart = QStringLiteral("2024-015"),
                   .TmSSlut = QStringLiteral("2024-030")});
    plan.AddBatch({.IDK = QStringLiteral("ROS"),
                   .Rnum = 4,
                   .TmSStart = QStringLiteral("2024-018"),
                   .TmSSlut = QStringLiteral("2024-030")});
    plan.AddBatch({.IDK = QStringLiteral("TUL"),
                   .Rnum = 5,
                   .TmSStart = QStringLiteral("2024-040"),
                   .TmSSlut = QStringLiteral("2024-050")});
    ModalScript script;
    ThenLook<TOmgDelForm>(script, [&](TOmgDelForm &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Radera omgångar"));
        // The first field opens on the caller's current start.
        EXPECT_EQ(d.MaskEdit1->Value(), QStringLiteral("2024-012"));
        EXPECT_EQ(d.MaskEdit2->Value(), QStringLiteral("2024-018"))
            << "the crop's last batch in the order";
        d.Button3->click();
        EXPECT_EQ(d.MaskEdit1->Value(), QStringLiteral("2024-015"))
            << "the crop's first batch in the order";
        d.Button7->click();
        EXPECT_EQ(d.MaskEdit2->Value(), QStringLiteral("2024-010")) << "the plan start";
        d.Button9->click();
        EXPECT_EQ(d.MaskEdit2->Value(), QStringLiteral("2024-018"));
        d.Button5->click();
        EXPECT_EQ(d.MaskEdit1->Value(), QStringLiteral("2024-012"));
        // OK refuses a range the deletion would refuse, naming why, the
        // dialog left open on the field to mend and the fields as typed.
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // The mask's text with nothing typed in it.
        const QString blank = QStringLiteral("    -   ");
        const struct Refused {
            QString first, last;
            const char *told; // the first line of the refusal
            bool lastToMend;
        } refused[] = {
            {blank, QStringLiteral("2024-018"), "Denna tidpunkt är ej definierad!", false},
            {QStringLiteral("2024-012"), blank, "Denna tidpunkt är ej definierad!", true},
            {QStringLiteral("2024-018"), QStringLiteral("2024-012"),
             "Den sista perioden 2024-012 ligger före den första 2024-018: ingen omgång raderas.",
             true},
            {QStringLiteral("2024-035"), QStringLiteral("2024-045"),
             "Ingen omgång av kulturen startar mellan 2024-035 och 2024-045.", false},
        };
        ScriptedMessages messages;
        // A blank field takes the focus itself; a last before the first sends it to the last. For
        // a range with no start of the crop, TUL's batch at 2024-040 does not count, and the focus
        // goes to the first.
        for (const Refused &r : refused) {
            SCOPED_TRACE(r.told);
            messages.Clear();
            d.MaskEdit1->SetValue(r.first);
            d.MaskEdit2->SetValue(r.last);
            d.PressButton(ModalResult::Ok);
            EXPECT_EQ(d.GetModalResult(), ModalResult::None);
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_EQ(messages.Last().text.section(QLatin1Char('\n'), 0, 0),
                      QString::fromUtf8(r.told));
            EXPECT_EQ(QApplication::focusWidget(), r.lastToMend ? d.MaskEdit2 : d.MaskEdit1);
            EXPECT_EQ(d.MaskEdit1->Value(), r.first);
            EXPECT_EQ(d.MaskEdit2->Value(), r.last);
        }
        // The buttons put back 2024-012 and 2024-018, a range that passes.
        d.Button5->click();
        d.Button9->click();
        d.PressButton(ModalResult::Ok);
    });
    TOmgDelForm dialog;
    const BatchDeleteAnswer answer = dialog.Ask({.HGrupp = QStringLiteral("0"),
                                                 .IDK = QStringLiteral("ROS"),
                                                 .CurrentStart = QStringLiteral("2024-012")});
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.First, QStringLiteral("2024-012"));
    EXPECT_EQ(answer.Last, QStringLiteral("2024-018"));
}

TEST_F(BatchDialogTest, DeletionByTheOtherFormsNamesTheCropAndWithoutBatchesEndsAtOnce)
{
    AddBatch(QStringLiteral("2024-012"), QStringLiteral("2024-020"));
    TOmgDelForm dialog;
    {
        ModalScript script; // a dialog shown would fail: none is expected
        // With no batches Ask ends with no dialog shown and answers not ok.
        EXPECT_FALSE(dialog.Ask({.IDK = QStringLiteral("ROS"), .NoBatches = true}).ok);
    }
    ModalScript script;
    ThenLook<TOmgDelForm>(script, [&](TOmgDelForm &d) {
        // Called from this form, the title names the crop and the fields are named as days of the
        // start.
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Radera omgångar från ROS"));
        EXPECT_EQ(d.Label1->text(), QStringLiteral("Fr.o.m startdag"));
        EXPECT_EQ(d.Label2->text(), QStringLiteral("T.o.m startdag"));
        d.PressButton(ModalResult::Cancel);
    });
    EXPECT_FALSE(dialog
                     .Ask({.Caller = DeleteCaller::MarvoKultForm,
                           .HGrupp = QStringLiteral("0"),
                           .IDK = QStringLiteral("ROS")})
                     .ok);
}

// ------------------------------------------------------------ batch order

TEST_F(BatchDialogTest, OrderListShowsEachBatchsTimeClassSymbol)
{
    struct Case {
        int from, to;
        const char *stat;
    };
    // The blank of a batch inside the plan shows as an empty cell.
    const Case cases[] = {{2, 5, "»"}, {5, 15, "<"}, {20, 30, ""}, {70, 80, ">"}, {120, 130, "0"}};
    for (const Case &c : cases)
        AddBatch(Slot(c.from), Slot(c.to));
    ModalScript script;
    ThenLook<TOmgSeqForm>(script, [&](TOmgSeqForm &d) {
        const Field &stat = d.TbOmg.FieldByName(QStringLiteral("Stat"));
        ASSERT_EQ(d.TbOmg.RecordCount(), 5);
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(d.TbOmg.RowDisplayText(row, stat), QString::fromUtf8(cases[row].stat)) << row;
        d.PressButton(ModalResult::Cancel);
    });
    TOmgSeqForm dialog;
    dialog.Ask(OrderMode::Insert, 1);
}

// The order lists the batches of every crop: a pot plant's thousands of
// plants beside a field crop's hectares, each named in its crop's unit.
TEST_F(BatchDialogTest, OrderListShowsEachQuantityInItsCropsUnit)
{
    // A crop of type 4 counts in hectares, beside ROS's thousands of plants.
    plan.AddCrop({.IDK = QStringLiteral("FAL"), .KulturTyp = 4});
    AddBatch(QStringLiteral("2024-020"), QStringLiteral("2024-030"), 1.5);
    plan.AddBatch({.IDK = QStringLiteral("FAL"),
                   .TmSStart = QStringLiteral("2024-020"),
                   .TmSSlut = QStringLiteral("2024-030"),
                   .Antal = 0.012});
    QStringList shown;
    ModalScript script;
    ThenLook<TOmgSeqForm>(script, [&](TOmgSeqForm &d) {
        const Field &antal = d.TbOmg.FieldByName(QStringLiteral("Antal"));
        for (int row = 0; row < d.TbOmg.RecordCount(); ++row)
            shown << d.TbOmg.RowDisplayText(row, antal);
        d.PressButton(ModalResult::Cancel);
    });
    TOmgSeqForm dialog;
    dialog.Ask(OrderMode::Insert, 1);
    // 1.5 thousand plants show as 1 500 st, and 0.012 of the field crop shows as 0,012 ha.
    EXPECT_EQ(shown, QStringList({QStringLiteral("1 500 st"), QStringLiteral("0,012 ha")}));
}

TEST_F(BatchDialogTest, OrderDialogHandsBackThePlaceOfEachWayOfEndingIt)
{
    for (int i = 0; i < 4; ++i)
        AddBatch(QStringLiteral("2024-020"), QStringLiteral("2024-030"));
    struct Case {
        const char *how;
        std::function<void(TOmgSeqForm &)> end;
        bool ok;
        int pos;
    };
    // Four batches stand at Rnum 1 to 4. First places at 1, Last at 5 (after the fourth), OK keeps
    // the proposal 3 and Return on the next batch gives 4. Cancel and Escape answer not ok with
    // Pos -1.
    const Case cases[] = {
        {"Först", [](TOmgSeqForm &d) { d.ButtonFirst->click(); }, true, 1},
        {"Sist", [](TOmgSeqForm &d) { d.ButtonLast->click(); }, true, 5},
        {"OK on the proposal", [](TOmgSeqForm &d) { d.Button1->click(); }, true, 3},
        {"Enter on another batch",
         [](TOmgSeqForm &d) {
             // Moves from the proposal, Rnum 3, to Rnum 4 before Return chooses it.
             d.TbOmg.Next();
             QTest::keyClick(d.DBLookupListBox1, Qt::Key_Return);
         },
         true, 4},
        {"Avbryt", [](TOmgSeqForm &d) { d.ButtonCancel->click(); }, false, -1},
        {"Escape", [](TOmgSeqForm &d) { QTest::keyClick(&d, Qt::Key_Escape); }, false, -1},
    };
    // One dialog serves every case, so each Ask must open its batch list and close it again, as
    // the last check shows.
    TOmgSeqForm dialog;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        ModalScript script;
        ThenLook<TOmgSeqForm>(script, [&](TOmgSeqForm &d) {
            EXPECT_EQ(d.TbOmg.FieldByName(QStringLiteral("Rnum")).AsInteger(), 3)
                << "stands on the proposal";
            c.end(d);
        });
        const OrderAnswer answer = dialog.Ask(OrderMode::Copy, 3);
        EXPECT_EQ(answer.ok, c.ok);
        EXPECT_EQ(answer.Pos, c.pos);
        EXPECT_FALSE(dialog.TbOmg.Active()) << "closed with the dialog";
    }
}

// A copy placed after the plan's last batch is proposed past the end of
// the order: the dialog shows the end with no batch chosen, and OK keeps
// the place after the last batch (before, it placed the copies first). A
// batch chosen then is the place.
TEST_F(BatchDialogTest, OrderDialogKeepsAProposalPastTheLastBatch)
{
    for (int i = 0; i < 4; ++i)
        AddBatch(QStringLiteral("2024-020"), QStringLiteral("2024-030"));
    const struct Case {
        const char *how;
        std::function<void(TOmgSeqForm &)> end;
        int pos;
    } cases[] = {
        {"OK", [](TOmgSeqForm &d) { d.Button1->click(); }, 5},
        {"Return in the list",
         [](TOmgSeqForm &d) { QTest::keyClick(d.DBLookupListBox1, Qt::Key_Return); }, 5},
        {"a batch chosen by the keys",
         [](TOmgSeqForm &d) {
             QTest::keyClick(d.DBLookupListBox1, Qt::Key_Up);
             d.Button1->click();
         },
         3},
        {"the last batch clicked",
         [](TOmgSeqForm &d) {
             // The click lands at the centre of the fourth row's cell in column 1.
             const QModelIndex last = d.DBLookupListBox1->model()->index(3, 1);
             QTest::mouseClick(d.DBLookupListBox1->viewport(), Qt::LeftButton, {},
                               d.DBLookupListBox1->visualRect(last).center());
             d.Button1->click();
         },
         4},
    };
    TOmgSeqForm dialog;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        ModalScript script;
        ThenLook<TOmgSeqForm>(script, [&](TOmgSeqForm &d) {
            // The window is made active so the keys and the click reach the list.
            QApplication::setActiveWindow(&d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            EXPECT_EQ(d.TbOmg.FieldByName(QStringLiteral("Rnum")).AsInteger(), 4)
                << "the end of the order in view";
            EXPECT_FALSE(d.DBLookupListBox1->selectionModel()->hasSelection()) << "no batch chosen";
            EXPECT_FALSE(d.DBLookupListBox1->verticalHeader()->isVisible())
                << "no batch pointed at";
            c.end(d);
        });
        const OrderAnswer answer = dialog.Ask(OrderMode::Copy, 5);
        EXPECT_TRUE(answer.ok);
        EXPECT_EQ(answer.Pos, c.pos);
    }
}

TEST_F(BatchDialogTest, OrderDialogWithoutBatchesPlacesFirst)
{
    TOmgSeqForm dialog;
    // With no batch in the plan, both Last and OK place the batch first.
    for (auto press : {&TOmgSeqForm::ButtonLastClick, &TOmgSeqForm::Button1Click}) {
        ModalScript script;
        ThenLook<TOmgSeqForm>(script, [&](TOmgSeqForm &d) { (d.*press)(); });
        const OrderAnswer answer = dialog.Ask(OrderMode::Insert, 1);
        EXPECT_TRUE(answer.ok);
        EXPECT_EQ(answer.Pos, 1);
    }
}

TEST_F(BatchDialogTest, OrderQuestionFollowsTheModeAndTheLanguage)
{
    TOmgSeqForm dialog;
    auto question = [&](OrderMode mode) {
        QString text;
        ModalScript script;
        ThenLook<TOmgSeqForm>(script, [&](TOmgSeqForm &d) {
            text = d.Label1->text();
            d.PressButton(ModalResult::Cancel);
        });
        dialog.Ask(mode, 1);
        return text;
    };
    // Copy and Insert ask the same question.
    EXPECT_EQ(question(OrderMode::Move), QStringLiteral("Vart ska omgången flyttas?"));
    EXPECT_EQ(question(OrderMode::Copy), QStringLiteral("Var ska den nya omgången placeras?"));
    EXPECT_EQ(question(OrderMode::Insert), QStringLiteral("Var ska den nya omgången placeras?"));
    // English texts hold from here to the end of the test.
    EnglishTexts english;
    EXPECT_EQ(question(OrderMode::Move), QStringLiteral("Where shall the batch be moved?"));
    EXPECT_EQ(question(OrderMode::Copy), QStringLiteral("Where shall the new batch be placed?"));
    // The buttons are read off the dialog as it was last shown, in English.
    EXPECT_EQ(dialog.ButtonFirst->text(), QStringLiteral("First"));
    EXPECT_EQ(dialog.ButtonLast->text(), QStringLiteral("Last"));
    EXPECT_EQ(dialog.ButtonCancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.Button1->text(), QStringLiteral("OK"));
    QStringList titles;
    // The column titles are joined with '|' into one text to compare.
    for (int i = 0; i < dialog.DBLookupListBox1->ColumnCount(); ++i)
        titles << dialog.DBLookupListBox1->Column(i).Title;
    EXPECT_EQ(titles.join(u'|'), QStringLiteral("No|Hg|Crop|s|Batch|Produkt|Batch size"));
}

} // namespace
} // namespace brumeo
