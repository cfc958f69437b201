#include "platform/db/readshares.h"

#include "tests/platform/db/dbfixture.h"

#include <stdexcept>

namespace brumeo {
namespace {

using ReadSharesTest = test::DbTest;

// Every share reads the one database, each through a connection of its
// own that no statement can write; a share that throws, or that cannot
// read, makes the run fail while the others still run to their end.
TEST_F(ReadSharesTest, EachShareReadsTheFileAndAFailureIsTold)
{
    addHouse(1, QStringLiteral("A"));
    addHouse(2, QStringLiteral("B"));
    ASSERT_TRUE(CanShareReads(conn));
    const struct {
        const char *name;
        int failing; // the share that throws, -1 none
        bool ran;
    } cases[] = {
        {"all run", -1, true},
        {"the calling thread's share throws", 0, false},
        {"another share throws", 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> houses(3, -1);
        std::vector<bool> written(3, false);
        std::vector<ReadShare> shares;
        for (int i = 0; i < 3; ++i)
            shares.push_back([&, i](Connection &Own) {
                houses[std::size_t(i)] =
                    Own.queryValue(QStringLiteral("SELECT count(*) FROM Hus")).toInt();
                if (i > 0) {
                    try {
                        Own.execute(QStringLiteral("DELETE FROM Hus"));
                        written[std::size_t(i)] = true;
                    } catch (const std::exception &) {}
                }
                if (i == c.failing)
                    throw std::runtime_error("share failed");
            });
        EXPECT_EQ(RunReadShares(conn, shares), c.ran);
        EXPECT_EQ(houses, (std::vector<int>{2, 2, 2}));
        EXPECT_EQ(written, (std::vector<bool>{false, false, false}));
    }
}

TEST_F(ReadSharesTest, ATransactionOpenOrADatabaseInMemoryIsNotShared)
{
    conn.execute(QStringLiteral("BEGIN"));
    EXPECT_FALSE(CanShareReads(conn));
    conn.execute(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(CanShareReads(conn));
    Connection memory;
    memory.open(QStringLiteral(":memory:"), Connection::OpenMode::Create);
    EXPECT_FALSE(CanShareReads(memory));
}

} // namespace
} // namespace brumeo
