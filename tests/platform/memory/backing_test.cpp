#include "platform/memory/fillahead.h"
#include "platform/memory/heapahead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace brumeo {
namespace {

// A table of several huge pages, starting on one, as the loader's lists do.
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kTableWords = (std::size_t(5) << 20) / sizeof(std::uint64_t);
alignas(kHugePage) std::uint64_t gTable[kTableWords];

std::uint64_t Pattern(std::size_t i, std::uint64_t seed)
{
    return (i + 1) * 0x9E3779B97F4A7C15ull ^ seed;
}

// Backing memory ahead never changes what it holds: a table filled again
// over an earlier filling, memory beside a backed range, and heap blocks in
// use while the heap is backed ahead keep their contents.
TEST(MemoryBacking, KeepsWhatTheMemoryHolds)
{
    // The table filled a first time, then half of it again through a new
    // filling, as a second load fills its lists.
    for (int pass = 0; pass < 2; ++pass) {
        FillAhead ahead(gTable, gTable + kTableWords);
        const std::size_t words = pass == 0 ? kTableWords : kTableWords / 2;
        for (std::size_t i = 0; i < words; ++i) {
            ahead.Reach(gTable + i + 1);
            gTable[i] = Pattern(i, pass);
        }
    }
    for (std::size_t i = 0; i < kTableWords; ++i)
        ASSERT_EQ(gTable[i], Pattern(i, i < kTableWords / 2 ? 1 : 0)) << i;

    // Heap blocks of every size, in use while the heap is backed by huge
    // pages around them and ahead of them.
    std::vector<std::unique_ptr<std::uint64_t[]>> blocks;
    const std::size_t sizes[] = {3, 100, 5000, 70000, 300000};
    for (int round = 0; round < 20; ++round)
        for (const std::size_t words : sizes) {
            blocks.emplace_back(new std::uint64_t[words]);
            for (std::size_t i = 0; i < words; ++i)
                blocks.back()[i] = Pattern(i, words);
        }
    BackHeapAhead(std::size_t(6) << 20);
    BackByHugePages(blocks[7].get(), blocks[7].get() + sizes[7 % 5]);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::size_t words = sizes[b % 5];
        for (std::size_t i = 0; i < words; ++i)
            ASSERT_EQ(blocks[b][i], Pattern(i, words)) << b << " " << i;
    }
    // The backed heap is handed out again, writable.
    std::unique_ptr<char[]> more(new char[std::size_t(4) << 20]());
    EXPECT_EQ(more[(std::size_t(4) << 20) - 1], 0);
}

} // namespace
} // namespace brumeo
