#include "lp/solver/solverprogram.h"
#include "lp/solver/solverreport.h"

#include "tests/lp/solverfixtures.h"
#include "tests/support/tempdir.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace brumeo {
namespace {

// The report as the LP solution import reads it, rule by rule: the banner
// trimmed, its characters 4 to 16 compared with "OPTIMUM FOUND"; six lines
// skipped; then per line the name from characters 1 to 10, trimmed, the
// table ending at an empty name or one not beginning "OMG"; the running
// number is the rest of the name; value and reduced cost follow as two
// numbers separated by blanks.
struct ImportedBatch {
    int rnum;
    double value;
    double reducedCost;
};

struct ImportedReport {
    bool optimum = false;
    std::vector<ImportedBatch> batches;
};

std::string TrimBlanks(const std::string &s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

ImportedReport ReadAsTheImportDoes(const std::string &text)
{
    std::istringstream in(text);
    std::string line;
    ImportedReport report;
    std::getline(in, line);
    // Characters past the end of a text read as nothing.
    auto copy = [](const std::string &s, std::size_t from, std::size_t count) {
        return from < s.size() ? s.substr(from, count) : std::string();
    };
    report.optimum = copy(TrimBlanks(line), 3, 13) == "OPTIMUM FOUND";
    if (!report.optimum)
        return report;
    for (int i = 0; i < 6; ++i)
        std::getline(in, line);
    while (std::getline(in, line)) {
        const std::string name = TrimBlanks(line.substr(0, 10));
        if (name.empty() || name.compare(0, 3, "OMG") != 0)
            break;
        ImportedBatch b{};
        const auto [end, ec] = std::from_chars(name.data() + 3, name.data() + name.size(), b.rnum);
        if (ec != std::errc() || end != name.data() + name.size())
            throw std::runtime_error("running number of " + name + " does not read");
        std::istringstream numbers(copy(line, 10, std::string::npos));
        numbers.imbue(std::locale::classic());
        if (!(numbers >> b.value >> b.reducedCost))
            throw std::runtime_error("numbers of " + name + " do not read");
        report.batches.push_back(b);
    }
    return report;
}

SolverResult SolveText(const std::string &text)
{
    return SolveProblem(BuildSolverProblem(ParseSolverScript(text)));
}

TEST(SolverReport, ImportReadsTheLinearSolution)
{
    const std::string text = FormatSolverReport(SolveText(test::ExportedLinearScript()));
    const ImportedReport report = ReadAsTheImportDoes(text);
    ASSERT_TRUE(report.optimum) << text;
    // Every batch, in model order; the table ends at the first spill area.
    ASSERT_EQ(report.batches.size(), 5u) << text;
    const double values[] = {1, 30, 0, 24, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(report.batches[static_cast<std::size_t>(i)].rnum, i + 1);
        EXPECT_NEAR(report.batches[static_cast<std::size_t>(i)].value, values[i], 1e-6);
    }
    EXPECT_NEAR(report.batches[0].reducedCost, 72.5, 1e-6);
    EXPECT_NEAR(report.batches[2].reducedCost, 20.0, 1e-6);
    // The layout: CR LF line ends, the six head lines, a closing empty line.
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
    // Name in characters 1 to 10, numbers right-aligned in 18 each.
    EXPECT_NE(text.find("\r\nOMG2      "
                        "         30.000000"
                        "          0.000000\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\nPa1       "
                        "         50.000000"),
              std::string::npos)
        << text;
}

TEST(SolverReport, ImportReadsTheQuadraticSolution)
{
    const std::string text = FormatSolverReport(SolveText(test::ExportedQuadraticScript()));
    EXPECT_EQ(text.substr(0, 16), "QP OPTIMUM FOUND");
    const ImportedReport report = ReadAsTheImportDoes(text);
    ASSERT_TRUE(report.optimum);
    ASSERT_EQ(report.batches.size(), 3u);
    EXPECT_NEAR(report.batches[0].value, 2.0, 1e-6);
    EXPECT_NEAR(report.batches[1].value, 1.5, 1e-6);
    EXPECT_NEAR(report.batches[2].value, 5.0, 1e-6);
}

TEST(SolverReport, NonOptimalOutcomesFailTheImportBanner)
{
    for (const SolveOutcome outcome :
         {SolveOutcome::Infeasible, SolveOutcome::Unbounded, SolveOutcome::NotSolved}) {
        for (const bool quadratic : {false, true}) {
            SolverResult r;
            r.outcome = outcome;
            r.quadratic = quadratic;
            r.variables.push_back({"OMG1", 1, 0}); // never written without an optimum
            const std::string text = FormatSolverReport(r);
            EXPECT_FALSE(ReadAsTheImportDoes(text).optimum) << text;
            EXPECT_EQ(text.find("OMG1"), std::string::npos) << text;
        }
    }
}

TEST(SolverReport, LargeAndTinyNumbersStayReadable)
{
    SolverResult r;
    r.outcome = SolveOutcome::Optimal;
    r.variables = {{"OMG12000", 2147483.5, -1e-9}, {"OMG3", -0.0, 123456789.125}};
    const std::string text = FormatSolverReport(r);
    EXPECT_EQ(text.find("-0.0"), std::string::npos) << text; // tiny negatives print as zero
    const ImportedReport report = ReadAsTheImportDoes(text);
    ASSERT_EQ(report.batches.size(), 2u);
    EXPECT_EQ(report.batches[0].rnum, 12000);
    EXPECT_EQ(report.batches[0].value, 2147483.5);
    EXPECT_EQ(report.batches[1].reducedCost, 123456789.125);
    EXPECT_EQ(report.batches[1].value, 0.0);
}

TEST(SolverReport, NumbersWiderThanTheirColumnStaySeparated)
{
    SolverResult r;
    r.outcome = SolveOutcome::Optimal;
    // 18 and 21 characters with six decimals: wider than the 18 of a column.
    r.variables = {{"OMG1", 12345678901.5, -99999999999999.25}, {"OMG2", -1234567890.5, 1.0}};
    const ImportedReport report = ReadAsTheImportDoes(FormatSolverReport(r));
    ASSERT_EQ(report.batches.size(), 2u);
    EXPECT_EQ(report.batches[0].value, 12345678901.5);
    EXPECT_EQ(report.batches[0].reducedCost, -99999999999999.25);
    EXPECT_EQ(report.batches[1].value, -1234567890.5);
    EXPECT_EQ(report.batches[1].reducedCost, 1.0);
}

std::string ReadFile(const std::filesystem::path &p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path &p, const std::string &text)
{
    std::ofstream(p, std::ios::binary) << text;
}

class SolverProgram : public ::testing::Test {
protected:
    int Run(const std::string &scriptText)
    {
        WriteFile(script, scriptText);
        return RunSolverProgram({script.string(), report.string()}, messages);
    }

    test::TempDir dir;
    std::filesystem::path script = std::filesystem::path(dir.path().toStdString()) / "LPPLAN.LTX";
    std::filesystem::path report = std::filesystem::path(dir.path().toStdString()) / "WINLINDO.OUT";
    std::ostringstream messages;
};

TEST_F(SolverProgram, SolvesAndWritesTheReport)
{
    EXPECT_EQ(Run(test::ExportedLinearScript()), kSolverExitDone) << messages.str();
    EXPECT_TRUE(ReadAsTheImportDoes(ReadFile(report)).optimum);
    EXPECT_TRUE(messages.str().empty()) << messages.str();
    // No temporary file is left beside the report.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(script.parent_path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(SolverProgram, InfeasibleModelGivesTheNonOptimalBanner)
{
    EXPECT_EQ(Run("MAX x\nSUBJECT TO\nx >= 2\nEND\nSUB x 1\nGO\n"), kSolverExitDone);
    const std::string text = ReadFile(report);
    EXPECT_EQ(text.rfind("LP INFEASIBLE", 0), 0u) << text;
    EXPECT_FALSE(ReadAsTheImportDoes(text).optimum);
}

TEST_F(SolverProgram, BadScriptLeavesNoReportNotEvenAStaleOne)
{
    WriteFile(report, "LP OPTIMUM FOUND from an earlier run\r\n");
    EXPECT_EQ(Run("PAGE 0\nMAX x\nSUBJECT TO\nx 1 <= 2\nEND\nGO\n"), kSolverExitScriptError);
    EXPECT_FALSE(std::filesystem::exists(report));
    EXPECT_NE(messages.str().find(script.string() + ":4: "), std::string::npos) << messages.str();
}

TEST_F(SolverProgram, ScriptWithoutGoRemovesTheStaleReportAndWritesNone)
{
    WriteFile(report, "stale");
    EXPECT_EQ(Run(test::CrLfLines({"PAGE 0      !Turns off terminal paging", "", "MAX    "})),
              kSolverExitDone);
    EXPECT_FALSE(std::filesystem::exists(report));
    EXPECT_NE(messages.str().find("no GO"), std::string::npos);
}

TEST_F(SolverProgram, MissingScriptAndWrongArguments)
{
    WriteFile(report, "stale");
    EXPECT_EQ(
        RunSolverProgram({(script.parent_path() / "none.ltx").string(), report.string()}, messages),
        kSolverExitScriptError);
    EXPECT_FALSE(std::filesystem::exists(report));
    EXPECT_NE(messages.str().find("cannot read the script"), std::string::npos);

    // The report may not take the script's place, nor a folder's.
    WriteFile(script, test::ExportedLinearScript());
    const auto sameFile = script.parent_path() / "." / script.filename();
    EXPECT_EQ(RunSolverProgram({script.string(), sameFile.string()}, messages), kSolverExitUsage);
    EXPECT_EQ(ReadFile(script), test::ExportedLinearScript());
    EXPECT_EQ(RunSolverProgram({script.string(), script.parent_path().string()}, messages),
              kSolverExitReportError);
    EXPECT_TRUE(std::filesystem::is_directory(script.parent_path()));

    EXPECT_EQ(RunSolverProgram({script.string()}, messages), kSolverExitUsage);
    EXPECT_EQ(RunSolverProgram({}, messages), kSolverExitUsage);
}

TEST_F(SolverProgram, AScriptFarLargerThanAnyModelIsRefusedUnread)
{
    WriteFile(report, "stale");
    WriteFile(script, test::ExportedLinearScript());
    // Sparse: the file takes no room, and the program must not read it.
    std::filesystem::resize_file(script, 256u * 1024 * 1024 + 1);
    EXPECT_EQ(RunSolverProgram({script.string(), report.string()}, messages),
              kSolverExitScriptError);
    EXPECT_FALSE(std::filesystem::exists(report));
    EXPECT_NE(messages.str().find("larger than 268435456 bytes"), std::string::npos)
        << messages.str();
}

TEST_F(SolverProgram, ReportThatCannotBeWrittenIsAnError)
{
    const auto missingFolder = script.parent_path() / "no such folder" / "WINLINDO.OUT";
    WriteFile(script, test::ExportedLinearScript());
    EXPECT_EQ(RunSolverProgram({script.string(), missingFolder.string()}, messages),
              kSolverExitReportError);
    EXPECT_NE(messages.str().find("cannot write"), std::string::npos) << messages.str();
}

TEST_F(SolverProgram, StagedExecutableTakesItsPathsAsArguments)
{
    // Paths with blanks and shell characters reach the program unchanged:
    // it is started with an argument list, never through a shell.
    const auto folder = script.parent_path() / "plan $(x) ; 'a'";
    std::filesystem::create_directory(folder);
    const auto odd = folder / "LPPLAN.LTX";
    const auto oddReport = folder / "WIN LINDO.OUT";
    WriteFile(odd, test::ExportedQuadraticScript());

    QProcess solver;
    solver.start(
        QStringLiteral(BRUMEO_APP_DIR "/") + QString::fromUtf8(kSolverProgramName),
        {QString::fromStdString(odd.string()), QString::fromStdString(oddReport.string())});
    ASSERT_TRUE(solver.waitForFinished(30000)) << solver.errorString().toStdString();
    EXPECT_EQ(solver.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(solver.exitCode(), kSolverExitDone) << solver.readAllStandardError().toStdString();
    const ImportedReport imported = ReadAsTheImportDoes(ReadFile(oddReport));
    EXPECT_TRUE(imported.optimum);
    EXPECT_EQ(imported.batches.size(), 3u);

    // A script it cannot read: non-zero exit, message with the line.
    WriteFile(odd, "PAGE 0\nMAXIMISE x\n");
    solver.start(
        QStringLiteral(BRUMEO_APP_DIR "/") + QString::fromUtf8(kSolverProgramName),
        {QString::fromStdString(odd.string()), QString::fromStdString(oddReport.string())});
    ASSERT_TRUE(solver.waitForFinished(30000));
    EXPECT_EQ(solver.exitCode(), kSolverExitScriptError);
    EXPECT_TRUE(solver.readAllStandardError().contains(":2: unknown command 'MAXIMISE'"));
    EXPECT_FALSE(std::filesystem::exists(oddReport));
}

} // namespace
} // namespace brumeo
