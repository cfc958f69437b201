#pragma once

// Small gross-margin reports for the page and CSV tests, and a reading of
// a recorded document row by row.

#include "platform/printengine/printdocument.h"
#include "print/economic/grossmarginbatches.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace brumeo::test {

// Calculation headings "A<row>" and "B<row>"; plan type 1, a week as
// area-time unit, all crops, grouped by crop, no groups.
GrossMarginReport EmptyReport(GrossMarginKind kind);

// Two batches of one crop group "Rosor" / "ROS":
// - "ROS" "2011-012" (type 1, 2 thousand, own plants, within the plan);
// - "STI" "2011-005" (cuttings, 1 thousand, internal sale with outside
//   revenue 3000 of 5000, running at the plan start).
GrossMarginReport TwoBatchReport(GrossMarginKind kind);

// A batch of the given crop type with plain values, within the plan.
GrossMarginBatch PlainBatch(const QString &ID, int KulturTyp, double Antal = 1);

// The text rows of a page below its page header, top to bottom: the cells
// of one row (equal top) in writing order, each "<right edge><L|R>:<text>";
// blank cells are left out. Lines are written as "----".
QStringList PageRows(const PrintPage &page);

// The rectangles (left and right edges) of the row whose first cell is the
// given text, on the page.
std::vector<std::pair<double, double>> RowCells(const PrintPage &page, const QString &firstText);

} // namespace brumeo::test
