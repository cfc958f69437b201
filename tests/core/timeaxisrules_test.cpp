/*
 * Tests the rules attached to a plan's time-axis table. PreviousAxisPeriod's year steps are tested
 * first. Then, on a fixture plan of 13 weekly rows, come how an appended or inserted row is
 * filled, where rows may be added or deleted, the 1500-row limit and how an emptied working time
 * is stored. The fixture sets the axis count in Gnd, fills ClimateTable, attaches the rules,
 * resets their state and records each TimeAxisRowsChanged count before opening the table.
 */
#include "core/rules/timeaxisrules.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/planheader.h"
#include "core/time/climatefiles.h"
#include "core/time/periods.h"
#include "platform/db/silentabort.h"
#include "tests/core/axis_fixture.h"
#include "tests/core/climate_fixture.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::Code;

TEST(PreviousAxisPeriod, YearBoundariesByKindOfPlan)
{
    struct Case {
        int perYear;
        int code;
        int expected;
    };
    // Week plans step back to week 53 where the previous year has one (2020, 2015, 2026, 2032,
    // 2037) and to 52 otherwise. Day plans step back to 365 or 366 by leap year and month plans to
    // 12; 124 periods per year gives 0.
    const Case cases[] = {
        {53, Code(2011, 1), Code(2010, 52)},
        {53, Code(2021, 1), Code(2020, 53)},
        {53, Code(2016, 1), Code(2015, 53)},
        {53, Code(2020, 1), Code(2019, 52)},
        {53, Code(2027, 1), Code(2026, 53)},
        {53, Code(2033, 1), Code(2032, 53)},
        {53, Code(2038, 1), Code(2037, 53)},
        {53, Code(2028, 1), Code(2027, 52)},
        {53, Code(2011, 30), Code(2011, 29)},
        {366, Code(2024, 1), Code(2023, 365)},
        {366, Code(2025, 1), Code(2024, 366)},
        {12, Code(2011, 1), Code(2010, 12)},
        {124, Code(2011, 1), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(PeriodCodeToText(c.code).toStdString());
        EXPECT_EQ(PreviousAxisPeriod(c.code, c.perYear), c.expected);
    }
}

// A weekly axis of 13 periods; climate rows whose values tell the week.
class TimeAxisRulesTest : public ::testing::Test {
protected:
    TimeAxisRulesTest()
    {
        // Weeks 2020-040 through 2020-052, with Gnd's axis count set to match.
        plan.AddTimeAxis(2020, 40, 13);
        Gnd.GN[kGNTimeAxis].N = 13;
        // Each climate row holds values derived from its week w, so a new row shows which week it
        // was filled from: YtterTemp is w + 0.5 and SolkWh is w / 10.
        for (int w = 1; w <= 53; ++w)
            ClimateTable[w] = {
                static_cast<std::int16_t>(w), w + 0.5f, w + 5.0f, w - 5.0f, w / 10.0f, 7};
        AttachTimeAxisRules(plan.Mast());
        // Clears rule state such as NewAxisMode that another test may have set.
        TimeAxisRules = TimeAxisRuleState{};
        QObject::connect(&plan.Mast(), &TMastData::TimeAxisRowsChanged,
                         [this](int n) { rows = n; });
        tid().Open();
    }

    Dataset &tid() { return plan.Mast().TbTid; }
    QString Text(const char *field)
    {
        return tid().FieldByName(QString::fromLatin1(field)).AsString();
    }
    double Number(const char *field)
    {
        return tid().FieldByName(QString::fromLatin1(field)).AsFloat();
    }

    test::ClimateStateGuard climate;
    test::FixturePlan plan;
    test::ScriptedMessages messages;
    // Stays -1 until TimeAxisRowsChanged reports a count.
    int rows = -1; // announced row count
};

TEST_F(TimeAxisRulesTest, AppendingCrossesThe53WeekYear)
{
    tid().Last();
    // 2020 has 53 ISO weeks, so 2020-053 follows 2020-052. The new row gets 7 days, the week-53
    // climate values and zero costs.
    tid().Append();
    EXPECT_EQ(Text("TmSW"), QStringLiteral("2020-053"));
    EXPECT_EQ(Text("TmSM"), QStringLiteral("2020-012"));
    EXPECT_EQ(Number("PerLgd"), 7);
    EXPECT_FLOAT_EQ(Number("YtterTemp"), 53.5f);
    EXPECT_FLOAT_EQ(Number("SolkWh"), 5.3f);
    for (const char *zero : {"EgetArbete", "FastArbete", "Arbete", "ArbKost", "Bransle",
                             "TomBransle", "TomCO2", "SlaskYta"})
        EXPECT_EQ(Number(zero), 0) << zero;
    tid().Post();
    EXPECT_EQ(rows, 14);
    // The next append crosses into 2021-001 and takes its climate from week 1.
    tid().Append();
    EXPECT_EQ(Text("TmSW"), QStringLiteral("2021-001"));
    EXPECT_EQ(tid().FieldByName(QStringLiteral("W")).AsInteger(), Code(2021, 1));
    EXPECT_FLOAT_EQ(Number("YtterTemp"), 1.5f);
    tid().Post();
    EXPECT_EQ(Gnd.GN[kGNTimeAxis].N, 15);
}

TEST_F(TimeAxisRulesTest, PrependingBeforeTheFirstPeriod)
{
    // Plain SQL leaves one row, renamed 2021-001, without touching Gnd's count of 13.
    plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel WHERE W > ?"), {Code(2020, 40)});
    plan.Conn().execute(QStringLiteral("UPDATE TidAxel SET W = ?, TmSW = '2021-001'"),
                        {Code(2021, 1)});
    tid().Requery();
    tid().First();
    // Inserting before the first row goes back one week each time: 2020-053, then 2020-052.
    tid().Insert();
    EXPECT_EQ(Text("TmSW"), QStringLiteral("2020-053"));
    tid().Post();
    tid().Requery();
    tid().First();
    tid().Insert();
    EXPECT_EQ(Text("TmSW"), QStringLiteral("2020-052"));
    tid().Post();
    tid().Requery();
    EXPECT_EQ(tid().RecordCount(), 3);
    // The two inserts raise the count of 13 that the SQL delete left unchanged.
    EXPECT_EQ(Gnd.GN[kGNTimeAxis].N, 15);
}

TEST_F(TimeAxisRulesTest, InsertsOnlyAtTheEndsAndUpTo1500)
{
    tid().First();
    tid().Next();
    tid().Next();
    // An insert inside the axis aborts silently, shows no message and leaves the table browsing at
    // row 3.
    EXPECT_THROW(tid().Insert(), SilentAbort);
    EXPECT_EQ(tid().State(), DatasetState::Browse);
    EXPECT_EQ(tid().RecNo(), 3);
    EXPECT_EQ(messages.Count(), 0);

    Gnd.GN[kGNTimeAxis].N = 1500;
    // At 1500 rows an append aborts after showing the limit message.
    EXPECT_THROW(tid().Append(), SilentAbort);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Max antal tidsperioder är begränsat till 1500"));
    EXPECT_EQ(tid().RecordCount(), 13);

    // A new plan builds its axis without the limits.
    Gnd.GN[kGNTimeAxis].N = 1500;
    // In new-axis mode the appended row follows AxisRowCode, 2020-052 to 2020-053, even with the
    // count at 1500.
    TimeAxisRules.NewAxisMode = true;
    TimeAxisRules.AxisRowCode = Code(2020, 52);
    tid().Append();
    EXPECT_EQ(Text("TmSW"), QStringLiteral("2020-053"));
    tid().Cancel();
}

// Working time emptied in a row (the grid of the working-time window) is
// no hours, stored as 0 as the range dialog stores an empty value; a number
// typed is kept.
TEST_F(TimeAxisRulesTest, AnEmptiedWorkingTimeIsStoredAsZero)
{
    tid().First();
    const int w = tid().FieldByName(QStringLiteral("W")).AsInteger();
    tid().Edit();
    // The emptied EgetArbete is stored as the real 0.0 and the typed 37.5 unchanged; quote() shows
    // the stored value.
    tid().FieldByName(QStringLiteral("EgetArbete")).SetValue(QVariant());
    tid().FieldByName(QStringLiteral("FastArbete")).SetValue(37.5);
    tid().Post();
    EXPECT_EQ(plan.Conn()
                  .queryValue(QStringLiteral("SELECT quote(EgetArbete) || ' ' || FastArbete"
                                             " FROM TidAxel WHERE W = ?"),
                              {w})
                  .toString(),
              QStringLiteral("0.0 37.5"));
    tid().Edit();
    tid().FieldByName(QStringLiteral("FastArbete")).SetValue(QVariant());
    tid().Post();
    EXPECT_EQ(
        plan.Conn()
            .queryValue(QStringLiteral("SELECT quote(FastArbete) FROM TidAxel WHERE W = ?"), {w})
            .toString(),
        QStringLiteral("0.0"));
}

TEST_F(TimeAxisRulesTest, DeletesOnlyAtTheEnds)
{
    tid().First();
    tid().Next();
    tid().Next();
    // A delete inside the axis is refused with a message and caption; rows can be deleted only at
    // the first and last positions.
    EXPECT_THROW(tid().Delete(), SilentAbort);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Radering endast tillåten i början och slutet av Tidsaxeln"));
    EXPECT_EQ(messages.Last().caption, QStringLiteral("Otillåten åtgärd"));
    EXPECT_EQ(tid().RecordCount(), 13);

    tid().Last();
    // Deleting the last row leaves 2020-051 current, and deleting the first then leaves 2020-041.
    tid().Delete();
    EXPECT_EQ(Text("TmSW"), QStringLiteral("2020-051"));
    EXPECT_TRUE(tid().Eof() || tid().RecNo() == tid().RecordCount());
    tid().First();
    tid().Delete();
    EXPECT_EQ(Text("TmSW"), QStringLiteral("2020-041"));
    // The announced count, Gnd's count and the stored rows all agree at 11.
    EXPECT_EQ(rows, 11);
    EXPECT_EQ(Gnd.GN[kGNTimeAxis].N, 11);
    EXPECT_EQ(plan.Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM TidAxel")).toInt(), 11);
}

} // namespace
} // namespace brumeo
