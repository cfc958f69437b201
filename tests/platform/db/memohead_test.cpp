#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/memohead.h"
#include "tests/platform/db/dbfixture.h"

#include <sqlite3.h>

namespace brumeo::test {
namespace {

class MemoHeadTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        for (int nr = 1; nr <= 5; ++nr)
            addHouse(nr, QStringLiteral("H%1").arg(nr));
        // 3 MB of one letter, made by the database.
        conn.execute(
            QStringLiteral("UPDATE Hus SET Kommentar = printf('%.*c', ?, 'x') WHERE Nr = 1"),
            {kLong});
        conn.execute(QStringLiteral("UPDATE Hus SET Kommentar = ? WHERE Nr = 2"),
                     {QString(70000, u'ä')});
        QString faces;
        for (int i = 0; i < 40000; ++i)
            faces += QStringLiteral("\U0001F600"); // two UTF-16 units, four bytes
        conn.execute(QStringLiteral("UPDATE Hus SET Kommentar = ? WHERE Nr = 3"), {faces});
        conn.execute(QStringLiteral("UPDATE Hus SET Kommentar = 'kort' WHERE Nr = 4"));
        houses.SetSQL(QStringLiteral("select * from Hus order by Nr"));
    }
    QString Stored(int nr)
    {
        return conn.queryValue(QStringLiteral("SELECT Kommentar FROM Hus WHERE Nr = ?"), {nr})
            .toString();
    }

    static constexpr int kLong = 3 << 20;
    Dataset houses{&conn};
};

// A memo longer than what a window shows is read by its start and the size
// of the whole, without the database loading the rest; a shorter one is
// read whole.
TEST_F(MemoHeadTest, ALongMemoIsReadByItsStartAndTheSizeOfTheWhole)
{
    sqlite3_int64 before = 0;
    sqlite3_int64 peak = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &before, &peak, 1);
    houses.Open();
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &before, &peak, 0);
    EXPECT_LT(peak - before, 1 << 20) << "the database read more than the starts";

    const struct {
        int nr;
        QString start;      // the start read
        std::int64_t whole; // bytes; -1: read whole
    } cases[] = {
        {1, QString(kMemoHeadLength, u'x'), kLong},
        {2, QString(kMemoHeadLength, u'ä'), 140000},
        {3, Stored(3).left(kMemoHeadLength), 160000},
        {4, QStringLiteral("kort"), -1},
        {5, QString(), -1},
    };
    Field &memo = houses.FieldByName(QStringLiteral("Kommentar"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nr);
        ASSERT_TRUE(houses.Locate(QStringLiteral("Nr"), std::vector<QVariant>{c.nr}));
        EXPECT_EQ(memo.AsString(), c.start);
        EXPECT_EQ(memo.WholeTextBytes(), c.whole);
    }
    EXPECT_TRUE(memo.IsNull());
    EXPECT_EQ(memo.DataType(), FieldType::Memo);
}

// The plan of a statement read again is kept, but made afresh once the
// table has changed: a column added since is read, a memo among them by
// its start.
TEST_F(MemoHeadTest, ThePlanFollowsAChangedTable)
{
    const QString sql = QStringLiteral("SELECT * FROM Hus WHERE Nr = ?");
    const detail::MemoHeadPlan before = detail::PlanMemoHeads(conn, sql, QStringLiteral("Hus"));
    ASSERT_FALSE(before.sql.isEmpty());
    EXPECT_EQ(detail::PlanMemoHeads(conn, sql, QStringLiteral("Hus")).sql, before.sql);
    EXPECT_FALSE(before.sql.contains(QStringLiteral("Tillagd")));

    conn.execute(QStringLiteral("ALTER TABLE Hus ADD COLUMN Tillagd TEXT"));
    const detail::MemoHeadPlan after = detail::PlanMemoHeads(conn, sql, QStringLiteral("Hus"));
    EXPECT_TRUE(after.sql.contains(QStringLiteral("typeof(\"Tillagd\")"))) << after.sql.toStdString();
    EXPECT_EQ(after.columns.size(), before.columns.size() + 1);
}

// A dataset's read leaves no transaction open: another connection then
// writes, and the dataset read again sees what it wrote.
TEST_F(MemoHeadTest, AReadLeavesTheDatabaseFreeForAnotherConnection)
{
    houses.Open();
    EXPECT_EQ(conn.transactionDepth(), 0);
    Connection other;
    other.open(conn.fileName());
    other.execute(QStringLiteral("UPDATE Hus SET Kommentar = 'ny', ID = 'H9' WHERE Nr = 4"));
    other.close();

    houses.Refresh();
    EXPECT_EQ(conn.transactionDepth(), 0);
    ASSERT_TRUE(houses.Locate(QStringLiteral("Nr"), std::vector<QVariant>{4}));
    EXPECT_EQ(houses.FieldByName(QStringLiteral("Kommentar")).AsString(), QStringLiteral("ny"));
    EXPECT_EQ(houses.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("H9"));
}

// The start of a memo is never stored in place of the whole: writing the
// field is refused with a message, and posting the row's other fields
// leaves the stored text as it was.
TEST_F(MemoHeadTest, AMemoReadByItsStartIsNeverStored)
{
    houses.Open();
    Field &memo = houses.FieldByName(QStringLiteral("Kommentar"));
    houses.Edit();
    for (const auto &write : {std::function<void()>([&] { memo.SetAsString("ny"); }),
                              std::function<void()>([&] { memo.Clear(); })}) {
        try {
            write();
            ADD_FAILURE() << "the start was written";
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Texten i fältet Kommentar är %1 byte lång; bara "
                                                  "dess början har lästs och den kan inte ändras "
                                                  "här.")
                                       .arg(kLong));
        }
    }
    houses.FieldByName(QStringLiteral("Namn")).SetAsString(QStringLiteral("Norra"));
    houses.Post();
    EXPECT_EQ(
        conn.queryValue(QStringLiteral("SELECT length(Kommentar) FROM Hus WHERE Nr = 1")).toInt(),
        kLong);
    EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT Namn FROM Hus WHERE Nr = 1")).toString(),
              QStringLiteral("Norra"));
    EXPECT_EQ(memo.WholeTextBytes(), kLong) << "the posted row keeps its start";

    // A memo read whole is written as any field.
    ASSERT_TRUE(houses.Locate(QStringLiteral("Nr"), std::vector<QVariant>{4}));
    houses.Edit();
    memo.SetAsString(QStringLiteral("längre"));
    houses.Post();
    EXPECT_EQ(Stored(4), QStringLiteral("längre"));
}

// A row read again alone reads its memo as the whole snapshot did.
TEST_F(MemoHeadTest, ARowReadAgainReadsALongMemoByItsStart)
{
    houses.Open();
    conn.execute(QStringLiteral("UPDATE Hus SET Kommentar = printf('%.*c', ?, 'y') WHERE Nr = 4"),
                 {kLong});
    ASSERT_TRUE(houses.Locate(QStringLiteral("Nr"), std::vector<QVariant>{4}));
    ASSERT_TRUE(houses.RefreshRow(houses.GetBookmark()));
    Field &memo = houses.FieldByName(QStringLiteral("Kommentar"));
    EXPECT_EQ(memo.AsString(), QString(kMemoHeadLength, u'y'));
    EXPECT_EQ(memo.WholeTextBytes(), kLong);
}

} // namespace
} // namespace brumeo::test
