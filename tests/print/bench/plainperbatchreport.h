#pragma once

// The gross-margin report per batch ("6 - Bidr.kalk/omg") to its CSV file
// written the plainest way, for its floor: the reported batches read from
// the plan's rows with one ordered statement of the sqlite3 API (every crop
// with its batches, each batch with its stored results and its last row's
// time point), each batch's figures worked out with the report's formulas
// on plain numbers, the numbers formatted by hand (rounded, with the
// locale's decimal separator) and the same bytes written.
//
// Only what the limit plan's report needs: every crop (the report's "Alla"
// setting, grouped by crop), the whole plan's house group.

#include <sqlite3.h>

#include <array>
#include <string>
#include <vector>

namespace brumeo::test {

// What the report takes from the plan's header and the program's settings
// besides the rows, taken once before the runs: texts in the files' code
// page (Windows-1252).
struct PlainReportSettings {
    std::string planStart; // the plan's first period
    std::string planEnd;   // the first period after the plan
    int comparisonDays = 1;
    char decimal = ',';
    std::array<std::string, 32> heading1, heading2; // calculation rows 1..31
    std::array<std::string, 9> yieldUnits;          // by crop type, with a blank before
};

// The settings of the open plan (the report's own header and texts).
PlainReportSettings PlainReportSettingsOfPlan();

class PlainPerBatchReport {
public:
    explicit PlainPerBatchReport(PlainReportSettings Settings);
    ~PlainPerBatchReport();

    // The CSV file's bytes from the rows of Db.
    std::string Csv(sqlite3 *Db);

private:
    struct Batch;
    struct Group;
    void Read(sqlite3 *Db);

    PlainReportSettings s_;
    std::vector<Group> groups_;
};

} // namespace brumeo::test
