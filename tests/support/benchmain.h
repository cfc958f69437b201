#pragma once

// Entries of the benchmark programs: the registered benchmarks run under an
// offscreen application object.

#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "tests/support/benchfloor.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>

#include <unistd.h>

namespace brumeo::test {

inline int RunOffscreenBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// How the registered benchmarks run: Rounds calls Run once for each round
// (none given: one round).
using BenchmarkRounds = std::function<void(const std::function<void()> &Run)>;

// For benchmarks of the program's own work: the program's application
// object, and message boxes answered OK without a window. AtEnd runs after
// the benchmarks, before the program's globals go (to free a fixture plan).
// Reporter, when given, shows the runs instead of the console's default.
inline int RunProgramBenchmarks(int argc, char **argv, const std::function<void()> &AtEnd = {},
                                benchmark::BenchmarkReporter *Reporter = nullptr,
                                const BenchmarkRounds &Rounds = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    SetMessageHandler([](const MessageRequest &) { return ModalResult::Ok; });
    benchmark::Initialize(&argc, argv);
    const auto run = [Reporter] {
        // (A reporter of the program's own each round: the library's own
        // serves one round only.)
        benchmark::ConsoleReporter console(isatty(STDOUT_FILENO)
                                               ? benchmark::ConsoleReporter::OO_Defaults
                                               : benchmark::ConsoleReporter::OO_Tabular);
        benchmark::RunSpecifiedBenchmarks(Reporter ? Reporter : &console);
    };
    if (Rounds)
        Rounds(run);
    else
        run();
    benchmark::Shutdown();
    if (AtEnd)
        AtEnd();
    return 0;
}

// RunProgramBenchmarks with the times kept by name: PrintTable prints them
// (each figure beside its floor) before AtEnd.
inline int RunFloorBenchmarks(int argc, char **argv,
                              const std::function<void(const FloorReporter &)> &PrintTable,
                              const std::function<void()> &AtEnd,
                              const BenchmarkRounds &Rounds = {})
{
    FloorReporter reporter;
    return RunProgramBenchmarks(
        argc, argv,
        [&] {
            PrintTable(reporter);
            if (AtEnd)
                AtEnd();
        },
        &reporter, Rounds);
}

} // namespace brumeo::test
