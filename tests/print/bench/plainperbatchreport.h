#pragma once

// The gross-margin report per batch ("6 - Bidr.kalk/omg") to its CSV file
// and to PDF pages written the plainest way, for its floors: the reported
// batches read from the plan's rows with one ordered statement of the
// sqlite3 API (every crop with its batches, each batch with its stored
// results and its last row's time point), each batch's figures worked out
// with the report's formulas on plain numbers, the numbers formatted by hand
// (rounded, with the locale's separators), and the same bytes written, or
// the same cells' texts written as PDF operators.
//
// Only what the limit plan's report needs: every crop (the report's "Alla"
// setting, grouped by crop), the whole plan's house group.

#include "tests/print/bench/plainperbatchrows.h"

#include <QString>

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

// What the report's pages take besides the rows and the report settings:
// the page's margins and row height, the texts of the page header, the
// titles and the plan type's labels, the width of the last pass's unit cell
// as the report measures it and what the rows give up for it, and the fuel
// cost of the empty area (worked out by the calculation, not from the rows).
// Positions and widths in tenths of a millimetre.
struct PlainPageSettings {
    double left = 0, top = 0, right = 0;
    double lineHeight = 0;
    int number = 0; // the printout's number in "Sida: number:page"
    QString planLine, stamp, version, database;
    QString title1, title2; // of the first pass, of the others
    QString quantity1, quantity2, areaMargin, yield, unit;
    double unitWidth = 50, shift = 0;
    int produktionstyp = 0;
    bool all = true, perProduct = false;
    double emptyAreaFuel = 0;
    char thousand = ' ';
};

// A text drawn on a page, where its cell stands and in which font; placed
// is false for the texts set against the right margin by their measured
// width.
struct PlainPageText {
    QString text;
    double left = 0, top = 0;
    bool placed = true;
    QString font;
    double size = 0;
    bool bold = false;
};
using PlainPageTexts = std::vector<std::vector<PlainPageText>>;

class PlainPerBatchReport {
public:
    explicit PlainPerBatchReport(PlainReportSettings Settings);
    ~PlainPerBatchReport();

    // The CSV file's bytes from the rows of Db.
    std::string Csv(sqlite3 *Db);
    // The report's pages from the rows of Db written into the PDF file Path;
    // with Texts, the non-empty texts written, page by page. The pages
    // written; none when the file could not be written.
    int Pdf(sqlite3 *Db, const PlainPageSettings &Page, const QString &Path,
            PlainPageTexts *Texts = nullptr);

private:
    void Read(sqlite3 *Db);

    PlainReportSettings s_;
    std::vector<PlainGroup> groups_;
};

} // namespace brumeo::test
