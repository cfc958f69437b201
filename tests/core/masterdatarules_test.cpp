/*
 * Tests the rules for a week plan's master data: the two rate tables edited through a dataset with
 * their rules attached, working hours set over a range of axis weeks, renaming a work step and
 * pushing its type into the work rows, and heading cells stored into the global settings. Each
 * test builds a fresh fixture plan with a time axis, while the scripted messages capture every
 * text a rule shows so the test can check it. The rate table tests run once for each rate table.
 * Rules refuse input either by throwing SilentAbort after showing a message or by throwing
 * DbError.
 */
#include "core/db/maindatamodule.h"
#include "core/planfile/planheader.h"
#include "core/rules/calcheadingrules.h"
#include "core/rules/ratetablerules.h"
#include "core/rules/workingtime.h"
#include "core/rules/worksteprules.h"
#include "core/time/timeaxis.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "tests/core/axis_fixture.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// A week plan with an axis of 60 weeks from 2011-001 (it ends in 2012).
class MasterDataTest : public ::testing::Test {
protected:
    // Builds the axis from 2011-001. Index n of TimeAxis is week n of 2011, so TimeAxis[1] is the
    // first week. Gnd.AxisFirst takes that week's W, because the rules read where the axis starts
    // from Gnd.
    MasterDataTest()
    {
        plan.AddTimeAxis(2011, 1, 60, 53, 5);
        Gnd.AxisFirst = TimeAxis[1].W;
    }
    Connection &conn() { return plan.Conn(); }
    // Returns the query's first value as an int, so it serves both COUNT and MIN queries.
    int Count(const QString &sql, const SqlParams &params = {})
    {
        return conn().queryValue(sql, params).toInt();
    }

    test::FixturePlan plan;
    test::ScriptedMessages messages;
};

// Both rate tables, through a dataset as the windows have it.
class RateTableTest : public MasterDataTest, public ::testing::WithParamInterface<RateTable> {
protected:
    // The dataset reads the rate table of the current parameter, ordered by period, with the
    // table's rules attached so Insert and Post run them as a window would.
    RateTableTest() : rates(&plan.Conn())
    {
        rates.SetSQL(QStringLiteral("select * from ") + RateTableName(GetParam()));
        rates.SetIndexFieldNames(QStringLiteral("TmSPeriod"));
        AttachRateTableRules(rates, GetParam());
    }
    // Writes a row straight through SQL, without the dataset's rules. The rate columns get 1, 2, 3
    // and so on in RateColumns order, so a copied row can be checked column by column.
    void AddRow(const QString &period)
    {
        QString sql = QStringLiteral("INSERT INTO ") + RateTableName(GetParam())
                      + QStringLiteral(" (TmSPeriod");
        QString values = QStringLiteral(") VALUES (?");
        SqlParams params{period};
        double v = 1;
        for (const QString &c : RateColumns(GetParam())) {
            sql += QStringLiteral(", ") + c;
            values += QStringLiteral(", ?");
            params.push_back(v++);
        }
        conn().execute(sql + values + QStringLiteral(")"), params);
    }
    // Trimmed because the stored period text may carry padding.
    QString Period() { return rates.FieldByName(QStringLiteral("TmSPeriod")).AsString().trimmed(); }
    int Rows()
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM ") + RateTableName(GetParam()));
    }

    Dataset rates;
};

// With no row to copy, Insert starts at the axis's first week and sets every rate to 0.
TEST_P(RateTableTest, FirstRowOfAnEmptyTableStartsAtTheAxisWithZeroRates)
{
    rates.Open();
    rates.Insert();
    EXPECT_EQ(Period(), QStringLiteral("2011-001"));
    for (const QString &c : RateColumns(GetParam()))
        EXPECT_EQ(rates.FieldByName(c).AsFloat(), 0.0) << c.toStdString();
    rates.Post();
    EXPECT_EQ(Rows(), 1);
}

// Insert copies the row the cursor is on, here 2011-020 with rates 1..n. Posting that copy is
// refused as a duplicate period, and the row stays in Insert state.
TEST_P(RateTableTest, NewRowCopiesTheCurrentRowAndNeedsAFreePeriodOfTheAxis)
{
    AddRow(QStringLiteral("2011-020"));
    rates.Open();
    rates.Insert();
    EXPECT_EQ(Period(), QStringLiteral("2011-020"));
    double v = 1;
    for (const QString &c : RateColumns(GetParam())) // the hidden rates too
        EXPECT_EQ(rates.FieldByName(c).AsFloat(), v++) << c.toStdString();

    // Unchanged: a second row of 2011-020, kept open for correction.
    EXPECT_THROW(rates.Post(), SilentAbort);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Prisrad för denna vecka finns redan!"));
    EXPECT_EQ(rates.State(), DatasetState::Insert);

    // Moving the open row to a free week lets the same insert post.
    rates.FieldByName(QStringLiteral("TmSPeriod")).SetValue(QStringLiteral("2011-030"));
    rates.Post();
    EXPECT_EQ(Rows(), 2);

    // An edited row keeps its own period.
    rates.Edit();
    // The edited row is saved even though its period is unchanged, so the duplicate check does not
    // count the row against itself.
    rates.FieldByName(RateColumns(GetParam()).front()).SetValue(9.5);
    rates.Post();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ") + RateTableName(GetParam())
                    + QStringLiteral(" WHERE TmSPeriod = '2011-030' AND ")
                    + RateColumns(GetParam()).front() + QStringLiteral(" = 9.5")),
              1);
}

TEST_P(RateTableTest, PeriodOffTheAxisIsRefusedAndTheRowKeptForCorrection)
{
    // Both tables alike: week 54 of 2011 and a year past the axis are
    // refused when posted; the row keeps its typed rates until its period is
    // corrected.
    const QString rate = RateColumns(GetParam()).front();
    // Reopening before each case makes Insert start from a fresh table, and clearing the messages
    // lets the count prove that one post shows exactly one message.
    for (const char *typed : {"2011-054", "2099-001"}) {
        rates.Close();
        rates.Open();
        messages.Clear();
        rates.Insert();
        rates.FieldByName(rate).SetValue(4.5);
        rates.FieldByName(QStringLiteral("TmSPeriod")).SetValue(QString::fromLatin1(typed));
        EXPECT_THROW(rates.Post(), SilentAbort) << typed;
        ASSERT_EQ(messages.Count(), 1) << typed;
        EXPECT_EQ(messages.Last().text,
                  QString::fromLatin1(typed) + QStringLiteral("finns ej på tidsaxeln"));
        EXPECT_EQ(rates.State(), DatasetState::Insert) << typed;
        EXPECT_EQ(rates.FieldByName(rate).AsFloat(), 4.5) << typed;
        EXPECT_EQ(Rows(), 0) << typed;
        // Drops the refused row so the next case starts from Browse.
        rates.Cancel();
    }
    rates.Insert();
    rates.FieldByName(rate).SetValue(4.5);
    rates.FieldByName(QStringLiteral("TmSPeriod")).SetValue(QStringLiteral("2011-054"));
    EXPECT_THROW(rates.Post(), SilentAbort);
    // Correcting the period of the still-open row lets it post with the 4.5 typed earlier.
    rates.FieldByName(QStringLiteral("TmSPeriod")).SetValue(QStringLiteral("2011-052"));
    rates.Post();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ") + RateTableName(GetParam())
                    + QStringLiteral(" WHERE TmSPeriod = '2011-052' AND ") + rate
                    + QStringLiteral(" = 4.5")),
              1);
    // Removes the posted row so the table is empty again for the last check.
    rates.Delete();
    // A text with a quote, no period at all, is refused when it is set.
    rates.Insert();
    // A text that is no period fails as soon as it is set, with DbError instead of SilentAbort at
    // Post.
    EXPECT_THROW(
        rates.FieldByName(QStringLiteral("TmSPeriod")).SetValue(QStringLiteral("20'1-001")),
        DbError);
    rates.Cancel();
    EXPECT_EQ(Rows(), 0);
}

TEST_P(RateTableTest, EmptyRatesAreStoredAsZero)
{
    rates.Open();
    rates.Insert();
    // An empty rate is posted as null and stored as 0.
    rates.FieldByName(RateColumns(GetParam()).back()).SetValue(QVariant());
    rates.Post();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ") + RateTableName(GetParam())
                    + QStringLiteral(" WHERE ") + RateColumns(GetParam()).back()
                    + QStringLiteral(" = 0")),
              1);
}

INSTANTIATE_TEST_SUITE_P(BothTables, RateTableTest,
                         ::testing::Values(RateTable::LabourEnergy, RateTable::Supplies));

// SetWorkingTime writes the hours into one column of every axis week from the first period to the
// last, both included. 2011-010 to 2011-020 is 11 weeks. Own writes EgetArbete and Employees
// writes FastArbete.
TEST_F(MasterDataTest, WorkingTimeIsSetOverARangeOfAxisPeriods)
{
    const QString eget = QStringLiteral("SELECT COUNT(*) FROM TidAxel WHERE EgetArbete = ?");
    ASSERT_TRUE(SetWorkingTime(conn(), WorkingTimeColumn::Own, QStringLiteral("2011-010"),
                               QStringLiteral("2011-020"), QStringLiteral("37")));
    EXPECT_EQ(Count(eget, {37}), 11);
    EXPECT_EQ(Count(QStringLiteral("SELECT MIN(W) FROM TidAxel WHERE EgetArbete = 37")),
              TimeAxis[10].W);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TidAxel WHERE FastArbete = 37")), 0);

    // Empty hours store 0. Setting the one week 2011-015 leaves 10 of the 11 weeks at 37.
    ASSERT_TRUE(SetWorkingTime(conn(), WorkingTimeColumn::Own, QStringLiteral("2011-015"),
                               QStringLiteral("2011-015"), QString()));
    EXPECT_EQ(Count(eget, {37}), 10);
    EXPECT_EQ(Count(eget, {0}), 1);

    // Hours are a typed number: either decimal sign in Swedish.
    {
        // Swedish number format holds only inside this block, so "37,5" reads as 37.5 for weeks
        // 2011-015 and 2011-016.
        test::SwedishFormatGuard swedish;
        ASSERT_TRUE(SetWorkingTime(conn(), WorkingTimeColumn::Own, QStringLiteral("2011-015"),
                                   QStringLiteral("2011-016"), QStringLiteral("37,5")));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TidAxel WHERE EgetArbete = 37.5")), 2);
    }

    // Refused, nothing written: a period off the axis, hours that are no
    // number of 0..999.
    const struct {
        const char *from, *to, *hours;
    } refused[] = {{"2011-010", "2099-001", "35"},
                   {"2011-54", "2011-020", "35"},
                   {"2011-010", "2011-020", "3'5"},
                   {"2011-010", "2011-020", "1000"},
                   {"2011-010", "2011-020", "-1"}};
    // Each refused call returns false and writes nothing. Aiming at FastArbete lets the last check
    // show that no week of the plan's 80 hours changed.
    for (const auto &r : refused) {
        EXPECT_FALSE(SetWorkingTime(conn(), WorkingTimeColumn::Employees,
                                    QString::fromLatin1(r.from), QString::fromLatin1(r.to),
                                    QString::fromLatin1(r.hours)))
            << r.from << " " << r.to << " " << r.hours;
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TidAxel WHERE FastArbete <> 80")),
              0); // as the plan had it
}

// Work rows of two crops naming a step with a quote in it, and rows naming
// steps that differ from it in a character (the plan's texts compare without
// regard to case, as its keys do).
class WorkStepTest : public MasterDataTest {
protected:
    // Adds step kStep of type 4, then two crops with three work rows each, numbered 1 to 6. One
    // row per crop names kStep, and the others name steps one character away from it. This makes
    // exactly 2 rows name each step.
    WorkStepTest()
    {
        conn().execute(QStringLiteral("INSERT INTO ArbMom (Moment, MomTyp) VALUES (?, 4)"),
                       {kStep});
        int nr = 1;
        for (const char *crop : {"ROS", "TUL"}) {
            plan.AddCrop({QStringLiteral("0"), QString::fromLatin1(crop)});
            for (const QString &mom :
                 {kStep, QStringLiteral("Toppning"), QStringLiteral("O'Toppningar")})
                plan.AddWorkRow({QStringLiteral("0"), QString::fromLatin1(crop), nr++, mom});
        }
        steps().Open();
    }
    Dataset &steps() { return plan.Mast().TbArbMom; }
    int RowsNaming(const QString &step)
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM ArbRad WHERE Mom = ?"), {step});
    }

    const QString kStep = QStringLiteral("O'Toppning");
};

// Cancel leaves the work rows naming kStep. Post renames only the rows that name the step exactly,
// so "O'Toppningar" keeps its 2 rows. A transaction depth of 0 shows that the post closed its
// transaction.
TEST_F(WorkStepTest, RenamedStepIsRenamedInTheWorkRowsByThePost)
{
    const QString renamed = QStringLiteral("Topp'ning 2");
    steps().Edit();
    steps().FieldByName(QStringLiteral("Moment")).SetValue(renamed);
    steps().Cancel();
    EXPECT_EQ(RowsNaming(kStep), 2);

    steps().Edit();
    steps().FieldByName(QStringLiteral("Moment")).SetValue(renamed);
    steps().Post();
    EXPECT_EQ(RowsNaming(renamed), 2);
    EXPECT_EQ(RowsNaming(kStep), 0);
    EXPECT_EQ(RowsNaming(QStringLiteral("O'Toppningar")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ArbMom WHERE Moment = ?"), {renamed}), 1);
    EXPECT_EQ(conn().transactionDepth(), 0);
}

TEST_F(WorkStepTest, StepTypeGoesToTheWorkRowsOfExactlyThatStep)
{
    // PushStepType returns the number of work rows it changed, here the 2 rows naming kStep.
    EXPECT_EQ(PushStepType(conn(), kStep, 4), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ArbRad WHERE MomTyp = 4")), 2);
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM ArbRad WHERE MomTyp = 4 AND Mom = ?"), {kStep}),
        2);
}

// The guard keeps this test's changes to Gnd in its own scope. Names are cut to 28 characters and
// Del1 to 10. Konto of cell 24 is always "inget". ISumma and Alltid are true only for an
// upper-case "J", and Rad is not stored.
TEST_F(MasterDataTest, HeadingsAreCutStoredAndShownAsTheWindowHasThem)
{
    test::GndGuard guard;
    HeadingTable cells = ReadHeadings(Gnd);
    cells[1].Namn = QString(40, QLatin1Char('N'));
    cells[1].Del1 = QStringLiteral("Del ett som är lång");
    cells[24].Konto = QStringLiteral("3010");
    cells[5].ISumma = QStringLiteral("j");
    cells[5].Alltid = QStringLiteral("J");
    cells[5].Rad = QStringLiteral("ändrad");
    // Taken before the store, to show that the edited Rad text is not written.
    const QString row5 = Gnd.KalkRubRad[5].shown();
    StoreHeadings(Gnd, cells);
    EXPECT_EQ(Gnd.KalkRubNamn[1].str(), QString(28, QLatin1Char('N')));
    EXPECT_EQ(Gnd.KalkRubDel1[1].str(), QStringLiteral("Del ett so"));
    EXPECT_EQ(Gnd.KalkRubKonto[24].str(), QStringLiteral("inget"));
    EXPECT_FALSE(Gnd.KalkRubISumma[5]);
    EXPECT_TRUE(Gnd.KalkRubAlltid[5]);
    EXPECT_EQ(Gnd.KalkRubRad[5].shown(), row5);

    // Even a value written straight into Gnd reads back as "inget" for cell 24, and ReadHeadings
    // shows the flags as "J" or "N".
    Gnd.KalkRubKonto[24] = QStringLiteral("9999");
    const HeadingTable shown = ReadHeadings(Gnd);
    EXPECT_EQ(shown[24].Konto, QStringLiteral("inget"));
    EXPECT_EQ(shown[5].ISumma, QStringLiteral("N"));
    EXPECT_EQ(shown[5].Alltid, QStringLiteral("J"));
}

} // namespace
} // namespace brumeo
