// The LP model scripts written from small models built by hand, compared
// with reference files: the objective, the labour and area rows with the
// circular fold, the bounds, the sales and cuttings rows and the quadratic
// script.

#include "lp/model/lperrors.h"
#include "lp/model/lpscript.h"
#include "tests/lp/lpmodelfixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brumeo::test {
namespace {

// Only a whole line matches; a line that merely contains the text does not count.
bool HasLine(const std::string &Script, const std::string &Line)
{
    const auto lines = ScriptLines(Script);
    return std::find(lines.begin(), lines.end(), Line) != lines.end();
}

TEST(LpScript, WithoutLpBatchesHoldsOnlyTheHeaderLines)
{
    // With no batches, HasBatches is false and the script holds only the paging line, a blank line
    // and "MAX    ".
    const WrittenScripts w = WriteScripts(TinyLpModel());
    EXPECT_FALSE(w.Result.HasBatches);
    EXPECT_EQ(w.Linear, "PAGE 0      !Turns off terminal paging\r\n\r\nMAX    \r\n");
}

TEST(LpScript, ObjectiveTakesTwoBatchesALineAndANegativeFirstMarginItsSign)
{
    LpModel m = TinyLpModel();
    const double margins[] = {-12.5, 0, 1234.567, 7, 3.25};
    int rnum = 0;
    for (double tb : margins) {
        ++rnum;
        m.Batches.push_back(TinyLpBatch(rnum, tb, 101, 102, 2, 0.5));
    }
    m.Options.Arbete = true;
    const WrittenScripts w = WriteScripts(m);
    const auto lines = ScriptLines(w.Linear);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[2], "MAX     -     12.50 OMG1 -      0.00 OMG2");
    EXPECT_EQ(lines[3], " +   1234.57 OMG3 +      7.00 OMG4");
    EXPECT_EQ(lines[4], " +      3.25 OMG5");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "SUBJECT TO");
    ExpectGolden("objective_five_batches.ltx", w.Linear);
}

TEST(LpScript, CircularPlanFoldsPeriodsPastItsLengthToItsStart)
{
    // Plan of 52 periods; the batch runs over plan periods 50 to 55.
    LpModel m = TinyLpModel(52);
    // The model is made non-linear here, which is the case the test name calls a circular plan.
    m.Options.Linear = false;
    m.Options.Arbete = true;
    // Base is time index 100, which is plan period 1, so Base + 49 to Base + 54 are plan periods
    // 50 to 55.
    LpBatch b = TinyLpBatch(1, 100, m.Base + 49, m.Base + 54);
    for (int k = 0; k < 6; ++k) {
        b.Area.Values[static_cast<std::size_t>(k)] = 10 + k;
        b.Labour.Values[static_cast<std::size_t>(k)] = 1 + k;
    }
    m.Batches.push_back(b);
    const WrittenScripts w = WriteScripts(m);
    // Periods 53..55 carry their own values into model periods 1..3.
    EXPECT_TRUE(HasLine(w.Linear, "4.00000 OMG1 <= 40"));
    EXPECT_TRUE(HasLine(w.Linear, "  ! arbete  2011-010  r2"));
    EXPECT_TRUE(HasLine(w.Linear, "15.00000 OMG1 <= 1000"));
    EXPECT_TRUE(HasLine(w.Linear, "  ! tot.yta  2011-012  r10"));
    ExpectGolden("circular_fold.ltx", w.Linear);
}

TEST(LpScript, ABatchReachingPast500PeriodsIsRefused)
{
    LpModel m = TinyLpModel(10);
    // The batch runs from time index 590 to 610, past the 500-period limit, so the writer throws
    // LpExportRefused instead of writing a script.
    m.Batches.push_back(TinyLpBatch(1, 1, m.Base + 490, m.Base + 510));
    EXPECT_THROW(WriteScripts(m), LpExportRefused);
}

struct BoundCase {
    const char *name;
    double min, max;
    bool upperBoundZero;
    std::vector<std::string> lines; // the batch's bound lines
};

class LpBounds : public testing::TestWithParam<BoundCase> {};

TEST_P(LpBounds, FollowTheMarketLimits)
{
    const BoundCase &c = GetParam();
    LpModel m = TinyLpModel();
    LpBatch b = TinyLpBatch(7, 10, 101, 102);
    b.MarknMin = c.min;
    b.BoundMin = c.min;
    b.MarknMax = c.max;
    m.Batches.push_back(b);
    // LPVal[7] is the upper-bound-zero option for each case.
    m.Options.LPVal[7] = c.upperBoundZero;
    const auto lines = ScriptLines(WriteScripts(m).Linear);
    const auto end = std::find(lines.begin(), lines.end(), "END");
    ASSERT_NE(end, lines.end());
    const std::vector<std::string> bounds(end + 1, end + 1 + static_cast<long>(c.lines.size()));
    EXPECT_EQ(bounds, c.lines);
    EXPECT_EQ(*(end + 1 + static_cast<long>(c.lines.size())), "");
}

// The cases pin these results. A minimum above zero with no maximum writes SLB at 0.000. The
// upper-bound-zero option adds a SUB line at 0.000. A maximum of 5.5 writes SUB at 5.500. A
// maximum of 999.99 writes no SUB line even with the option on, and the minimum 1.25 is then
// written as is.
INSTANTIATE_TEST_SUITE_P(
    Cases, LpBounds,
    testing::Values(
        BoundCase{"MinAboveZeroMaxWithoutUpperBoundZero", 2, 0, false, {"SLB  OMG7  0.000"}},
        BoundCase{"MinAboveZeroMaxWithUpperBoundZero",
                  2,
                  0,
                  true,
                  {"SLB  OMG7  0.000", "SUB  OMG7  0.000"}},
        BoundCase{"NoMinimum", 0, 5.5, false, {"SUB  OMG7  5.500"}},
        BoundCase{"NoMaximumAt999_99", 1.25, 999.99, true, {"SLB  OMG7  1.250"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LpScript, FixedBatchesKeepTheirSize)
{
    LpModel m = TinyLpModel();
    LpBatch b = TinyLpBatch(3, 10, 101, 102);
    // A fixed batch gets both bounds at its Antal of 2.5, and its market maximum of 4 is not
    // written.
    b.Fixed = true;
    b.Antal = 2.5;
    b.MarknMin = 1;
    b.MarknMax = 4;
    m.Batches.push_back(b);
    const std::string s = WriteScripts(m).Linear;
    EXPECT_TRUE(HasLine(s, "SLB  OMG3  2.500"));
    EXPECT_TRUE(HasLine(s, "SUB  OMG3  2.500"));
    EXPECT_FALSE(HasLine(s, "SUB  OMG3  4.000"));
}

TEST(LpScript, SpillAreasEnterTheObjectiveTheAreaRowsAndTheirLimits)
{
    LpModel m = TinyLpModel(2);
    m.S = QStringLiteral("20");
    m.T[2] = 500;
    m.T[6] = 1000;
    m.Options.LPVal[6] = m.Options.LPVal[0] = m.Options.LPVal[2] = true;
    m.Options.Straffpris[0] = 1.5;
    LpBatch b = TinyLpBatch(1, 50, 100, 101);
    // Both rows of the batch carry area types 1 and 2.
    b.AreaTypes.assign(2, (1u << 1) | (1u << 2));
    m.Batches.push_back(b);
    ExpectGolden("spill_areas.ltx", WriteScripts(m).Linear);
}

TEST(LpScript, SalesRowsKeepTheMinimumAndRoundTheMaximum)
{
    LpModel m = TinyLpModel(3);
    m.Options.Forsaljning = true;
    LpBatch b = TinyLpBatch(4, 20, 100, 102);
    // Sales start at time index 101, which is model period 2 with text 2011-011. That is the
    // period where the product's minimum and maximum are both 12.4.
    b.Sales = {101, {0.5, 0.25}};
    m.Batches.push_back(b);
    m.Products.push_back({QStringLiteral("P1"),
                          {{QStringLiteral("2011-010"), 0, 99999},
                           {QStringLiteral("2011-011"), 12.4, 12.4},
                           {QStringLiteral("2011-012"), 0, 99999}}});
    const std::string s = WriteScripts(m).Linear;
    // The minimum is written as given, 12.4, while the maximum is written rounded to 12.
    EXPECT_TRUE(HasLine(s, "0.500 OMG4 >= 12.4"));
    EXPECT_TRUE(HasLine(s, "0.500 OMG4 <= 12"));
    ExpectGolden("sales_rows.ltx", s);
}

TEST(LpScript, EachCuttingsCodeCarriesOnlyItsOwnStorage)
{
    LpModel m = TinyLpModel(4);
    // Code A keeps its cuttings two periods; code B does not keep them.
    m.MotherCodes = {{QStringLiteral("A"), 2}, {QStringLiteral("B"), 0}};
    // The producer offers 3000 cuttings of code A in each of its four periods.
    LpBatch producer = TinyLpBatch(1, 5, 100, 103);
    producer.IDP = QStringLiteral("A");
    producer.Sales = {100, {3000, 3000, 3000, 3000}};
    LpBatch usesA = TinyLpBatch(2, 8, 101, 103);
    usesA.ModerMat = QStringLiteral("A");
    usesA.AntalSticklingar = 2;
    LpBatch usesB = TinyLpBatch(3, 8, 102, 103);
    usesB.ModerMat = QStringLiteral("B");
    usesB.AntalSticklingar = 1;
    m.Batches = {producer, usesA, usesB};
    const std::string s = WriteScripts(m).Linear;
    // The batch using code A needs 2 cuttings a plant, and its coefficient is -2000. The batch
    // using code B needs 1 and gets -1000, and its balance row has no storage variable.
    EXPECT_TRUE(HasLine(s, "3000.00000 OMG1 -2000.00000 OMG2 - 1 STBv2 >=0 "));
    EXPECT_TRUE(HasLine(s, "3000.00000 OMG1 + 1 STBv2 >=0 "));
    EXPECT_TRUE(HasLine(s, "-1000.00000 OMG3 >=0 "));
    EXPECT_TRUE(HasLine(s, " 1 STBv2 <=6000.0"));
    // Code B's balance rows hold no storage variable of code A.
    const auto lines = ScriptLines(s);
    // For each line marking a code-B balance row, the line above it must hold no STBv storage
    // term.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].find(" stB  r") != std::string::npos) {
            EXPECT_EQ(lines[i - 1].find("STBv"), std::string::npos) << lines[i - 1];
        }
    }
    ExpectGolden("cuttings_two_codes.ltx", s);
}

// The batches named when the solver finds the objective unbounded: a gain
// in the objective, no upper bound, and no row that holds the quantity
// down (a "<=" row it stands in, a cuttings balance it draws on).
TEST(LpScript, FreeBatchesAreThoseNothingHoldsDown)
{
    LpModel m = TinyLpModel(3);
    m.Options.Arbete = true;
    m.Options.Forsaljning = true;
    m.MotherCodes = {{QStringLiteral("M"), 0}};
    m.Products.push_back({QStringLiteral("S"), {{QStringLiteral("2011-010"), 0, 50}}});
    // The returned reference is only good until the next call, because push_back may move the
    // batches. Each reference below is used before the next batch is added.
    const auto batch = [&m](int Rnum, double Tb, double Area, double Hours) -> LpBatch & {
        m.Batches.push_back(TinyLpBatch(Rnum, Tb, 100, 102, Area, Hours));
        return m.Batches.back();
    };
    batch(1, 10, 2, 0);                 // in the area rows
    batch(2, 10, 0, 1);                 // in the labour rows
    batch(3, 10, 0, 0);                 // free
    batch(4, 10, 0, 0).MarknMax = 5;    // an upper bound
    batch(5, 0.004, 0, 0);              // its margin is written 0.00
    batch(6, -3, 0, 0);                 // a loss
    batch(7, 10, 0, 0).Fixed = true;    // kept at its size
    LpBatch &sold = batch(8, 10, 0, 0); // in a sales maximum
    sold.IDP = QStringLiteral("S");
    sold.Sales = {100, {1, 1, 1}};
    LpBatch &minimum = batch(9, 10, 0, 0); // a sales minimum does not hold it
    minimum.IDP = QStringLiteral("T");
    minimum.Sales = {100, {1, 1, 1}};
    m.Products.push_back({QStringLiteral("T"), {{QStringLiteral("2011-010"), 5, 99999}}});
    LpBatch &consumer = batch(10, 10, 0, 0); // draws on cuttings
    consumer.ModerMat = QStringLiteral("M");
    consumer.AntalSticklingar = 1;
    LpBatch &mother = batch(11, 10, 0, 0); // gives cuttings
    mother.IDP = QStringLiteral("M");
    mother.Sales = {100, {1000, 1000, 1000}};
    // Batch 3 has nothing holding it down. Batch 9 is held only by a sales minimum, which does not
    // bound it above. Batch 11 gives cuttings, so the balance row adds to it rather than drawing
    // on it.
    EXPECT_EQ(WriteScripts(m).Result.FreeBatches, (std::vector<int>{3, 9, 11}));
}

TEST(QpScript, WorkedExampleGivesTheBatchAndSpillRows)
{
    // A batch with B = 0.125 (penalty price 4) and C = 1, and the spill
    // area of type 0 priced 1.5.
    LpModel m = TinyLpModel(3);
    m.Options.Kvadratisk = true;
    // LPVal[6] and LPVal[0] turn on the spill area of type 0, priced 1.5, with the S text "0" and
    // T[6] of 300 m².
    m.Options.LPVal[6] = m.Options.LPVal[0] = true;
    m.Options.Straffpris[0] = 1.5;
    m.S = QStringLiteral("0");
    m.T[6] = 300;
    m.Options.Arbete = true;
    LpBatch b = TinyLpBatch(1, 40, 100, 102, 0.12345, 1.5);
    b.EntryB = 0.125;
    b.EntryC = 1;
    m.Batches.push_back(b);
    const WrittenScripts w = WriteScripts(m);
    const auto lines = ScriptLines(w.Quadratic);
    // Rows 2..4 labour, 5..7 total area, 8..10 area type 1, 11..13 spill
    // limits.
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), " 0.25 OMG1 + 1.50000 R2 + 1.50000 R3 + 1.50000 R4"),
        lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  + 0.12345 R9 + 0.12345 R10 > 1.2500"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), " - 1 R7 + 1 R13 > -0.0015"), lines.end());
    ExpectGolden("quadratic_example.ltx", w.Quadratic);
}

TEST(QpScript, LineProductionNamesItsBatchesWithoutALeadingBlank)
{
    LpModel m = TinyLpModel(2);
    m.Options.Kvadratisk = true;
    m.Batches.push_back(TinyLpBatch(1, 40, 100, 101));
    m.Batches.push_back(TinyLpBatch(2, 40, 100, 101));
    // In the default form each batch name has a blank before it, which gives a double space after
    // the plus sign. In the LineProduction form the blank is dropped.
    EXPECT_EQ(ScriptLines(WriteScripts(m).Quadratic)[2].substr(0, 19), "MIN   OMG1 +  OMG2 ");
    m.ExportForm = LpExportForm::LineProduction;
    EXPECT_EQ(ScriptLines(WriteScripts(m).Quadratic)[2].substr(0, 17), "MIN  OMG1 + OMG2 ");
}

} // namespace
} // namespace brumeo::test
