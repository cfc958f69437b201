#include "core/model/calcstate.h"
#include "core/model/gmresult.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace brumeo {
namespace {

// A booking written column by column, ahead of what it holds and behind it,
// reads back what was written and 0 everywhere else, also after it was
// given back to its size and in a copy that goes its own way.
TEST(BookedArea, ColumnsWrittenInAnyOrderReadBackAndTheRestReadZero)
{
    BookedArea a;
    const BookedArea &read = a;
    EXPECT_EQ(read[0], 0);
    EXPECT_EQ(read.begin(), read.end());
    const std::vector<std::pair<int, double>> written = {
        {10, 1.5}, {11, 2.5}, {14, 4}, {7, 0.25}, {RlView::low(), 9}, {RlView::high(), 8}};
    for (const auto &[c, v] : written)
        a[c] += v;
    a.ShrinkToFit();
    a[12] += 3;
    for (int c = RlView::low(); c <= RlView::high(); ++c) {
        double expected = c == 12 ? 3 : 0;
        for (const auto &[w, v] : written)
            if (w == c)
                expected = v;
        ASSERT_EQ(read[c], expected) << c;
    }
    EXPECT_EQ(read.end() - read.begin(), RlView::size());

    BookedArea copy = a;
    copy[10] = 99;
    EXPECT_EQ(read[10], 1.5);
    EXPECT_EQ(std::as_const(copy)[10], 99);
    EXPECT_EQ(std::as_const(copy)[RlView::high()], 8);
    copy = BookedArea();
    EXPECT_EQ(std::as_const(copy)[10], 0);
}

GMStoredResults::Row RowOf(double Seed)
{
    GMStoredResults::Row row{};
    for (std::size_t n = 0; n < row.size(); n += 3)
        row[n] = Seed + static_cast<double>(n);
    return row;
}

// The rows kept are told from any row that differs in one number, however
// little, and from the same numbers in other columns; a batch forgotten, or
// all of them, is asked again; thousands of batches kept at once stay each
// its own.
TEST(GMStoredResults, RowsAreKnownOnlyWithTheirOwnNumbers)
{
    GMStoredResults::PackedRows rows;
    const GMStoredResults::Row row = RowOf(1);
    EXPECT_FALSE(rows.Holds(7, row));
    rows.Keep(7, row);
    EXPECT_TRUE(rows.Holds(7, row));
    EXPECT_FALSE(rows.Holds(8, row));

    GMStoredResults::Row changed = row;
    changed[45] = std::nextafter(changed[45], 1.0);
    EXPECT_FALSE(rows.Holds(7, changed));
    changed = row;
    changed[0] = -0.0;
    changed[1] = row[0];
    EXPECT_FALSE(rows.Holds(7, changed)) << "the same numbers in other columns";
    rows.Keep(7, changed);
    EXPECT_TRUE(rows.Holds(7, changed));
    EXPECT_FALSE(rows.Holds(7, row));

    rows.erase(7);
    EXPECT_FALSE(rows.Holds(7, changed));
    rows.Keep(7, row);
    EXPECT_TRUE(rows.Holds(7, row));

    constexpr int kBatches = 20000;
    for (int r = 1; r <= kBatches; ++r)
        rows.Keep(r * 3, RowOf(r));
    for (int r = 1; r <= kBatches; r += 2)
        rows.erase(r * 3);
    for (int r = 1; r <= kBatches; ++r) {
        ASSERT_EQ(rows.Holds(r * 3, RowOf(r)), r % 2 == 0) << r;
        ASSERT_FALSE(rows.Holds(r * 3, RowOf(r + 1))) << r;
    }
    rows.clear();
    EXPECT_FALSE(rows.Holds(6, RowOf(2)));
}

} // namespace
} // namespace brumeo
