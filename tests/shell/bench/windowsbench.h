#pragma once

namespace brumeo::test {

// bench_shell --windows [--runs N]: every window the main menu opens on the
// plan at the model's limits, timed (windows_bench.cpp).
int RunWindowsBenchmark(int argc, char **argv);

} // namespace brumeo::test
