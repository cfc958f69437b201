#include "platform/printengine/documentmemory.h"
#include "platform/memory/leakchecker.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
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

bool Mapped(void *block)
{
    unsigned char resident = 0;
    errno = 0;
    return mincore(block, 4096, &resident) == 0 || errno != ENOMEM;
}

// The blocks of a document gone are taken over by a document made before
// the program next waits (never while the first one lives), and go back to
// the system once it waits: none stays with the process after that.
TEST(DocumentMemory, BlocksGoToTheNextDocumentOrBackToTheSystemWhenIdle)
{
    // Each request takes a block of its own (two do not fit one block).
    constexpr std::size_t kRequest = std::size_t(3) << 19;
    const auto fill = [&](DocumentMemory &memory, unsigned char byte) {
        std::vector<void *> blocks;
        for (int i = 0; i < 40; ++i) {
            blocks.push_back(memory.allocate(kRequest, 8));
            std::memset(blocks.back(), byte, kRequest);
        }
        return blocks;
    };
    std::vector<void *> before;
    {
        DocumentMemory memory;
        before = fill(memory, 0xCD);
        DocumentMemory other; // alive at the same time: blocks of its own
        for (void *block : fill(other, 0xEF)) {
            EXPECT_EQ(std::find(before.begin(), before.end(), block), before.end());
            before.push_back(block);
        }
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(*static_cast<unsigned char *>(before[std::size_t(i)]), 0xCD);
    }
    std::vector<void *> next;
    {
        DocumentMemory memory;
        next = fill(memory, 0x11);
        int taken = 0;
        for (void *block : next)
            taken += std::find(before.begin(), before.end(), block) != before.end();
        EXPECT_EQ(taken, 40) << "the next document writes into the blocks of those before";
    }
    // Events handled in the midst of work leave them kept; the program
    // waiting for the user gives them back.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Mapped(next.front()));
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    for (void *block : next)
        EXPECT_FALSE(Mapped(block)) << "the block is no longer mapped";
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
