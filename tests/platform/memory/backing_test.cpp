#include "platform/memory/fillahead.h"
#include "platform/memory/hugepagealigned.h"
#include "platform/memory/zeropages.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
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
// over an earlier filling keeps what the new filling did not reach.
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
}

// Without huge pages (disabled for the process, as on a system that has
// none) the table is backed only a short stretch ahead: a table of 8 MB
// filled to its first 1 MB holds the pages of that megabyte and at most
// sixteen more. The process is a child of its own, so that the setting
// leaves the tests alone.
TEST(MemoryBacking, WithoutHugePagesLittleMoreThanThePagesFilledIsTouched)
{
    constexpr std::size_t kBytes = std::size_t(8) << 20, kFilled = std::size_t(1) << 20;
    constexpr std::size_t kPage = 4096;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0)
            _exit(2);
        void *mapped =
            mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            _exit(2);
        auto *table = static_cast<unsigned char *>(mapped);
        FillAhead ahead(table, table + kBytes);
        for (std::size_t i = 0; i < kFilled; i += 64) {
            ahead.Reach(table + i + 64);
            table[i] = 1;
        }
        std::vector<unsigned char> resident(kBytes / kPage);
        if (mincore(mapped, kBytes, resident.data()) != 0)
            _exit(2);
        std::size_t pages = 0;
        for (const unsigned char r : resident)
            pages += r & 1;
        _exit(pages >= kFilled / kPage && pages <= kFilled / kPage + 16 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: pages past the filling were touched";
}

// The pages of Begin..Begin+Bytes the process holds.
std::size_t ResidentPages(void *Begin, std::size_t Bytes)
{
    std::vector<unsigned char> resident(Bytes / 4096);
    if (mincore(Begin, Bytes, resident.data()) != 0)
        return SIZE_MAX;
    std::size_t pages = 0;
    for (const unsigned char r : resident)
        pages += r & 1;
    return pages;
}

// Whether the system gives huge pages only to memory they are asked for
// (set to "always", it gives them to any memory first touched).
bool HugePagesOnlyWhereAsked()
{
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(setting, modes);
    return modes.find("[madvise]") != std::string::npos;
}

// A filling long enough to be worth a huge page, in a table whose room
// reaches past it, takes the whole huge page it ends in and nothing past
// it; BackedEnd says so, and giving back up to there leaves nothing of the
// table held. A short filling takes no more than its stretch ahead, and
// one whose table ends within the huge page takes no huge page.
TEST(MemoryBacking, AFillingWorthAHugePageTakesTheOneItEndsIn)
{
    if (!HugePagesGiven())
        GTEST_SKIP() << "the system gives no huge pages";
    constexpr std::size_t kPage = 4096, kHugePages = 3;
    const struct {
        std::size_t filled, owned;
        bool huge;
    } cases[] = {{kHugePageWorthFrom, kHugePages * kHugePage, true},
                 {kHugePage + kHugePageWorthFrom, kHugePages * kHugePage, true},
                 {kHugePageWorthFrom - kPage, kHugePages * kHugePage, false},
                 {kHugePageWorthFrom, kHugePage - kPage, false}};
    const bool onlyWhereAsked = HugePagesOnlyWhereAsked();
    for (const auto &c : cases) {
        // Where the system gives huge pages unasked, a filling takes one
        // whether it is worth it or not.
        if (!c.huge && !onlyWhereAsked)
            continue;
        // A table of its own, starting on a huge page.
        void *mapped = mmap(nullptr, (kHugePages + 1) * kHugePage, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(mapped, MAP_FAILED);
        auto *table = reinterpret_cast<unsigned char *>(
            (reinterpret_cast<std::uintptr_t>(mapped) + kHugePage - 1) & ~(kHugePage - 1));
        {
            FillAhead ahead(table, table + c.filled, table + c.owned);
            for (std::size_t i = 0; i < c.filled; i += 64) {
                ahead.Reach(table + i + 64);
                table[i] = 1;
            }
        }
        const std::size_t filledPages = c.filled / kPage;
        const std::size_t held = ResidentPages(table, kHugePages * kHugePage);
        void *backed = BackedEnd(table, table + c.filled, table + c.owned);
        if (c.huge) {
            EXPECT_EQ(backed, table + (c.filled + kHugePage - 1) / kHugePage * kHugePage)
                << c.filled;
            // The system may give small pages where it has no huge one free.
            EXPECT_LE(held, (c.filled + kHugePage - 1) / kHugePage * kHugePage / kPage) << c.filled;
        } else {
            EXPECT_EQ(backed, table + c.filled) << c.filled << " " << c.owned;
            EXPECT_LE(held, filledPages + 16) << c.filled << " " << c.owned;
        }
        EXPECT_GE(held, filledPages);
        ZeroAndGiveBack(table,
                        static_cast<std::size_t>(static_cast<unsigned char *>(backed) - table));
        EXPECT_EQ(ResidentPages(table, kHugePages * kHugePage), 0u) << c.filled << " " << c.owned;
        munmap(mapped, (kHugePages + 1) * kHugePage);
    }
}

// A table of a huge page or more starts on a huge page (so that the whole
// huge pages it fills can be backed by them); a smaller one is allocated as
// usual. Either keeps what it holds when it grows past the other.
TEST(MemoryBacking, LargeTablesStartOnAHugePage)
{
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    const struct {
        std::size_t words;
        bool aligned;
    } cases[] = {{1, false},
                 {kHugePage / kWord - 1, false},
                 {kHugePage / kWord, true},
                 {3 * kHugePage / kWord / 2, true}};
    for (const auto &c : cases) {
        std::vector<std::uint64_t, HugePageAligned<std::uint64_t>> table;
        table.reserve(c.words);
        if (c.aligned) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(table.data()) % kHugePage, 0u) << c.words;
        }
        for (std::size_t i = 0; i < c.words; ++i)
            table.push_back(Pattern(i, c.words));
        // Grown past the threshold from below, or shrunk below it from above.
        table.push_back(Pattern(c.words, c.words));
        table.shrink_to_fit();
        ASSERT_EQ(table.size(), c.words + 1);
        for (std::size_t i = 0; i <= c.words; ++i)
            ASSERT_EQ(table[i], Pattern(i, c.words)) << c.words << " " << i;
    }
}

} // namespace
} // namespace brumeo
