// The reader of the solver's report: numbers read as decimal text, the cut
// to whole plants and the rounding to trays, where the table ends, and the
// lines it refuses.
#include "lp/import/lpreport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brumeo {
namespace {

// The banner and head of a report whose table lists Variables variables.
std::string Head(int Variables)
{
    return "LP OPTIMUM FOUND AFTER 3 ITERATIONS\r\n"
           "\r\n"
           "        OBJECTIVE VALUE        100.000000\r\n"
           "        VARIABLES "
           + std::to_string(Variables)
           + "   ROWS 2\r\n"
             "        ITERATIONS 3\r\n"
             "\r\n"
             "VARIABLE               VALUE      REDUCED COST\r\n";
}

std::string ReportLine(const std::string &name, const std::string &value,
                       const std::string &cost = "0.000000")
{
    std::string line = name;
    line.resize(10, ' ');
    return line + std::string(18 - std::min<std::size_t>(17, value.size()), ' ') + value +
           std::string(18 - std::min<std::size_t>(17, cost.size()), ' ') + cost + "\r\n";
}

// A whole report of these table lines.
std::string Report(const std::vector<std::string> &Lines)
{
    std::string text = Head(int(Lines.size()));
    for (const std::string &line : Lines)
        text += line;
    return text + "\r\n";
}

struct CutCase {
    const char *text;
    double stored;
    bool cut;
};

class LpCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(LpCut, StoresTheValueCutToWholePlantsAsItsDecimalTextReads)
{
    const CutCase c = GetParam();
    const LpReport report = ParseLpReport(Report({ReportLine("OMG1", c.text)}));
    ASSERT_EQ(report.Batches.size(), 1u);
    EXPECT_EQ(report.Batches[0].Quantity.Value, c.stored) << c.text;
    EXPECT_EQ(report.Batches[0].Quantity.Thousandths.has_value(), c.cut) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Values, LpCut,
    ::testing::Values(CutCase{"8.149000", 8.149, true}, CutCase{"65.100000", 65.1, true},
                      CutCase{"0.000000", 0, false}, CutCase{"0.000400", 0.0004, false},
                      CutCase{"0.000500", 0.0005, false}, CutCase{"-0.000000", 0, false},
                      // A solver's round-off below zero is a zero.
                      CutCase{"-0.000001", 0, false}, CutCase{"-1e-9", 0, false},
                      CutCase{"0.000600", 0, true}, CutCase{"1.23456", 1.234, true},
                      CutCase{"1.5E3", 1500, true}, CutCase{"2147483.648000", 2147483.648, true},
                      CutCase{"123456789012.3456", 123456789012.345, true}));

struct TrayCase {
    const char *text;
    double stored;
};

class LpTrays : public ::testing::TestWithParam<TrayCase> {};

TEST_P(LpTrays, GoesToWholeTraysOfFiftyFourPlants)
{
    const LpReport report = ParseLpReport(Report({ReportLine("OMG1", GetParam().text)}));
    ASSERT_EQ(report.Batches.size(), 1u);
    EXPECT_EQ(RoundToTrays(report.Batches[0].Quantity, 54).Value, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Values, LpTrays,
                         ::testing::Values(TrayCase{"1.000000", 1.026}, TrayCase{"0.950000", 0.972},
                                           TrayCase{"1.23456", 1.242},
                                           TrayCase{"0.000400", 0.0004}));

TEST(LpReport, ReadsBatchNumbersAndReducedCostsUpToTheFirstOtherVariable)
{
    const LpReport report =
        ParseLpReport(Report({ReportLine("OMG12", "2.5", "-1.250000"), ReportLine("OMG7", "3"),
                              ReportLine("SLASK1", "9"), ReportLine("OMG9", "4")}));
    ASSERT_TRUE(report.Optimum());
    ASSERT_EQ(report.Batches.size(), 2u);
    EXPECT_EQ(report.Batches[0].Rnum, 12);
    EXPECT_EQ(report.Batches[0].Line, 8);
    EXPECT_EQ(report.Batches[0].ReducedCost, -1.25);
    EXPECT_EQ(report.Batches[1].Rnum, 7);
}

TEST(LpReport, AFirstSpillVariableOrAnEmptyTableGiveNoBatch)
{
    for (const std::string &text :
         {Report({ReportLine("SLASK1", "9"), ReportLine("OMG1", "1")}), Report({})}) {
        const LpReport report = ParseLpReport(text);
        EXPECT_TRUE(report.Optimum());
        EXPECT_TRUE(report.Batches.empty());
    }
}

// A report cut at the end of a line anywhere after its banner (its last
// line ended or not), or whose table does not hold the variables its head
// gives, is refused naming the line where it stops; a whole one is read.
TEST(LpReport, ACutReportIsRefusedAtTheLineWhereItStops)
{
    const std::string omg1 = ReportLine("OMG1", "1");
    const std::string omg2 = ReportLine("OMG2", "2");
    const std::string spill = ReportLine("SLASK1", "9");
    const std::string whole = Head(3) + omg1 + omg2 + spill + "\r\n";
    ASSERT_EQ(ParseLpReport(whole).Batches.size(), 2u);
    const struct Case {
        const char *name;
        std::string text;
        int line;
    } cases[] = {
        {"the banner alone", "LP OPTIMUM FOUND AFTER 3 ITERATIONS\r\n", 1},
        {"in the head", Head(3).substr(0, Head(3).find("        ITERATIONS")), 4},
        {"in the head, its last line not ended",
         "LP OPTIMUM FOUND AFTER 7 ITER        VARIABLES000000\r\nOMG0", 2},
        {"after the head", Head(3), 7},
        {"between batches", Head(3) + omg1, 8},
        {"after the batches", Head(3) + omg1 + omg2, 9},
        {"before the blank line", Head(3) + omg1 + omg2 + spill, 10},
        {"before the blank line, the last line not ended",
         Head(3) + omg1 + omg2 + spill.substr(0, spill.size() - 2), 10},
        {"a line less than the head gives", Head(3) + omg1 + omg2 + "\r\n", 10},
        {"a line more", Head(2) + omg1 + omg2 + spill + "\r\n", 11},
        {"no number of variables",
         "LP OPTIMUM FOUND AFTER 3 ITERATIONS\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + omg1 + "\r\n", 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParseLpReport(c.text);
            ADD_FAILURE() << "read";
        } catch (const LpReportError &e) {
            EXPECT_EQ(e.Line(), c.line) << e.Reason().toStdString();
        }
    }
}

TEST(LpReport, OnlyOptimumFoundAtCharactersFourToSixteenIsASolution)
{
    using enum LpOutcome;
    for (const auto &[banner, outcome] : std::vector<std::pair<std::string, LpOutcome>>{
             {"  QP OPTIMUM FOUND", Optimum},
             {"xy OPTIMUM FOUND and more", Optimum},
             {"LP INFEASIBLE: NO SOLUTION SATISFIES ALL ROWS AND BOUNDS", Infeasible},
             {"QP UNBOUNDED: THE OBJECTIVE HAS NO LIMIT", Unbounded},
             {"LP NOT SOLVED: THE SOLVER STOPPED WITHOUT A SOLUTION", NoSolution},
             {"OPTIMUM FOUND", NoSolution},
             {"", NoSolution}}) {
        const LpReport report =
            ParseLpReport(banner + "\r\n" + Report({ReportLine("OMG1", "1")}).substr(37));
        EXPECT_EQ(report.Outcome, outcome) << banner;
        EXPECT_EQ(report.Batches.empty(), outcome != Optimum) << banner;
    }
}

TEST(LpReport, RefusesALineThePlanCannotTakeNamingItsNumber)
{
    struct Case {
        std::string line;
        std::size_t maxBatches;
    };
    const Case cases[] = {
        {ReportLine("OMG2", "1.2.3"), 10},
        {ReportLine("OMGX", "1"), 10},
        {"OMG2      1.0\r\n", 10},
        {ReportLine("OMG2", "1", "abc"), 10},
        {"OMG2      1.0  0.0  7\r\n", 10}, // text after the third column
        {ReportLine("OMG2", "1e999"), 10},
        {ReportLine("OMG2", "1e30"), 10},
        {ReportLine("OMG2", "-0.200000"), 10},  // a negative quantity
        {ReportLine("OMG2", "-0.0000011"), 10}, // more than a round-off
        {ReportLine("OMG1", "2"), 10},          // the batch of line 8 again
        {ReportLine("OMG2", "1"), 1},           // more variables than the model has
        // A name longer than its ten characters, cut there, would read its
        // rest as the value: batch 1234567 with 8 thousand plants.
        {"OMG12345678         5.000000          0.000000\r\n", 10},
        {ReportLine("OMG0", "1"), 10}, // running numbers begin at 1
        {ReportLine("OMG-3", "1"), 10},
        {ReportLine("OMG+3", "1"), 10},
        {"OMG2      1.0 \x01 0.0\r\n", 10},  // a control character
        {"OMG2      1.0  0.0 \xe9\r\n", 10}, // not ASCII: no report writes it
    };
    for (const Case &c : cases) {
        try {
            ParseLpReport(Report({ReportLine("OMG1", "1"), c.line}), c.maxBatches);
            ADD_FAILURE() << c.line;
        } catch (const LpReportError &e) {
            EXPECT_EQ(e.Line(), 9) << c.line;
        }
    }
}

// A copy of a report in another encoding, or a file of other bytes, is no
// report: refused at its first line that is not text, not read as a report
// without an optimum.
TEST(LpReport, RefusesAFileThatIsNoTextAtItsFirstLine)
{
    std::string utf16 = "\xff\xfe";
    for (const char c : Head(3))
        utf16 += std::string{c, '\0'};
    std::string garbage;
    for (int i = 0; i < 300; ++i)
        garbage += static_cast<char>((i * 151 + 17) % 256);
    struct Case {
        const char *name;
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"utf16", utf16, 1}, {"garbage", garbage, 1}, {"head", Head(3).insert(37, "\xff"), 2}};
    for (const Case &c : cases) {
        try {
            ParseLpReport(c.text);
            ADD_FAILURE() << c.name;
        } catch (const LpReportError &e) {
            EXPECT_EQ(e.Line(), c.line) << c.name;
            EXPECT_TRUE(e.Reason().contains(QStringLiteral("inte text"))) << c.name;
        }
    }
}

} // namespace
} // namespace brumeo
