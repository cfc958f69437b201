#pragma once

// Entry of a benchmark program that draws or lays out with Qt: runs the
// registered benchmarks under an offscreen application object.

#include <QApplication>
#include <benchmark/benchmark.h>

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

} // namespace brumeo::test
