// The checks of a batch's time points when the crop form's end field or
// batch-row grid is left: the longest span and the order of the rows.

#include "crops/rules/batchrowchecks.h"

#include "core/time/timeaxis.h"
#include "tests/support/fixtureplan.h"

#include <gtest/gtest.h>

namespace brumeo::test {
namespace {

class BatchRowChecksTest : public ::testing::Test {
protected:
    BatchRowChecksTest() { plan.AddTimeAxis(2020, 1, 400); }
    // The period text of axis slot i.
    static QString At(int i) { return TimeAxis[i].TmSW.trimmed(); }
    FixturePlan plan;
};

TEST_F(BatchRowChecksTest, SpanRunsFromTheEarliestToTheLatestPointOfStartEndAndRows)
{
    const struct Case {
        int start, end;        // 0: off the axis
        std::vector<int> rows; // -1: a row without time
        int span;
    } cases[] = {
        {10, 20, {12, 15, 18}, 10}, // start and end outside the rows
        {14, 16, {12, 15, 18}, 6},  // the rows outside start and end
        {0, 0, {12, 15, 18}, 6},    // no start or end: the rows
        {10, 20, {-1, 15, -1}, 10}, // rows without time: start and end
        {10, 20, {}, 0},            // no rows at all
        {1, 322, {5}, 321},
    };
    for (const Case &c : cases) {
        std::vector<BatchRowTime> rows;
        for (int t : c.rows)
            rows.push_back({static_cast<int>(rows.size()) + 1, t < 0 ? QString() : At(t)});
        EXPECT_EQ(BatchRowSpan(c.start ? At(c.start) : QStringLiteral("x"),
                               c.end ? At(c.end) : QString(), rows),
                  c.span)
            << c.start << "-" << c.end;
    }
}

TEST_F(BatchRowChecksTest, TheFirstFaultyRowIsNamed)
{
    const QString span = QStringLiteral("Kulturlängden får ej överskrida  320  perioder ");
    const QString order = QStringLiteral("Veckonummer måste vara större än på föreg. rad! ");
    const struct Case {
        std::vector<int> rows; // -1: no time
        int radNr;
        QString message;
    } cases[] = {
        {{12, 12, 15}, 0, {}}, // equal times on consecutive rows are accepted
        {{-1, 12, 15}, 1, QStringLiteral("Felaktig tidsangivelse på rad 1")},
        {{12, 15, -1}, 3, QStringLiteral("Felaktig tidsangivelse på rad 3")},
        {{12, 15, 14, 10}, 3, order},
        {{12, 340}, 0, span},  // the span is checked before the order
        {{340, 12}, 2, order}, // rows running backwards span nothing
    };
    for (const Case &c : cases) {
        std::vector<BatchRowTime> rows;
        for (int t : c.rows)
            rows.push_back({static_cast<int>(rows.size()) + 1, t < 0 ? QString() : At(t)});
        const BatchRowFault fault = CheckBatchRowTimes(At(12), At(13), rows);
        EXPECT_EQ(fault.RadNr, c.radNr) << c.rows.size();
        EXPECT_EQ(fault.Message.toStdString(), c.message.toStdString());
    }
}

} // namespace
} // namespace brumeo::test
