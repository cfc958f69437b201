/*
 * Tests the diary book, which keeps one Dagbok entry per period and two logs whose rows are
 * numbered by RadNr within a period. The fixture builds a plan with a time axis and entries for
 * 2011-010 and 2011-011. Its helpers write log rows straight into the tables and read them back
 * with SQL, so each check sees what was stored, not what a dataset holds. The tests drive the
 * book's datasets through insert, post, cancel, delete and append, and move between periods.
 * ScriptedMessages supplies the answers to the book's questions and counts how many were asked.
 */
#include "core/rules/diarybook.h"

#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "platform/db/silentabort.h"
#include "tests/support/dbrows.h"
#include "tests/support/fixedclock.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// Each test loops over both logs, so the numbering and keeping rules are checked against both
// tables.
constexpr DiaryLog kLogs[] = {DiaryLog::PlantProtection, DiaryLog::FertiliserWater};

// A week plan with entries for weeks 10 and 11 of 2011.
class DiaryBookTest : public ::testing::Test {
protected:
    DiaryBookTest()
    {
        plan.AddTimeAxis(2011, 1, 60);
        for (const char *period : {"2011-010", "2011-011"})
            plan.Insert(QStringLiteral("Dagbok"), {{"TPkt", QString::fromLatin1(period)}});
    }

    // The column each test types into: what the row is about.
    static QString TextField(DiaryLog log)
    {
        return log == DiaryLog::PlantProtection ? QStringLiteral("Motiv") : QStringLiteral("Hus");
    }
    // Rows numbered 1.. with these texts, a day each.
    void AddRows(DiaryLog log, const QString &period, const QStringList &texts)
    {
        // Every row gets the same fixed day, so none of them can trigger the question asked about
        // rows without a day.
        for (int i = 0; i < texts.size(); ++i)
            plan.Insert(
                QString::fromLatin1(LogTable(log)),
                std::vector<std::pair<QString, QVariant>>{{"TPkt", period},
                                                          {"RadNr", i + 1},
                                                          {"Datum", QStringLiteral("110315")},
                                                          {TextField(log), texts[i]}});
    }
    // "RadNr:text" of the log's rows of the period, in number order.
    QStringList Rows(DiaryLog log, const QString &period)
    {
        // COALESCE is needed because SQL || with a NULL yields NULL, which would hide a row whose
        // text column was never typed.
        return test::ColumnTexts(plan.Conn(),
                                 QStringLiteral("SELECT RadNr || ':' || COALESCE(%1, '') FROM %2"
                                                " WHERE TPkt = ? ORDER BY RadNr")
                                     .arg(TextField(log), QString::fromLatin1(LogTable(log))),
                                 {period});
    }
    QString Current(DiaryLog log)
    {
        // Read from the dataset's cursor, not the table, so it shows which row the book stays on
        // after a post or delete.
        Dataset &ds = book.Log(log);
        return QStringLiteral("%1:%2")
            .arg(ds.FieldByName(QStringLiteral("RadNr")).AsInteger())
            .arg(ds.FieldByName(TextField(log)).AsString());
    }
    void Type(DiaryLog log, const char *field, const QString &text)
    {
        book.Log(log).FieldByName(QString::fromLatin1(field)).SetAsString(text);
    }
    void OpenOn(const QString &period)
    {
        book.Open();
        // A fatal assertion here only returns from this helper; the calling test goes on after it.
        ASSERT_TRUE(book.GoToPeriod(period));
    }

    test::FixturePlan plan;
    test::ScriptedMessages messages;
    // Declared after plan, so plan's connection exists before the book is built from it.
    DiaryBook book{plan.Conn()};
};

TEST_F(DiaryBookTest, ARowInsertedOnARowTakesItsNumberAndTheRestMoveUpWhenItIsPosted)
{
    for (DiaryLog log : kLogs) {
        SCOPED_TRACE(LogTable(log));
        AddRows(log, "2011-010", {"a", "b", "c"});
        AddRows(log, "2011-011", {"x", "y"});
        OpenOn("2011-010");
        ASSERT_TRUE(book.LocateRow(log, 2));
        book.Log(log).Insert();
        Type(log, TextField(log).toLatin1(), "ny");
        book.Log(log).Post();
        // The row inserted at 2 takes number 2 and b and c move up to 3 and 4; the other period's
        // rows keep their numbers.
        EXPECT_EQ(Rows(log, "2011-010"), (QStringList{"1:a", "2:ny", "3:b", "4:c"}));
        EXPECT_EQ(Current(log), "2:ny");
        EXPECT_EQ(Rows(log, "2011-011"), (QStringList{"1:x", "2:y"}));

        // A row inserted in place holds the plan's changes (leaving the
        // diary for another window settles it); an appended one does not.
        ASSERT_TRUE(book.LocateRow(log, 4));
        book.Log(log).Insert();
        Type(log, TextField(log).toLatin1(), "före c");
        // An in-place insert leaves the dataset listed as holding the plan's changes;
        // CheckBrowseMode settles it, putting the row at 4 and moving c to 5.
        EXPECT_EQ(Dataset::Holding(), std::vector<Dataset *>{&book.Log(log)});
        book.Log(log).CheckBrowseMode();
        EXPECT_EQ(Rows(log, "2011-010"), (QStringList{"1:a", "2:ny", "3:b", "4:före c", "5:c"}));
        // Append on the same dataset ends the hold without adding a row, so the following Cancel
        // leaves the table as it is.
        book.Log(log).Append();
        EXPECT_TRUE(Dataset::Holding().empty());
        book.Log(log).Cancel();

        // Cancelling a row inserted in place undoes the move of the others.
        ASSERT_TRUE(book.LocateRow(log, 1));
        book.Log(log).Insert();
        book.Log(log).Cancel();
        EXPECT_EQ(Rows(log, "2011-010"), (QStringList{"1:a", "2:ny", "3:b", "4:före c", "5:c"}));
        book.Close();
    }
}

TEST_F(DiaryBookTest, DeletingARowClosesTheGapAndStaysOnTheRowThatTookItsNumber)
{
    // Deleting 2 of a..d moves c and d down to 2 and 3 and stays on 2:c; deleting the last row
    // leaves nothing to take number 4, so the cursor lands on 3:c.
    const struct {
        int deleted;
        QStringList rows;
        QString current;
    } cases[] = {
        {2, {"1:a", "2:c", "3:d"}, "2:c"},
        {4, {"1:a", "2:b", "3:c"}, "3:c"},
        {1, {"1:b", "2:c", "3:d"}, "1:b"},
    };
    for (DiaryLog log : kLogs)
        for (const auto &c : cases) {
            SCOPED_TRACE(
                QStringLiteral("%1 row %2").arg(LogTable(log)).arg(c.deleted).toStdString());
            // The log table is emptied before each case so rows from the previous case do not pile
            // up.
            plan.Conn().execute(QStringLiteral("DELETE FROM %1").arg(LogTable(log)));
            AddRows(log, "2011-010", {"a", "b", "c", "d"});
            AddRows(log, "2011-011", {"x", "y"});
            OpenOn("2011-010");
            ASSERT_TRUE(book.LocateRow(log, c.deleted));
            book.Log(log).Delete();
            EXPECT_EQ(Rows(log, "2011-010"), c.rows);
            EXPECT_EQ(Current(log), c.current);
            EXPECT_EQ(Rows(log, "2011-011"), (QStringList{"1:x", "2:y"}));
            book.Close();
        }
}

TEST_F(DiaryBookTest, AnAppendedRowIsKeptOnlyWithADay)
{
    // A day posts without a question; a row with neither day nor text is dropped silently; a row
    // with text but no day asks, and No drops it while Yes or Cancel leave it open and unposted.
    const struct {
        const char *day;
        const char *text;
        ModalResult answer; // to "keep the row?"; None: not asked
        QStringList rows;
        bool stillOpen;
    } cases[] = {
        {"110316", "ny", ModalResult::None, {"1:a", "2:ny"}, false},
        {"", "", ModalResult::None, {"1:a"}, false},
        {"-", "ny", ModalResult::No, {"1:a"}, false},
        {"", "ny", ModalResult::Yes, {"1:a"}, true},
        {"", "ny", ModalResult::Cancel, {"1:a"}, true},
    };
    for (DiaryLog log : kLogs)
        for (const auto &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 day '%2' text '%3'")
                             .arg(LogTable(log), c.day, c.text)
                             .toStdString());
            plan.Conn().execute(QStringLiteral("DELETE FROM %1").arg(LogTable(log)));
            AddRows(log, "2011-010", {"a"});
            OpenOn("2011-010");
            messages.Clear();
            if (c.answer != ModalResult::None)
                messages.Answer(c.answer);
            book.Log(log).Append();
            Type(log, "Datum", QString::fromLatin1(c.day));
            Type(log, TextField(log).toLatin1(), QString::fromLatin1(c.text));
            // A kept row can end Post with SilentAbort; catching it lets the checks below run.
            try {
                book.Log(log).Post();
            } catch (const SilentAbort &) {}
            EXPECT_EQ(messages.Count(), c.answer == ModalResult::None ? 0 : 1);
            EXPECT_EQ(Rows(log, "2011-010"), c.rows);
            EXPECT_EQ(book.Log(log).State() == DatasetState::Insert, c.stillOpen);
            book.Close();
        }
}

TEST_F(DiaryBookTest, AnEntryIsWrittenTheUserMovesBetweenPeriodsAndNothingTypedIsLost)
{
    AddRows(DiaryLog::PlantProtection, "2011-010", {"a", "b"});
    OpenOn("2011-010");
    // Text of the entry and a log row inserted in place, neither posted.
    book.TbDagbok.Edit();
    book.TbDagbok.FieldByName(QStringLiteral("Odling"))
        .SetAsString(QStringLiteral("Tomater sådda"));
    ASSERT_TRUE(book.LocateRow(DiaryLog::PlantProtection, 1));
    book.TbSprutbok.Insert();
    Type(DiaryLog::PlantProtection, "Motiv", "bladlöss");

    // A period without an entry gets one; the entry left keeps its text and
    // its period.
    ASSERT_TRUE(book.GoToPeriod("2011-020"));
    EXPECT_EQ(book.Period(), "2011-020");
    EXPECT_EQ(
        test::ColumnTexts(plan.Conn(),
                          QStringLiteral("SELECT TPkt || ':' || COALESCE(Odling, '') FROM Dagbok"
                                         " ORDER BY TPkt")),
        (QStringList{"2011-010:Tomater sådda", "2011-011:", "2011-020:"}));
    EXPECT_EQ(Rows(DiaryLog::PlantProtection, "2011-010"),
              (QStringList{"1:bladlöss", "2:a", "3:b"}));
    EXPECT_TRUE(book.TbSprutbok.IsEmpty());

    // Back again: the entry shows what was written.
    book.Close();
    OpenOn("2011-010");
    EXPECT_EQ(book.TbDagbok.FieldByName(QStringLiteral("Odling")).AsString(), "Tomater sådda");
    EXPECT_EQ(book.TbSprutbok.RecordCount(), 3);
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(DiaryBookTest, ARowWithoutADayThatTheUserKeepsHoldsThePeriod)
{
    OpenOn("2011-010");
    book.TbVattenbok.Append();
    Type(DiaryLog::FertiliserWater, "Hus", "Hus 3");

    // Keeping the row without a day refuses the move, so the period, the insert state and the
    // typed text all stay.
    messages.Answer(ModalResult::Yes); // keep it
    EXPECT_FALSE(book.GoToPeriod("2011-011"));
    EXPECT_EQ(book.Period(), "2011-010");
    EXPECT_EQ(book.TbVattenbok.State(), DatasetState::Insert);
    EXPECT_EQ(book.TbVattenbok.FieldByName(QStringLiteral("Hus")).AsString(), "Hus 3");

    // Given a day it goes with the change of period.
    Type(DiaryLog::FertiliserWater, "Datum", "110317");
    EXPECT_TRUE(book.GoToPeriod("2011-011"));
    EXPECT_EQ(Rows(DiaryLog::FertiliserWater, "2011-010"), QStringList{"1:Hus 3"});
    EXPECT_EQ(messages.Count(), 1);
}

TEST_F(DiaryBookTest, TodaysPeriodIsFoundOrCreated)
{
    test::FixedClockGuard clock(QDate(2011, 3, 16)); // week 11
    book.Open();
    book.ShowToday();
    EXPECT_EQ(book.Period(), "2011-011");

    clock.set(QDateTime(QDate(2011, 4, 1), QTime(9, 0))); // week 13, no entry
    book.ShowToday();
    // ShowToday does not create the missing entry; GoToCurrentPeriod does, adding 2011-013 between
    // the existing entries and nothing else.
    EXPECT_EQ(book.Period(), "2011-011") << "the last entry when today has none";
    ASSERT_TRUE(book.GoToCurrentPeriod());
    EXPECT_EQ(book.Period(), "2011-013");
    EXPECT_EQ(
        test::ColumnTexts(plan.Conn(), QStringLiteral("SELECT TPkt FROM Dagbok ORDER BY TPkt")),
        (QStringList{"2011-010", "2011-011", "2011-013"}));

    // A second entry for today is not made.
    book.TbDagbok.First();
    // The entry for today already exists, so inserting another aborts silently and the count stays
    // at three.
    EXPECT_THROW(book.TbDagbok.Insert(), SilentAbort);
    EXPECT_EQ(book.TbDagbok.RecordCount(), 3);

    // A day outside the plan goes to the plan's first period instead of a
    // period the plan has not got.
    Gnd.PlanStart = TimeAxis[10].W;
    Gnd.PlanLength = 20;
    clock.set(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    ASSERT_TRUE(book.GoToCurrentPeriod());
    EXPECT_EQ(book.Period(), "2011-010");
    EXPECT_EQ(book.TbDagbok.RecordCount(), 3);
}

TEST(DiaryTexts, CaptionsAndDays)
{
    // 2011-075 read as a day of 2011 is 16 March, a Wednesday in week 11; 2012-001 is 1 January
    // 2012, a Sunday in week 52; with 53 periods a year or an empty period only the plain caption
    // is given.
    const struct {
        const char *period;
        int perYear;
        const char *caption;
    } cases[] = {
        {"2011-075", 366, "Dagbok onsdag vecka 11"},
        {"2012-001", 366, "Dagbok söndag vecka 52"},
        {"2011-011", 53, "Dagbok"},
        {"", 366, "Dagbok"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DiaryCaption(QString::fromUtf8(c.period), c.perYear),
                  QString::fromUtf8(c.caption));
    // Two digits each for year, month and day, so 2009 gives 09.
    EXPECT_EQ(LogDayText(QDate(2011, 3, 15)), "110315");
    EXPECT_EQ(LogDayText(QDate(2009, 12, 1)), "091201");
}

} // namespace
} // namespace brumeo
