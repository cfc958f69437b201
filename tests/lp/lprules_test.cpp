// The rules of the LP export that are not script text: which batches keep
// their size, the seasonal rise of the minimums, the penalty prices the
// settings accept, and running the solver program.

#include "core/planfile/globsettings.h"
#include "lp/model/lpcollect.h"
#include "lp/model/lpsettingsinput.h"
#include "lp/model/lpsolverrun.h"
#include "tests/support/swedishformat.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace brumeo::test {
namespace {

// Each case is one call to LpLockRule::Fixed. The plan always starts at "2011-010". A test name,
// the export form and the two lock bounds go in, and the expected answer comes out.
struct LockCase {
    const char *name;
    bool lineProduction;
    LpExportForm form;
    const char *lockFrom, *lockTo; // LpLockTPkt, LpLockFrom
    const char *start;             // the batch's TmSUtv0
    int status;
    bool fixed;
};

class LpLockRules : public testing::TestWithParam<LockCase> {};

// Only the start period and the status go to Fixed; everything else is set on the rule beforehand.
TEST_P(LpLockRules, DecideWhichBatchesKeepTheirSize)
{
    const LockCase &c = GetParam();
    LpLockRule rule;
    rule.LineProduction = c.lineProduction;
    rule.Form = c.form;
    rule.LockFrom = QString::fromLatin1(c.lockFrom);
    rule.LockTo = QString::fromLatin1(c.lockTo);
    rule.PlanStart = QStringLiteral("2011-010");
    EXPECT_EQ(rule.Fixed(QString::fromLatin1(c.start), c.status), c.fixed);
}

constexpr auto kLp = LpExportForm::LpPlanning;
constexpr auto kLine = LpExportForm::LineProduction;

// The cases pin down these rules. Outside line production, status 3 is fixed and status 4 is free.
// An empty lower lock counts from the plan start. A lock before the plan start also counts from
// the plan. The upper bound counts only in the LineProduction form, and there an empty upper bound
// fixes every batch that has a start. A batch with an empty start, or a start of blanks only, is
// never fixed.
INSTANTIATE_TEST_SUITE_P(
    Cases, LpLockRules,
    testing::Values(
        LockCase{"RunningBatchOutsideLineProduction", false, kLp, "", "", "2011-005", 3, true},
        LockCase{"StartingBatchOutsideLineProduction", false, kLp, "", "", "2011-012", 4, false},
        LockCase{"EmptyLockFixesWhatStartsBeforeThePlan", true, kLp, "", "", "2011-009", 4, true},
        LockCase{"EmptyLockFreesWhatStartsInThePlan", true, kLp, "", "", "2011-010", 4, false},
        LockCase{"LockAfterPlanStartFixesWhatStartsBefore", true, kLp, "2011-020", "", "2011-015",
                 4, true},
        LockCase{"LockAfterPlanStartFreesWhatStartsAtIt", true, kLp, "2011-020", "", "2011-020", 4,
                 false},
        LockCase{"LockBeforePlanStartCountsFromThePlan", true, kLp, "2011-005", "", "2011-007", 3,
                 true},
        LockCase{"UpperEndOnlyInTheLineProductionForm", true, kLp, "2011-010", "2011-030",
                 "2011-040", 4, false},
        LockCase{"UpperEndFixesWhatStartsAfterIt", true, kLine, "2011-010", "2011-030", "2011-040",
                 4, true},
        LockCase{"UpperEndKeepsItsOwnPeriod", true, kLine, "2011-010", "2011-030", "2011-030", 4,
                 false},
        LockCase{"EmptyUpperEndFixesEveryBatchOfTheLane", true, kLine, "2011-010", "", "2011-010",
                 4, true},
        LockCase{"EmptyUpperEndMeansNothingToTheLpForm", true, kLp, "2011-010", "", "2011-090", 4,
                 false},
        // A batch without a first time point starts in no period: no lock
        // fixes it, whichever bound would.
        LockCase{"NoStartIsNotBeforeThePlan", true, kLp, "", "", "", 4, false},
        LockCase{"NoStartIsNotBeforeTheLock", true, kLp, "2011-020", "", "", 4, false},
        LockCase{"BlankStartIsNotBeforeTheLock", true, kLp, "2011-020", "", "        ", 4, false},
        LockCase{"NoStartIsNotAfterAnEmptyUpperEnd", true, kLine, "2011-010", "", "", 4, false},
        LockCase{"NoStartIsNotAfterTheUpperEnd", true, kLine, "2011-010", "2011-030", "", 4,
                 false}),
    [](const auto &info) { return std::string(info.param.name); });

// "Beräknar " with the crop code and the batch identifier run together,
// the first part cut to 25 characters and the whole to 37.
TEST(LpProgressText, CropCodeAndBatchIdentifierRunTogether)
{
    // The crop code and the batch identifier are joined with no separator between them.
    EXPECT_EQ(CalculatingBatchText(QStringLiteral("ROS"), QString::fromUtf8("11100·11170")),
              QString::fromUtf8("Beräknar ROS11100·11170"));
    // "Beräknar " is 9 characters and the 16-character code brings the first part to exactly 25,
    // so nothing is cut. The whole text is 9 + 16 + 11 = 36, which is within 37.
    EXPECT_EQ(
        CalculatingBatchText(QStringLiteral("SALLAT-BANA-0001"), QString::fromUtf8("11100·11170")),
        QString::fromUtf8("Beräknar SALLAT-BANA-000111100·11170"));
}

// The arguments are the minimum, the batch's period, two crop figures and the spread, in that
// order. Only the spread changes between the two calls.
TEST(LpSeasonalRise, RaisesTheMinimumByTheCropsSeason)
{
    // No spread: no rise.
    const SeasonalMinimum none = RaiseBySeason(10, QStringLiteral("2011-020"), 20, 50, 0);
    EXPECT_FALSE(none.Applies(1e-7, true));
    EXPECT_DOUBLE_EQ(none.Raised, 10);
    // At the peak (d = 0) with spread 1: f(0) / f(1) = e^0.5.
    const SeasonalMinimum peak = RaiseBySeason(10, QStringLiteral("2011-020"), 20, 50, 1);
    EXPECT_TRUE(peak.Applies(0.001, false));
    EXPECT_NEAR(peak.Raised, 10 + 10 * 0.5 * std::exp(0.5), 1e-9);
}

struct RangeCase {
    const char *text;
    const char *caption; // empty: accepted
};

class LpPenaltyInput : public testing::TestWithParam<RangeCase> {};

// The Swedish format guard makes the comma the decimal sign. The value starts at -7, so a refused
// input can be shown to leave it unchanged.
TEST_P(LpPenaltyInput, IsCheckedAgainstZeroTo99_99)
{
    SwedishFormatGuard swedish;
    double value = -7;
    const auto refusal = CheckRange(QString::fromUtf8(GetParam().text), 0, 99.99, value);
    const QString caption = QString::fromUtf8(GetParam().caption);
    // An empty caption means the input is accepted. Both accepted inputs, " 99,99 " with its
    // blanks and "99.99" with a point, must store exactly 99.99.
    if (caption.isEmpty()) {
        EXPECT_FALSE(refusal.has_value());
        EXPECT_DOUBLE_EQ(value, 99.99);
        return;
    }
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->Caption, caption);
    EXPECT_DOUBLE_EQ(value, -7);
    // Only the range refusals, "För litet tal" and "För stort tal", have their message text
    // checked.
    if (caption.startsWith(QStringLiteral("För"))) {
        EXPECT_EQ(refusal->Text, QStringLiteral("Talet måste vara mellan 0 och 99,99"));
    }
}

// An empty input gets its own caption, different from the one for text that is no number. The
// value 99,991 is refused as too large although it rounds to 99,99.
INSTANTIATE_TEST_SUITE_P(Cases, LpPenaltyInput,
                         testing::Values(RangeCase{"", "Felaktig inmatning"},
                                         RangeCase{"abc", "Ogiltig inmatning"},
                                         RangeCase{"-1", "För litet tal"}, RangeCase{" 99,99 ", ""},
                                         RangeCase{"99,991", "För stort tal"},
                                         RangeCase{"99.99", ""},
                                         RangeCase{"9,9.9", "Ogiltig inmatning"}));

// The file name is returned even when the file could not be opened, and the text is written
// without any conversion.
QString WriteFile(const TempDir &Dir, const char *Name, const char *Text)
{
    QFile file(Dir.file(QString::fromLatin1(Name)));
    if (file.open(QIODevice::WriteOnly))
        file.write(Text);
    return file.fileName();
}

// A missing solver is told in the program's language with the path looked
// at (no system call's name), and the status line says nothing of a solver
// at work.
TEST(LpSolverRun, AMissingSolverIsReportedWithItsPath)
{
    const struct {
        bool english;
        const char *told;
    } cases[] = {{false, "LP-lösaren hittades inte: "}, {true, "The LP solver was not found: "}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.english);
        // GlobSettings is global, so the language is set for each case and set back to Swedish
        // after the loop, for the tests that run later.
        GlobSettings.EngelskText = c.english;
        TempDir dir;
        QStringList shown;
        // The folder holds the script but no brumeo-lpsolver, so the message must name the path
        // that was looked for in this folder.
        const LpSolverRun run =
            RunLpSolver(dir.path(), WriteFile(dir, "LPPLAN.LTX", "MAX 3 OMG1\r\nEND\r\n GO\r\n"),
                        LpProgress([&](const QString &Text, bool) { shown << Text; }));
        EXPECT_FALSE(run.Ok);
        EXPECT_EQ(run.Message,
                  QString::fromUtf8(c.told) + dir.file(QStringLiteral("brumeo-lpsolver")));
        // The progress callback must get exactly one text, an empty one.
        EXPECT_EQ(shown, QStringList({QString()}));
    }
    GlobSettings.EngelskText = false;
}

TEST(LpSolverRun, ASolverErrorIsReportedAndTheOldReportIsGone)
{
    TempDir dir;
    // The built solver is linked into the folder so that RunLpSolver finds it beside the script.
    ASSERT_TRUE(QFile::link(QStringLiteral(BRUMEO_APP_DIR "/brumeo-lpsolver"),
                            dir.file(QStringLiteral("brumeo-lpsolver"))));
    const QString old = WriteFile(dir, "WINLINDO.OUT", "an old report");
    // The row "OMG1 <= x" is what makes this run end with an error.
    const QString script =
        WriteFile(dir, "LPPLAN.LTX", "MAX 3 OMG1\r\nSUBJECT TO\r\nOMG1 <= x\r\nEND\r\n GO\r\n");
    const LpSolverRun run = RunLpSolver(dir.path(), script, LpProgress());
    EXPECT_FALSE(run.Ok);
    EXPECT_TRUE(run.Message.contains(QStringLiteral("avslutades med fel")))
        << run.Message.toStdString();
    // The report left from an earlier run must be gone after the failed run, so it cannot be read
    // as this run's result.
    EXPECT_FALSE(QFile::exists(old));
}

} // namespace
} // namespace brumeo::test
