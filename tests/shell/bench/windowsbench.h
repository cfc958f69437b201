#pragma once

namespace brumeo::test {

// bench_shell --windows [--runs N]: every window the main menu opens on the
// plan at the model's limits, timed (windows_bench.cpp).
int RunWindowsBenchmark(int argc, char **argv);

// bench_shell --houses-close [--runs N]: the houses window closed after a
// house every batch uses got another code, on the plan at the model's
// limits in both orders, beside its floor (housesclose_bench.cpp).
int RunHousesCloseBenchmark(int argc, char **argv);

} // namespace brumeo::test
