#include "core/model/sharedtexts.h"

#include "platform/db/connection.h"
#include "platform/db/statementrows.h"
#include "tests/support/tempdir.h"

#include <QString>
#include <gtest/gtest.h>

#include <vector>

namespace brumeo {
namespace {

// Two thousand rows of 600 period texts, repeating (more distinct texts than
// a column's first table holds), a constant text read at two capacities, a
// number and a null: every cell reads as the column reads it, and equal
// texts of one column share one copy.
TEST(SharedTextsTest, ReadsEveryCellAndSharesEqualTexts)
{
    test::TempDir dir;
    Connection conn;
    conn.open(dir.file(QStringLiteral("texts.db")), Connection::OpenMode::Create);
    Statement stmt = conn.prepare(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "SELECT printf('2000-%03d', i % 600) AS Period, 'ABCDEFGHIJ' AS Code, "
        "i AS Number, NULL AS Missing FROM n"));
    StatementRows rows(stmt);
    const StatementColumn period = rows.Column(QStringLiteral("Period"));
    const StatementColumn code = rows.Column(QStringLiteral("Code"));
    const StatementColumn number = rows.Column(QStringLiteral("Number"));
    const StatementColumn nothing = rows.Column(QStringLiteral("Missing"));
    SharedTexts shared;
    std::vector<QString> seen; // the period text of each of the first 600 rows
    int i = 0;
    while (rows.Next()) {
        ++i;
        const QString p = shared(period, 8);
        ASSERT_EQ(p, QStringLiteral("2000-%1").arg(i % 600, 3, 10, QLatin1Char('0'))) << i;
        if (i <= 600)
            seen.push_back(p);
        else
            EXPECT_EQ(p.constData(), seen[static_cast<std::size_t>((i - 1) % 600)].constData())
                << i;
        EXPECT_EQ(shared(code, 4), QStringLiteral("ABCD"));
        EXPECT_EQ(shared(code, 12), QStringLiteral("ABCDEFGHIJ"));
        EXPECT_EQ(shared(number, 8), QString::number(i));
        EXPECT_TRUE(shared(nothing, 8).isEmpty());
    }
    EXPECT_EQ(i, 2000);
}

// One reader serves several columns and statements: a text read from a
// column of one type at one capacity is the same copy wherever it comes
// from, a column of another type reads the same bytes its own way (a String
// column drops trailing blanks, a memo keeps them), and long texts that
// share their first eight bytes stay apart.
TEST(SharedTextsTest, SharesTextsAcrossColumnsAndStatementsByTypeAndCapacity)
{
    test::TempDir dir;
    Connection conn;
    conn.open(dir.file(QStringLiteral("texts.db")), Connection::OpenMode::Create);
    conn.executeScript(QStringLiteral(
        "CREATE TABLE A (Code VARCHAR(12), Note MEMO);"
        "CREATE TABLE B (Other VARCHAR(12));"
        "INSERT INTO A VALUES ('X1  ', 'X1  '), ('PERIOD-2007-01', 'PERIOD-2007-01');"
        "INSERT INTO B VALUES ('PERIOD-2007-02'), ('X1  '), ('PERIOD-2007-01');"));
    SharedTexts shared;
    std::vector<QString> codes, notes;
    {
        Statement stmt = conn.prepare(QStringLiteral("SELECT Code, Note FROM A ORDER BY rowid"));
        StatementRows rows(stmt);
        const StatementColumn code = rows.Column(QStringLiteral("Code"));
        const StatementColumn note = rows.Column(QStringLiteral("Note"));
        while (rows.Next()) {
            codes.push_back(shared(code, 12));
            notes.push_back(shared(note, 12));
        }
    }
    EXPECT_EQ(codes, (std::vector<QString>{QStringLiteral("X1"), QStringLiteral("PERIOD-2007-")}));
    EXPECT_EQ(notes, (std::vector<QString>{QStringLiteral("X1  "), QStringLiteral("PERIOD-2007-")}));
    Statement stmt = conn.prepare(QStringLiteral("SELECT Other FROM B ORDER BY rowid"));
    StatementRows rows(stmt);
    const StatementColumn other = rows.Column(QStringLiteral("Other"));
    std::vector<QString> others;
    while (rows.Next())
        others.push_back(shared(other, 12));
    ASSERT_EQ(others.size(), 3u);
    // Cut to twelve characters the two periods read alike, but they are two
    // stored texts: each has its own copy.
    EXPECT_EQ(others[0], QStringLiteral("PERIOD-2007-"));
    EXPECT_NE(others[0].constData(), codes[1].constData());
    EXPECT_EQ(others[1].constData(), codes[0].constData());
    EXPECT_EQ(others[2].constData(), codes[1].constData());
}

// A member assigned over what an earlier read left ends up with the text
// given, a null and an empty text told apart (they share their characters).
TEST(SharedTextsTest, AssignedTextIsTheOneGivenNullOrEmpty)
{
    const QString texts[] = {QString(), QString::fromUtf8(""), QStringLiteral("ab")};
    for (const QString &before : texts)
        for (const QString &given : texts) {
            QString member = before;
            AssignShared(member, given);
            SCOPED_TRACE(testing::Message() << before.isNull() << " " << given.isNull());
            EXPECT_EQ(member, given);
            EXPECT_EQ(member.isNull(), given.isNull());
        }
}

} // namespace
} // namespace brumeo
