// The LP export and solve of the plan at the model's limits (12000 batches
// in 110 houses, 1501 periods, 250 products;
// tests/economy/bench/limitplan.h), planned over 400 periods with 405 on
// screen so that every batch is an LP batch, with labour and sales rows. Times, each beside its
// floor:
//
// - LpExport: the export as "Optimering" runs it, the gross-margin run of
//   every LP batch included, into a program folder of its own. Floor: the
//   statements the export ran stepped raw on a copy of the plan, each
//   prepared once and bound with the same values, in one transaction that
//   is committed (test::RunInReplayedPairs), and the same script text
//   written raw; the two run in pairs, timed by processor time.
//   The same export on a plan of the same form with 1000 batches
//   (LpExportThousand), where the export's fixed cost weighs most.
// - LpSolve: the solver program on that script (started and waited for).
//   Beside it the script read raw and the report text written raw: the
//   files alone, not a floor of the solve (a solve has no plainer form
//   here), so no ratio is printed for it.
//
// - The solver program as a whole process (started, reading the script,
//   solving, writing its report) beside the command-line solvers clp and
//   glpsol on the same model, converted once to a free MPS file, each
//   writing its solution to a file, timed by the processor time the
//   process took (user and system), on two models of the limit plan: the
//   export's own (the batches under way held at their quantities, which
//   the rows cannot all carry: infeasible, so the solve is the proof of
//   that) and a feasible one (the same without those lower bounds). The
//   runs go in rounds, the order turned each round; the table prints each
//   side's least and median time and the program's ratio to each solver,
//   pair by pair (least and median), goal 1.0. Glpsol runs twice: as it
//   runs by default and without its presolver (--nopresol). Each solver's
//   answer (an optimum and its objective, or none) is read from what it
//   wrote and checked against the program's: a solver that answers
//   otherwise (another status, or an objective off by more than a
//   millionth) is printed as disagreeing, with its answer, not with a
//   time. A solver that is not installed (Debian packages coinor-clp and
//   glpk-utils) is left out.
//
// At the end a table prints each figure beside its floor, and the export's
// target (3 s).
#include "core/db/maindatamodule.h"
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "lp/model/lpexport.h"
#include "lp/model/lpsolverrun.h"
#include "lp/solver/solvermodel.h"
#include "lp/solver/solverscript.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/lp/bench/lpimportbench.h"
#include "tests/support/bench/openableplan.h"
#include "tests/support/benchfloor.h"
#include "tests/support/benchmain.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace brumeo {
namespace {

std::unique_ptr<test::TempDir> gFolder;

// The batches of the smaller plan the export's fixed cost is measured on.
constexpr int kSmallPlanBatches = 1000;
constexpr const char *kSmallPlanFigure = "LpExport, 1000 batches";

// The limit plan as an LP plan: all its batches start within 400 plan
// periods; the products' sales are limited in every period.
QString LpFolder()
{
    if (gFolder)
        return gFolder->path();
    test::FixturePlan &p = test::LimitPlan();
    gFolder = std::make_unique<test::TempDir>();
    Gnd.PlanLength = 400;
    Gnd.ScreenPeriods = 405;
    Gnd.Linjar = true;
    Gnd.LPArbete = true;
    Gnd.LPForsaljning = true;
    p.Conn().execute(QStringLiteral("UPDATE Pris SET MinSale = 1, MaxSale = 5000"));
    test::RequireOpenablePlan(p, "of the LP export");
    QFile::link(QStringLiteral(BRUMEO_APP_DIR "/brumeo-lpsolver"),
                gFolder->file(QStringLiteral("brumeo-lpsolver")));
    return gFolder->path();
}

QString ScriptPath()
{
    return LpFolder() + QStringLiteral("/LPPLAN.LTX");
}

QByteArray ReadAll(const QString &Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The export in pairs with its floor (the stored results cleared before
// each export, and before each floor run in the floor's copy of the plan,
// untimed, so that both write every batch), as Figure.
void ExportInPairs(benchmark::State &state, const std::string &Figure)
{
    const QString folder = LpFolder();
    test::FixturePlan &p = test::LimitPlan();
    // The script the program wrote (taken after the traced run).
    QByteArray script;
    const std::string rawPath = (folder + QStringLiteral("/raw.ltx")).toStdString();
    int batches = 0;
    test::RunInReplayedPairs(
        state, test::PairedFigures()[Figure], p.Conn().handle(),
        [&] {
            const LpExportOutcome done =
                MakeLPMatrix(test::LimitCalc(), *DataModule3, p.Conn(), LpExportForm::LpPlanning,
                             folder, LpProgress());
            if (done.SolverScript.isEmpty())
                state.SkipWithError("no LP batch");
            batches = BatchCount;
        },
        [&] {
            if (!test::ReplaceFileRaw(rawPath, script.constData(), std::size_t(script.size())))
                state.SkipWithError("the raw script was not written");
        },
        [&] {
            p.Conn().execute(QStringLiteral("UPDATE Omg SET TB = NULL"));
            test::LimitCalc().GMStored.Rows.clear();
        },
        [&](sqlite3 *copy) {
            sqlite3_exec(copy, "UPDATE Omg SET TB = NULL", nullptr, nullptr, nullptr);
            if (script.isEmpty())
                script = ReadAll(ScriptPath());
        });
    state.counters["batches"] = batches;
    state.counters["script_MB"] = static_cast<double>(ReadAll(ScriptPath()).size()) / 1e6;
}

void BM_LpExport(benchmark::State &state)
{
    ExportInPairs(state, test::LimitFigure("LpExport"));
}
BENCHMARK(BM_LpExport)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

// The same on a plan of the same form with 1000 batches, where what the
// export does once per run, whatever the plan's size, weighs most. The
// limit plan is made again for the benchmarks after it.
void BM_LpExportThousand(benchmark::State &state)
{
    const int limit = test::LimitBatches();
    gFolder.reset();
    test::SetLimitBatches(kSmallPlanBatches);
    ExportInPairs(state, test::LimitFigure(kSmallPlanFigure));
    gFolder.reset();
    test::SetLimitBatches(limit);
}
BENCHMARK(BM_LpExportThousand)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

void BM_LpSolve(benchmark::State &state)
{
    if (!QFile::exists(ScriptPath()))
        MakeLPMatrix(test::LimitCalc(), *DataModule3, test::LimitPlan().Conn(),
                     LpExportForm::LpPlanning, LpFolder(), LpProgress());
    for (auto _ : state) {
        const LpSolverRun run = RunLpSolver(LpFolder(), ScriptPath(), LpProgress());
        if (!run.Ok)
            state.SkipWithError(run.Message.toStdString().c_str());
    }
}
BENCHMARK(BM_LpSolve)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LpSolveFloor(benchmark::State &state)
{
    const QByteArray report = ReadAll(LpFolder() + QStringLiteral("/WINLINDO.OUT"));
    const std::string script = ScriptPath().toStdString();
    const std::string rawReport = (LpFolder() + QStringLiteral("/raw.out")).toStdString();
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        std::FILE *in = std::fopen(script.c_str(), "rb");
        std::size_t read = 0;
        while (in && (read = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
            benchmark::DoNotOptimize(buffer.data());
        if (in)
            std::fclose(in);
        std::FILE *out = std::fopen(rawReport.c_str(), "wb");
        std::fwrite(report.constData(), 1, static_cast<std::size_t>(report.size()), out);
        std::fclose(out);
    }
}
BENCHMARK(BM_LpSolveFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- The solver program beside the command-line solvers ----

// The programme written as a free MPS file, a minimisation (a maximised
// objective negated), so that every solver reads the same model.
bool WriteFreeMps(const SolverProblem &p, const std::string &Path)
{
    std::FILE *out = std::fopen(Path.c_str(), "wb");
    if (!out)
        return false;
    const double sign = p.sense == ObjectiveSense::Maximize ? -1.0 : 1.0;
    auto row = [](int i) { return "R" + std::to_string(i + 1); };
    std::fprintf(out, "NAME LIMIT\nROWS\n N OBJ\n");
    for (int i = 0; i < p.rowCount(); ++i) {
        const double lo = p.rowLower[std::size_t(i)], up = p.rowUpper[std::size_t(i)];
        // A row bounded on both sides is an "L" row with a range.
        const char *kind = lo == up ? "E" : std::isinf(up) ? "G" : "L";
        std::fprintf(out, " %s %s\n", kind, row(i).c_str());
    }
    // Columns: each variable's objective and row coefficients.
    std::vector<std::vector<std::pair<int, double>>> columns(std::size_t(p.variableCount()));
    for (int i = 0; i < p.rowCount(); ++i)
        for (int k = p.rowStart[std::size_t(i)]; k < p.rowStart[std::size_t(i) + 1]; ++k)
            columns[std::size_t(p.index[std::size_t(k)])].emplace_back(i, p.value[std::size_t(k)]);
    std::fprintf(out, "COLUMNS\n");
    for (int j = 0; j < p.variableCount(); ++j) {
        const std::string &name = p.names[std::size_t(j)];
        std::fprintf(out, " %s OBJ %.17g\n", name.c_str(), sign * p.objective[std::size_t(j)]);
        for (const auto &[i, v] : columns[std::size_t(j)])
            std::fprintf(out, " %s %s %.17g\n", name.c_str(), row(i).c_str(), v);
    }
    std::fprintf(out, "RHS\n");
    for (int i = 0; i < p.rowCount(); ++i) {
        const double lo = p.rowLower[std::size_t(i)], up = p.rowUpper[std::size_t(i)];
        const double rhs = std::isinf(up) ? lo : up;
        if (rhs != 0 && !std::isinf(rhs))
            std::fprintf(out, " RHS %s %.17g\n", row(i).c_str(), rhs);
    }
    std::fprintf(out, "RANGES\n");
    for (int i = 0; i < p.rowCount(); ++i) {
        const double lo = p.rowLower[std::size_t(i)], up = p.rowUpper[std::size_t(i)];
        if (!std::isinf(lo) && !std::isinf(up) && lo != up)
            std::fprintf(out, " RNG %s %.17g\n", row(i).c_str(), up - lo);
    }
    std::fprintf(out, "BOUNDS\n");
    for (int j = 0; j < p.variableCount(); ++j) {
        const char *name = p.names[std::size_t(j)].c_str();
        const double lo = p.lower[std::size_t(j)], up = p.upper[std::size_t(j)];
        if (lo == up)
            std::fprintf(out, " FX BND %s %.17g\n", name, lo);
        else if (std::isinf(lo) && std::isinf(up))
            std::fprintf(out, " FR BND %s\n", name);
        else {
            if (std::isinf(lo))
                std::fprintf(out, " MI BND %s\n", name);
            else if (lo != 0)
                std::fprintf(out, " LO BND %s %.17g\n", name, lo);
            if (!std::isinf(up))
                std::fprintf(out, " UP BND %s %.17g\n", name, up);
        }
    }
    std::fprintf(out, "ENDATA\n");
    return std::fclose(out) == 0;
}

// The limit plan's model as the export writes it (Feasible false: the
// batches under way are held at their quantities, which the house and
// labour rows cannot all carry, so no point satisfies the model), or the
// same model without those lower bounds (Feasible: the same variables and
// rows, with an optimum), as the script and as free MPS.
struct LimitModel {
    QString script, mps;
    int variables = 0, rows = 0;
    double sign = 1; // of the free MPS file's objective to the script's
};

// The models of the plan of the current round (see main).
std::map<bool, LimitModel> gModels;

const LimitModel &LimitLpModel(bool Feasible)
{
    std::map<bool, LimitModel> &models = gModels;
    if (const auto it = models.find(Feasible); it != models.end())
        return it->second;
    if (!QFile::exists(ScriptPath()))
        MakeLPMatrix(test::LimitCalc(), *DataModule3, test::LimitPlan().Conn(),
                     LpExportForm::LpPlanning, LpFolder(), LpProgress());
    QByteArray text;
    for (const QByteArray &line : ReadAll(ScriptPath()).split('\n'))
        if (!Feasible || !line.startsWith("SLB "))
            text += line + '\n';
    text.chop(1);
    const QString name =
        LpFolder() + (Feasible ? QStringLiteral("/feasible") : QStringLiteral("/infeasible"));
    LimitModel &m = models[Feasible];
    m.script = name + QStringLiteral(".ltx");
    m.mps = name + QStringLiteral(".mps");
    QFile file(m.script);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    file.close();
    const SolverProblem problem = BuildSolverProblem(ParseSolverScript(text.toStdString()));
    m.variables = problem.variableCount();
    m.rows = problem.rowCount();
    m.sign = problem.sense == ObjectiveSense::Maximize ? -1.0 : 1.0;
    WriteFreeMps(problem, m.mps.toStdString());
    return m;
}

// Processor milliseconds (user and system) of one whole run of Program,
// its output thrown away, -1 when it failed: on a machine shared with
// other work they vary far less than its time on the clock.
double TimeProcess(const QString &Program, const QStringList &Arguments)
{
    std::vector<std::string> words{Program.toStdString()};
    for (const QString &a : Arguments)
        words.push_back(a.toStdString());
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return -1;
    auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

constexpr int kSolverRounds = 5;
// Times by model ("feasible", "infeasible") and side.
std::map<std::string, std::map<std::string, std::vector<double>>> gSolverMs;

// What a solver answered: whether the model has an optimum, none (no point
// satisfies it) or neither told, and the optimum's objective in the
// script's sense; Said: its own words.
struct SolverAnswer {
    enum Kind { Optimal, Infeasible, Other } kind = Other;
    double objective = 0;
    std::string said;
};
// The answers by model and side; a solver whose answer differs from the
// program's is printed as such, not with a time.
std::map<std::string, std::map<std::string, SolverAnswer>> gSolverAnswers;

// The text of a file, empty when it cannot be read.
std::string FileText(const QString &Path)
{
    return test::ReadFileRaw(Path.toStdString());
}

// The number after Key in Text (0 when there is none).
double NumberAfter(const std::string &Text, const std::string &Key)
{
    const std::size_t at = Text.find(Key);
    return at == std::string::npos ? 0 : std::strtod(Text.c_str() + at + Key.size(), nullptr);
}

// The first line of Text.
std::string FirstLine(const std::string &Text)
{
    std::string line = Text.substr(0, Text.find_first_of("\r\n"));
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// The program's report: its banner and "OBJECTIVE VALUE".
SolverAnswer ProgramAnswer(const QString &Report)
{
    const std::string text = FileText(Report);
    SolverAnswer a;
    a.said = FirstLine(text);
    if (a.said.find("OPTIMUM FOUND") != std::string::npos) {
        a.kind = SolverAnswer::Optimal;
        a.objective = NumberAfter(text, "OBJECTIVE VALUE");
    } else if (a.said.find("INFEASIBLE") != std::string::npos) {
        a.kind = SolverAnswer::Infeasible;
    }
    return a;
}

// Clp's solution file: "<status> - objective value <number>".
SolverAnswer ClpAnswer(const QString &Solution, double Sign)
{
    const std::string text = FileText(Solution);
    SolverAnswer a;
    a.said = FirstLine(text);
    const std::string status = a.said.substr(0, a.said.find(" - "));
    if (status == "Optimal") {
        a.kind = SolverAnswer::Optimal;
        a.objective = Sign * NumberAfter(a.said, "objective value");
    } else if (status.find("nfeasible") != std::string::npos) {
        a.kind = SolverAnswer::Infeasible;
    }
    return a;
}

// Glpsol's printed solution: "Status: ..." and "Objective: OBJ = ...".
SolverAnswer GlpsolAnswer(const QString &Output, double Sign)
{
    const std::string text = FileText(Output);
    SolverAnswer a;
    const std::size_t at = text.find("Status:");
    a.said = at == std::string::npos ? std::string() : FirstLine(text.substr(at));
    if (a.said.find("INFEASIBLE") != std::string::npos
        || a.said.find("EMPTY") != std::string::npos) {
        a.kind = SolverAnswer::Infeasible;
    } else if (a.said.find("OPTIMAL") != std::string::npos) {
        a.kind = SolverAnswer::Optimal;
        a.objective = Sign * NumberAfter(text, "OBJ =");
    }
    return a;
}

// Whether Theirs is the program's answer: the same kind, and an optimum
// within a millionth of the program's.
bool SameAnswer(const SolverAnswer &Program, const SolverAnswer &Theirs)
{
    if (Program.kind != Theirs.kind || Program.kind == SolverAnswer::Other)
        return false;
    return Program.kind != SolverAnswer::Optimal
           || std::abs(Program.objective - Theirs.objective)
                  <= 1e-6 * std::max(1.0, std::abs(Program.objective));
}

void WholeSolvers(benchmark::State &state, bool Feasible)
{
    const LimitModel &m = LimitLpModel(Feasible);
    const QString report = LpFolder() + QStringLiteral("/solver.out");
    struct Side {
        const char *name;
        QString program;
        QStringList arguments;
        // The side's answer, read from what its last run wrote.
        std::function<SolverAnswer()> answer;
    };
    std::vector<Side> sides{{"brumeo-lpsolver",
                             LpFolder() + QStringLiteral("/brumeo-lpsolver"),
                             {m.script, report},
                             [report] { return ProgramAnswer(report); }}};
    const QString clpOut = LpFolder() + QStringLiteral("/clp.out");
    if (const QString clp = QStandardPaths::findExecutable(QStringLiteral("clp")); !clp.isEmpty())
        sides.push_back({"clp",
                         clp,
                         {m.mps, QStringLiteral("-solve"), QStringLiteral("-solution"), clpOut,
                          QStringLiteral("-quit")},
                         [clpOut, &m] { return ClpAnswer(clpOut, m.sign); }});
    if (const QString glpsol = QStandardPaths::findExecutable(QStringLiteral("glpsol"));
        !glpsol.isEmpty()) {
        // Its default run, and the run without its presolver.
        const QString out = LpFolder() + QStringLiteral("/glpsol.out");
        sides.push_back({"glpsol",
                         glpsol,
                         {QStringLiteral("--freemps"), m.mps, QStringLiteral("-o"), out},
                         [out, &m] { return GlpsolAnswer(out, m.sign); }});
        const QString plain = LpFolder() + QStringLiteral("/glpsol-nopresol.out");
        sides.push_back({"glpsol --nopresol",
                         glpsol,
                         {QStringLiteral("--freemps"), m.mps, QStringLiteral("--nopresol"),
                          QStringLiteral("-o"), plain},
                         [plain, &m] { return GlpsolAnswer(plain, m.sign); }});
    }
    auto &times = gSolverMs[Feasible ? "feasible" : "infeasible"];
    std::size_t round = 0;
    for (auto _ : state) {
        for (std::size_t t = 0; t < sides.size(); ++t) {
            const Side &side = sides[(t + round) % sides.size()];
            const double ms = TimeProcess(side.program, side.arguments);
            if (ms < 0)
                state.SkipWithError((std::string(side.name) + " did not finish").c_str());
            times[side.name].push_back(ms);
        }
        ++round;
    }
    for (const Side &side : sides)
        gSolverAnswers[Feasible ? "feasible" : "infeasible"][side.name] = side.answer();
}

void BM_SolverProcessFeasible(benchmark::State &state)
{
    WholeSolvers(state, true);
}
BENCHMARK(BM_SolverProcessFeasible)->Unit(benchmark::kMillisecond)->Iterations(kSolverRounds);

void BM_SolverProcessInfeasible(benchmark::State &state)
{
    WholeSolvers(state, false);
}
BENCHMARK(BM_SolverProcessInfeasible)->Unit(benchmark::kMillisecond)->Iterations(kSolverRounds);

void PrintSolverTable()
{
    if (gSolverMs.empty())
        return;
    std::printf("\n%-11s %-16s %17s %17s %12s %5s\n", "model", "solver", "min/median cpu ms",
                "program cpu ms", "pair ratio", "goal");
    for (const auto &[model, times] : gSolverMs) {
        const auto program = times.find("brumeo-lpsolver");
        if (program == times.end())
            continue;
        const LimitModel &m = LimitLpModel(model == "feasible");
        std::printf("%s: %d variables x %d rows\n", model.c_str(), m.variables, m.rows);
        const test::MinMedian own = test::MinAndMedian(program->second);
        auto &answers = gSolverAnswers[model];
        const SolverAnswer &ours = answers[program->first];
        std::printf("%-11s %-16s answers \"%s\", objective %.2f\n", model.c_str(),
                    program->first.c_str(), ours.said.c_str(), ours.objective);
        for (const auto &[name, ms] : times) {
            if (name == program->first)
                continue;
            if (const SolverAnswer &theirs = answers[name]; !SameAnswer(ours, theirs)) {
                std::printf("%-11s %-16s DISAGREES: answers \"%s\"%s\n", model.c_str(),
                            name.c_str(), theirs.said.c_str(),
                            theirs.kind == SolverAnswer::Optimal
                                ? (", objective " + std::to_string(theirs.objective)).c_str()
                                : "");
                continue;
            }
            const test::MinMedian theirs = test::MinAndMedian(ms);
            const test::MinMedian ratio = test::PairRatios(program->second, ms);
            std::printf("%-11s %-16s %8.1f/%-8.1f %8.1f/%-8.1f %5.2f/%-6.2f %5.1f\n", model.c_str(),
                        name.c_str(), theirs.min, theirs.median, own.min, own.median, ratio.min,
                        ratio.median, 1.0);
        }
    }
}

void PrintTable(const test::FloorReporter &Times)
{
    test::PrintPairedHeader();
    const std::string grouped = test::LimitFigure("LpExport", test::LimitOrder::Grouped);
    const std::string timed = test::LimitFigure("LpExport", test::LimitOrder::Time);
    for (const std::string &figure :
         {grouped, timed, test::LimitFigure(kSmallPlanFigure, test::LimitOrder::Grouped),
          test::LimitFigure(kSmallPlanFigure, test::LimitOrder::Time)})
        if (const auto t = test::PairedFigures().find(figure); t != test::PairedFigures().end())
            test::PrintPairedLine(figure, t->second, 0);
    std::printf("(target of LpExport: 3000 ms)\n");
    // The time order beside the grouped plan: the rounds ran one after the
    // other, so their medians are compared, not pairs.
    const auto a = test::PairedFigures().find(grouped), b = test::PairedFigures().find(timed);
    if (a != test::PairedFigures().end() && b != test::PairedFigures().end()
        && !a->second.program.empty() && !b->second.program.empty()) {
        const double ratio = test::MinAndMedian(b->second.program).median
                             / test::MinAndMedian(a->second.program).median;
        std::printf("LpExport in time order / grouped, median cpu: %.2f, goal at most 1.10: %s\n",
                    ratio, ratio <= 1.10 ? "met" : "NOT met");
    }
    if (const double solve = Times.Time("LpSolve"); solve >= 0)
        std::printf("LpSolve %.1f ms, no floor (its files alone, raw: %.1f ms)\n", solve,
                    Times.Time("LpSolveFloor"));
}

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    const auto tables = [](const brumeo::test::FloorReporter &Times) {
        brumeo::PrintTable(Times);
        brumeo::PrintSolverTable();
        brumeo::PrintImportTable();
    };
    // Each round's plan has its LP folder and models of its own.
    const auto rounds =
        [orders = brumeo::test::LimitOrderRounds(argc, argv)](const std::function<void()> &Run) {
            orders([&] {
                Run();
                brumeo::gModels.clear();
                brumeo::gFolder.reset();
            });
        };
    return brumeo::test::RunFloorBenchmarks(
        argc, argv, tables,
        [] {
            brumeo::gFolder.reset();
            brumeo::test::FreeLimitPlan();
        },
        rounds);
}
