#pragma once

// Pieces of the benchmarks that print each figure beside its floor (the
// same database work done with the plain sqlite3 API).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace brumeo::test {

// Steps stmt to its end reading every column of every row by its type, and
// resets it; the sum keeps the reads from being left out.
inline std::int64_t StepAll(sqlite3_stmt *stmt)
{
    std::int64_t sum = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                sum += sqlite3_column_int64(stmt, c);
                break;
            case SQLITE_FLOAT:
                sum += static_cast<std::int64_t>(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_TEXT:
                sum += reinterpret_cast<const char *>(sqlite3_column_text(stmt, c))[0];
                sum += sqlite3_column_bytes(stmt, c);
                break;
            case SQLITE_BLOB:
                sum += sqlite3_column_bytes(stmt, c);
                break;
            default:
                break;
            }
        }
    }
    sqlite3_reset(stmt);
    return sum;
}

// The console's report, keeping each benchmark's time per iteration (in
// the unit it was set to) by its name for a table at the end.
class FloorReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                ms[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> ms;
};

} // namespace brumeo::test
