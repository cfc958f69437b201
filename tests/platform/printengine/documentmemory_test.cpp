#include "platform/printengine/documentmemory.h"
#include "platform/memory/leakchecker.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace brumeo {
namespace {

// Requests small and large, of every alignment, each served aligned, apart
// from every other and writable to its end; a request larger than a block
// gets a block of its own.
TEST(DocumentMemory, ServesEveryRequestAlignedAndApart)
{
    DocumentMemory memory;
    const struct {
        std::size_t bytes, alignment;
    } cases[] = {{1, 1},        {88, 8},  {62000, 8},          {3, 2},    {64, 64},
                 {5u << 20, 8}, {24, 16}, {(2u << 20) - 8, 8}, {7, 4096}, {100, 8}};
    struct Served {
        std::uintptr_t start;
        std::size_t bytes;
    };
    std::vector<Served> served;
    for (const auto &c : cases) {
        void *p = memory.allocate(c.bytes, c.alignment);
        const auto start = reinterpret_cast<std::uintptr_t>(p);
        EXPECT_EQ(start % c.alignment, 0u) << c.bytes;
        std::memset(p, 0xAB, c.bytes);
        for (const Served &s : served)
            EXPECT_TRUE(start >= s.start + s.bytes || start + c.bytes <= s.start) << c.bytes;
        served.push_back({start, c.bytes});
    }
    EXPECT_GE(memory.Reserved(), std::size_t(7) << 20);
    // A vector in the memory grows as any.
    std::pmr::vector<int> numbers(&memory);
    for (int i = 0; i < 100000; ++i)
        numbers.push_back(i);
    EXPECT_EQ(numbers[99999], 99999);
}

// The next document takes the blocks of one gone, as they are, up to 64 MB
// of them; the rest go back to the system.
TEST(DocumentMemory, TheNextDocumentTakesUpTo64MBOfTheBlocksOfOneGone)
{
    // Each request takes a block of its own (two do not fit one block).
    constexpr std::size_t kRequest = std::size_t(3) << 19;
    constexpr int kBlocks = 40;
    {
        DocumentMemory memory;
        for (int i = 0; i < kBlocks; ++i)
            std::memset(memory.allocate(kRequest, 8), 0xCD, kRequest);
    }
    // A block taken again holds what the document gone wrote; one the
    // system gives anew is cleared.
    DocumentMemory next;
    int taken = 0;
    for (int i = 0; i < kBlocks; ++i) {
        auto *p = static_cast<unsigned char *>(next.allocate(kRequest, 8));
        taken += p[0] == 0xCD && p[kRequest - 1] == 0xCD;
        std::memset(p, i, kRequest);
        EXPECT_EQ(p[kRequest - 1], i);
    }
    EXPECT_EQ(taken, 32);
    EXPECT_EQ(next.Reserved(), std::size_t(kBlocks) * (std::size_t(2) << 20));
}

#ifdef BRUMEO_LEAK_CHECKER
// Texts whose only holders stand in the memory's blocks are still held:
// the leak checker looks into the blocks.
TEST(DocumentMemory, WhatItsObjectsHoldIsNoLeakWhileTheyLive)
{
    DocumentMemory memory;
    std::pmr::vector<QString> texts(&memory);
    for (int i = 0; i < 1000; ++i)
        texts.push_back(QStringLiteral("sida %1").arg(i));
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}
#endif

} // namespace
} // namespace brumeo
