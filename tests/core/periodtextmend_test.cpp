#include "core/db/periodtextmend.h"

#include "core/db/batchtimeguard.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "tests/core/keyedrowsplan.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// The keyed rows (a price of product P in period 2011-005, a batch of ROS
// from 2011-002 to 2011-010) and a rate from 2011-001.
void AddDatedRows(test::FixturePlan &Plan)
{
    test::AddKeyedRows(Plan);
    Plan.Conn().execute(QStringLiteral("INSERT INTO EAPris (TmSPeriod) VALUES ('2011-001')"));
}

QStringList Periods(Connection &Conn)
{
    return {Conn.queryValue(QStringLiteral("SELECT TmSPeriod FROM Pris")).toString(),
            Conn.queryValue(QStringLiteral("SELECT TmSPeriod FROM EAPris")).toString(),
            Conn.queryValue(QStringLiteral("SELECT TmSStart FROM Omg")).toString(),
            Conn.queryValue(QStringLiteral("SELECT TmSSlut FROM Omg")).toString()};
}

// Period texts of price, rate and batch rows that earlier versions stored
// as typed get the form of the period those versions read, in one change;
// mended, nothing is left to mend. A plan of the one form is not written.
TEST(PeriodTextMendTest, OldPeriodTextsGetTheirPeriodsForm)
{
    test::FixturePlan plan;
    AddDatedRows(plan);
    EXPECT_TRUE(MendOldPeriodTexts(plan.Conn()).empty());
    // As an earlier version stored them, mended as the plan opens: before
    // the batches are held to the rule of their time points.
    const BatchesAsTheyStand earlier;
    plan.Conn().executeScript(QStringLiteral(
        "UPDATE Pris SET TmSPeriod = '2011-  5'; UPDATE EAPris SET TmSPeriod = '2011-+01';"
        "UPDATE Omg SET TmSStart = ' 2011-  2 ', TmSSlut = '2011x010'"));
    const std::vector<MendedPeriodText> mended = MendOldPeriodTexts(plan.Conn());
    ASSERT_EQ(mended.size(), 4u);
    EXPECT_EQ(Periods(plan.Conn()),
              (QStringList{"2011-005", "2011-001", "2011-002", "2011-010"}));
    EXPECT_EQ(mended[0].Table, QStringLiteral("EAPris"));
    EXPECT_EQ(mended[0].Stored, QStringLiteral("2011-+01"));
    EXPECT_EQ(mended[0].Period, QStringLiteral("2011-001"));
    EXPECT_EQ(MendedPeriodTextsText(mended),
              QStringLiteral("Planen hade periodtexter i en form som tidigare versioner av "
                             "programmet sparade och läste som perioder. De har nu periodernas "
                             "form, så att de läses som förut:\n"
                             "'2011-+01' i kolumnen TmSPeriod i tabellen EAPris är nu 2011-001\n"
                             "'2011-  5' i kolumnen TmSPeriod i tabellen Pris är nu 2011-005\n"
                             "' 2011-  2 ' i kolumnen TmSStart i tabellen Omg är nu 2011-002\n"
                             "'2011x010' i kolumnen TmSSlut i tabellen Omg är nu 2011-010"));
    EXPECT_TRUE(MendOldPeriodTexts(plan.Conn()).empty());
}

// Two prices of one product whose texts name one period cannot both be
// mended: the plan is refused naming the text, its column, table and
// period, and nothing is written.
TEST(PeriodTextMendTest, ATextThatBecomesAnotherRowsKeyIsRefused)
{
    test::FixturePlan plan;
    AddDatedRows(plan);
    plan.Conn().executeScript(QStringLiteral(
        "UPDATE EAPris SET TmSPeriod = '2011-  1';"
        "INSERT INTO Pris (ProduktKod, TmSPeriod) VALUES ('P', '2011-  5')"));
    try {
        MendOldPeriodTexts(plan.Conn());
        FAIL() << "mended";
    } catch (const DbError &error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Periodtexten '2011-  5' i kolumnen TmSPeriod i tabellen Pris är "
                                 "perioden 2011-005, men en annan rad med samma nyckel har redan "
                                 "den perioden"));
    }
    EXPECT_EQ(plan.Conn().queryValue(QStringLiteral("SELECT TmSPeriod FROM EAPris")).toString(),
              QStringLiteral("2011-  1"));
}

} // namespace
} // namespace brumeo
