#include "platform/db/columntype.h"
#include "platform/db/dberror.h"
#include "platform/db/statementrows.h"
#include "platform/db/transaction.h"
#include "platform/db/writestamp.h"
#include "platform/files/writefailure.h"
#include "platform/text/language.h"
#include "tests/platform/db/dbfixture.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

namespace brumeo::test {

using ConnectionTest = DbTest;

TEST_F(ConnectionTest, OpeningAMissingFileFailsWithoutCreatingIt)
{
    Connection other;
    const QString path = dir.file(QStringLiteral("missing.mdb"));
    EXPECT_THROW(other.open(path), DbError);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(other.isOpen());

    const QString text = dir.file(QStringLiteral("notes.mdb"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_THROW(other.open(text), DbError);
    EXPECT_FALSE(other.isOpen());
}

// A failure of the database reaches the user as one short text in the
// program's language that names the table and what is wrong; the
// database's own text and the statement are kept for the log only.
TEST_F(ConnectionTest, DatabaseFailuresAreToldShortlyInTheProgramLanguage)
{
    addHouse(1, QStringLiteral("A"));
    conn.executeScript(QStringLiteral(
        "CREATE TRIGGER Stop BEFORE DELETE ON Hus BEGIN SELECT RAISE(ABORT, 'Hus 1 stays'); END;"
        "PRAGMA busy_timeout = 0;"));
    Connection other;
    other.open(conn.fileName());
    const struct Case {
        const char *name;
        const char *sql;
        const char *swedish;
        const char *english;
    } cases[] = {
        {"orphan row", "INSERT INTO HusGHus(HusGID, HusNr) VALUES ('X', 1)",
         "Ändringen bryter sambandet mellan planens tabeller (tabellen HusGHus).",
         "The change breaks a link between the plan's tables (table HusGHus)."},
        {"duplicate key", "INSERT INTO Hus(Nr, ID) VALUES (1, 'B')",
         "Det finns redan en rad med samma Nr (tabellen Hus).",
         "There is already a row with the same Nr (table Hus)."},
        {"missing value", "INSERT INTO Hus(ID) VALUES ('C')",
         "Nr måste ha ett värde (tabellen Hus).", "Nr must have a value (table Hus)."},
        {"trigger's abort", "DELETE FROM Hus",
         "Databasen stoppade ändringen (tabellen Hus): Hus 1 stays",
         "The database stopped the change (table Hus): Hus 1 stays"},
        {"locked by another program", "UPDATE Hus SET Namn = 'x'",
         "Planen är låst av ett annat program (tabellen Hus).",
         "The plan is locked by another program (table Hus)."},
        // Reading the database's own catalogue (as opening a plan does)
        // names the plan.
        {"locked while the plan is read", "SELECT count(*) FROM sqlite_master",
         "Planen <plan> är låst av ett annat program.",
         "The plan <plan> is locked by another program."},
        // The words of a full disk under every file of the program.
        {"full", "INSERT INTO Hus(Nr, Kommentar) VALUES (2, printf('%.*c', 100000, 'x'))",
         "Disken är full: <plan> kan inte skrivas.", "The disk is full: <plan> cannot be written."},
    };
    for (const bool english : {false, true}) {
        static bool inEnglish;
        inEnglish = english;
        SetEnglishTextsFlag([] { return inEnglish; });
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            const bool locking = QByteArray(c.name).startsWith("locked");
            if (locking)
                other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
            if (QByteArray(c.name) == "full")
                conn.execute(
                    QStringLiteral("PRAGMA max_page_count = %1")
                        .arg(conn.queryValue(QStringLiteral("PRAGMA page_count")).toInt()));
            try {
                conn.execute(QString::fromLatin1(c.sql));
                ADD_FAILURE() << "accepted";
            } catch (const DbError &e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(english ? c.english : c.swedish)
                                           .replace(QStringLiteral("<plan>"), conn.fileName()));
                EXPECT_EQ(QString::fromStdString(e.what()), e.message());
                EXPECT_EQ(e.sql(), QString::fromLatin1(c.sql));
                EXPECT_TRUE(e.logText().contains(e.sql()));
                EXPECT_FALSE(e.detail().isEmpty());
            }
            if (locking)
                other.executeScript(QStringLiteral("ROLLBACK"));
        }
    }
    SetEnglishTextsFlag(nullptr);
    EXPECT_EQ(count(QStringLiteral("Hus")), 1);

    // A database built under a side name before it takes its own is named
    // by the plan's name while it is shown by it.
    const auto told = [&] {
        try {
            conn.execute(QString::fromLatin1(cases[std::size(cases) - 1].sql));
        } catch (const DbError &e) {
            return e.message();
        }
        return QString();
    };
    {
        const ShownFileName shown(conn.fileName(), QStringLiteral("/planer/Ros.mdb"));
        EXPECT_EQ(told(), QStringLiteral("Disken är full: /planer/Ros.mdb kan inte skrivas."));
    }
    EXPECT_EQ(told(), QStringLiteral("Disken är full: %1 kan inte skrivas.").arg(conn.fileName()));
}

TEST_F(ConnectionTest, ValuesAreBoundNeverPasted)
{
    const QString hostile = QStringLiteral("x'); DROP TABLE Hus; --");
    conn.execute(
        QStringLiteral("INSERT INTO HusGrupp(ID, Namn) VALUES (:ID, :Namn)"),
        {{QStringLiteral(":ID"), QStringLiteral("G1")}, {QStringLiteral(":Namn"), hostile}});
    EXPECT_TRUE(conn.tableExists(QStringLiteral("Hus")));
    EXPECT_EQ(
        conn.queryValue(QStringLiteral("SELECT Namn FROM HusGrupp WHERE ID=?"), {"g1"}).toString(),
        hostile);
    // Every integer type binds as a number.
    const std::int64_t big = 5000000000;
    const std::size_t small = 2;
    EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT ? + ?"), {big, small}).toLongLong(),
              5000000002);

    // One statement per call: a second one is refused, not run.
    EXPECT_THROW(conn.execute(QStringLiteral("DELETE FROM HusGrupp; DROP TABLE Hus")), DbError);
    EXPECT_TRUE(conn.tableExists(QStringLiteral("Hus")));
}

// A kept statement is prepared once for each opening of a connection and
// taken again without its text; one in use at the same time is a statement
// of its own; after the connection opens another file it reads that file.
TEST_F(ConnectionTest, AKeptStatementIsPreparedOnceForEachOpening)
{
    addHouse(1, QStringLiteral("A"));
    addHouse(2, QStringLiteral("B"));
    static const KeptStatement byNr(QStringLiteral("SELECT ID FROM Hus WHERE Nr=?"));
    const auto idOf = [&](Statement &stmt, int nr) {
        stmt.bindInt(1, nr);
        const QString id = stmt.step() ? stmt.columnText(0) : QStringLiteral("none");
        stmt.reset();
        return id;
    };
    sqlite3_stmt *first = nullptr;
    {
        Statement stmt = conn.prepare(byNr);
        first = stmt.handle();
        EXPECT_EQ(idOf(stmt, 1), QStringLiteral("A"));
    }
    {
        Statement again = conn.prepare(byNr);
        EXPECT_EQ(again.handle(), first);
        Statement inner = conn.prepare(byNr);
        EXPECT_NE(inner.handle(), first);
        EXPECT_EQ(idOf(again, 2), QStringLiteral("B"));
        EXPECT_EQ(idOf(inner, 1), QStringLiteral("A"));
    }

    const QString path = conn.fileName();
    const QString other = dir.file(QStringLiteral("other.mdb"));
    conn.close();
    ASSERT_TRUE(QFile::copy(path, other));
    conn.open(other);
    conn.execute(QStringLiteral("UPDATE Hus SET ID = 'C' WHERE Nr = 1"));
    Statement stmt = conn.prepare(byNr);
    EXPECT_EQ(idOf(stmt, 1), QStringLiteral("C"));
    conn.close();
    EXPECT_THROW(conn.prepare(byNr), DbError);
}

// A statement kept (by its text or as a kept statement) while its table
// was made anew reads the columns as the new table declares them: a text
// column that became a memo keeps its trailing blanks.
TEST_F(ConnectionTest, AStatementKeptOverAChangeOfTheSchemaReadsTheNewColumns)
{
    static const KeptStatement kept(QStringLiteral("SELECT Note FROM Notes"));
    const QString byText = QStringLiteral("SELECT Note FROM Notes WHERE 1");
    const std::function<Statement()> ways[] = {[&] { return conn.prepare(kept); },
                                               [&] { return conn.prepare(byText); }};
    for (const auto &prepare : ways) {
        const auto note = [&] {
            Statement stmt = prepare();
            StatementRows rows(stmt);
            return rows.Next() ? rows.At(0).AsString() : QStringLiteral("none");
        };
        conn.executeScript(QStringLiteral("CREATE TABLE Notes(Note VARCHAR(8));"
                                          "INSERT INTO Notes VALUES ('ab   ');"));
        EXPECT_EQ(note(), QStringLiteral("ab"));
        conn.executeScript(QStringLiteral("DROP TABLE Notes; CREATE TABLE Notes(Note MEMO);"
                                          "INSERT INTO Notes VALUES ('ab   ');"));
        EXPECT_EQ(note(), QStringLiteral("ab   "));
        EXPECT_EQ(note(), QStringLiteral("ab   "));
        conn.executeScript(QStringLiteral("DROP TABLE Notes"));
    }
}

// A text assigned over the same member row after row reads as AsString
// reads it (trimmed when asked, cut to its room), whatever the row before
// held: plain, Latin and Swedish letters, a middle dot, a sign of three
// bytes, blanks of either kind around it, empty and null.
TEST_F(ConnectionTest, TextsAssignedRowAfterRowReadAsAsStringReadsThem)
{
    conn.executeScript(
        QStringLiteral("CREATE TABLE Notes(Nr INTEGER, Fixed VARCHAR(8), Note MEMO);"));
    const char *const notes[] = {"ab   ", "  åäö·x ", "ab", "10 €  ", "", "\u00a0Öl\u00a0", "ROS"};
    int nr = 0;
    for (const char *note : notes)
        conn.execute(QStringLiteral("INSERT INTO Notes VALUES (?, ?, ?)"),
                     {++nr, QString::fromUtf8(note), QString::fromUtf8(note)});
    conn.execute(QStringLiteral("INSERT INTO Notes VALUES (?, NULL, NULL)"), {++nr});
    for (const bool trimmed : {false, true})
        for (const qsizetype room : {3, 8}) {
            Statement stmt =
                conn.prepare(QStringLiteral("SELECT Fixed, Note FROM Notes ORDER BY Nr % 3, Nr"));
            StatementRows rows(stmt);
            QString fixed, note;
            // Each row twice: over the row before and over itself.
            while (rows.Next())
                for (int again = 0; again < 2; ++again)
                    for (const auto &[column, member] :
                         {std::pair{0, &fixed}, std::pair{1, &note}}) {
                        QString expected = rows.At(column).AsString();
                        if (trimmed)
                            expected = expected.trimmed();
                        expected = expected.left(room);
                        rows.At(column).AssignString(*member, room, trimmed);
                        SCOPED_TRACE(testing::Message() << expected.toStdString() << " trimmed "
                                                        << trimmed << " room " << room);
                        EXPECT_EQ(*member, expected);
                        EXPECT_EQ(member->isNull(), expected.isNull());
                    }
        }
}

TEST_F(ConnectionTest, TransactionRolledBackByException)
{
    addHouse(1, QStringLiteral("A"));
    try {
        Transaction tx(conn);
        conn.execute(QStringLiteral("UPDATE Hus SET Nr = Nr + 10"));
        addHouse(2, QStringLiteral("B"));
        throw std::runtime_error("half-way failure");
    } catch (const std::runtime_error &) {}
    EXPECT_EQ(count(QStringLiteral("Hus")), 1);
    EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT Nr FROM Hus")).toInt(), 1);
    EXPECT_EQ(conn.transactionDepth(), 0);
}

// The work set due at the commit goes with the writes it belongs to: that
// of a savepoint rolled back is dropped unrun with its rows, that of one
// released is done with the outer commit.
TEST_F(ConnectionTest, NestedTransactionsCommitWithTheOuterOne)
{
    QStringList done, dropped;
    // Work that tells when it is done, or dropped unrun.
    const auto due = [&](const QString &Name) {
        const auto ran = std::make_shared<bool>(false);
        const std::shared_ptr<void> unrun(nullptr, [&dropped, Name, ran](void *) {
            if (!*ran)
                dropped << Name;
        });
        conn.atOuterCommit({}, [&done, Name, unrun, ran] {
            done << Name;
            *ran = true;
        });
    };
    {
        Transaction outer(conn);
        addHouse(1, QStringLiteral("A"));
        due(QStringLiteral("1"));
        {
            Transaction inner(conn);
            addHouse(2, QStringLiteral("B"));
            due(QStringLiteral("2"));
            {
                Transaction innermost(conn);
                due(QStringLiteral("2b"));
                innermost.commit();
            }
            // inner rolls back: house 2 is undone, house 1 stays
        }
        EXPECT_EQ(dropped, QStringList({"2", "2b"}));
        {
            Transaction inner(conn);
            addHouse(3, QStringLiteral("C"));
            due(QStringLiteral("3"));
            inner.commit();
        }
        EXPECT_TRUE(done.isEmpty());
        outer.commit();
    }
    EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT group_concat(Nr) FROM Hus")).toString(),
              QStringLiteral("1,3"));
    EXPECT_EQ(done, QStringList({"1", "3"}));
    EXPECT_EQ(dropped, QStringList({"2", "2b"}));
}

// An outer transaction ended while one begun inside it is still open ends
// that one too: the inner one can no longer commit, and its rollback leaves
// alone a transaction begun later at its depth.
TEST_F(ConnectionTest, ATransactionEndedWithItsOuterOneTouchesNoLaterOne)
{
    for (const bool outerCommits : {true, false}) {
        SCOPED_TRACE(outerCommits ? "outer committed" : "outer rolled back");
        conn.execute(QStringLiteral("DELETE FROM Hus"));
        auto outer = std::make_unique<Transaction>(conn);
        auto inner = std::make_unique<Transaction>(conn);
        addHouse(1, QStringLiteral("A"));
        if (outerCommits)
            outer->commit();
        else
            outer->rollback();
        EXPECT_EQ(conn.transactionDepth(), 0);
        EXPECT_FALSE(inner->isOpen());
        EXPECT_THROW(inner->commit(), DbError);
        {
            Transaction later(conn);
            {
                Transaction second(conn);
                addHouse(2, QStringLiteral("B"));
                inner.reset(); // its rollback is left undone
                EXPECT_EQ(conn.transactionDepth(), 2);
                second.commit();
            }
            later.commit();
        }
        outer.reset();
        EXPECT_EQ(conn.transactionDepth(), 0);
        EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT group_concat(Nr) FROM Hus")).toString(),
                  outerCommits ? QStringLiteral("1,2") : QStringLiteral("2"));
    }
}

// While another connection reads, a commit is refused and leaves the
// transaction open (to be committed again or rolled back), and a rollback
// ends it whole: what is written next is committed.
TEST_F(ConnectionTest, ATransactionEndsWholeWhileAnotherConnectionReads)
{
    conn.execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    Connection other;
    other.open(conn.fileName());
    other.execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    enum class End { CommitAgain, Drop, RollBack };
    const struct {
        const char *what;
        End end;
        const char *kept;
    } cases[] = {
        {"commit refused, committed again", End::CommitAgain, "1,2"},
        {"commit refused, then dropped", End::Drop, "2"},
        {"rolled back", End::RollBack, "2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        conn.execute(QStringLiteral("DELETE FROM Hus"));
        int committed = 0;
        {
            Transaction tx(conn);
            addHouse(1, QStringLiteral("A"));
            conn.atOuterCommit({}, [&committed] { ++committed; });
            other.executeScript(QStringLiteral("BEGIN; SELECT count(*) FROM Hus;"));
            if (c.end == End::RollBack) {
                EXPECT_NO_THROW(tx.rollback());
            } else {
                EXPECT_THROW(tx.commit(), DbError);
                EXPECT_EQ(conn.transactionDepth(), 1);
            }
            other.executeScript(QStringLiteral("ROLLBACK"));
            if (c.end == End::CommitAgain)
                tx.commit();
        }
        EXPECT_EQ(committed, c.end == End::CommitAgain ? 1 : 0);
        EXPECT_EQ(conn.transactionDepth(), 0);
        addHouse(2, QStringLiteral("B"));
        // Read by the other connection: committed, and the lock given up.
        QString kept;
        try {
            kept = other.queryValue(QStringLiteral("SELECT group_concat(Nr) FROM Hus")).toString();
        } catch (const DbError &e) {
            kept = e.message();
        }
        EXPECT_EQ(kept.toStdString(), c.kept);
    }
}

// A statement that fails on a full disk makes the database put the whole
// transaction back on its own. Rolling back the guards then puts back
// nothing more and says nothing of savepoints; an outer guard that goes on
// to commit is told the full disk. Nothing of either is stored.
TEST_F(ConnectionTest, ATransactionTheDatabasePutBackOnAFullDiskSaysSo)
{
    const QString full =
        QStringLiteral("Disken är full: %1 kan inte skrivas.").arg(conn.fileName());
    const auto told = [](const std::function<void()> &Act) {
        try {
            Act();
        } catch (const DbError &e) {
            return e.message();
        }
        return QStringLiteral("nothing told");
    };
    for (const bool outerCommits : {false, true}) {
        SCOPED_TRACE(outerCommits ? "outer committed" : "outer rolled back");
        conn.execute(QStringLiteral("DELETE FROM Hus"));
        {
            Transaction outer(conn);
            addHouse(1, QStringLiteral("A"));
            conn.execute(QStringLiteral("PRAGMA max_page_count = %1")
                             .arg(conn.queryValue(QStringLiteral("PRAGMA page_count")).toInt()));
            {
                Transaction inner(conn);
                EXPECT_EQ(told([&] {
                              conn.execute(QStringLiteral(
                                  "INSERT INTO Hus(Nr, Kommentar) VALUES (2, printf('%.*c', "
                                  "100000, 'x'))"));
                          }),
                          full);
                EXPECT_NO_THROW(inner.rollback());
            }
            if (outerCommits)
                EXPECT_EQ(told([&] { outer.commit(); }), full);
            else
                EXPECT_NO_THROW(outer.rollback());
        }
        conn.execute(QStringLiteral("PRAGMA max_page_count = 1073741823"));
        EXPECT_EQ(conn.transactionDepth(), 0);
        EXPECT_EQ(count(QStringLiteral("Hus")), 0);
    }
    Transaction tx(conn);
    addHouse(3, QStringLiteral("C"));
    tx.commit();
    EXPECT_EQ(count(QStringLiteral("Hus")), 1);
}

// A transaction that outlives the closing of its connection touches
// nothing of the next opening, at its depth or inside it.
TEST_F(ConnectionTest, ATransactionOfAnEarlierOpeningTouchesNothingOfTheNext)
{
    const QString file = conn.fileName();
    auto old = std::make_unique<Transaction>(conn);
    auto oldInner = std::make_unique<Transaction>(conn);
    addHouse(1, QStringLiteral("A"));
    conn.close();
    conn.open(file);
    {
        Transaction now(conn);
        Transaction nowInner(conn);
        addHouse(2, QStringLiteral("B"));
        EXPECT_THROW(oldInner->commit(), DbError);
        EXPECT_THROW(old->commit(), DbError);
        oldInner.reset();
        old.reset();
        EXPECT_EQ(conn.transactionDepth(), 2);
        nowInner.commit();
        now.commit();
    }
    EXPECT_EQ(conn.transactionDepth(), 0);
    EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT group_concat(Nr) FROM Hus")).toString(),
              QStringLiteral("2"));
}

// A stamp of some tables moves with every way their rows can change and
// stays with writes elsewhere.
TEST_F(ConnectionTest, TableStampsFollowWritesToTheirTablesOnly)
{
    addHouse(1, QStringLiteral("A"));
    addHouse(2, QStringLiteral("B"));
    conn.execute(QStringLiteral("INSERT INTO HusGrupp(ID) VALUES ('G')"));
    conn.execute(QStringLiteral("INSERT INTO HusGHus(HusGID, HusNr) VALUES ('G', 1)"));
    Connection other;
    other.open(conn.fileName());
    const struct {
        const char *what;
        std::function<void()> write;
        bool housesChange;
        bool membersChange;
    } cases[] = {
        {"an update of a group",
         [&] { conn.execute(QStringLiteral("UPDATE HusGrupp SET Namn='x'")); }, false, false},
        {"a cascade from a group",
         [&] { conn.execute(QStringLiteral("UPDATE HusGrupp SET ID='H'")); }, false, true},
        {"an insert", [&] { addHouse(3, QStringLiteral("C")); }, true, false},
        {"an update", [&] { conn.execute(QStringLiteral("UPDATE Hus SET YtaN=1 WHERE Nr=1")); },
         true, false},
        {"a rolled-back delete",
         [&] {
             Transaction tx(conn);
             conn.execute(QStringLiteral("DELETE FROM Hus WHERE Nr=1"));
         },
         true, false},
        {"a table emptied at once", [&] { conn.execute(QStringLiteral("DELETE FROM Hus")); }, true,
         true},
        {"a schema change", [&] { conn.execute(QStringLiteral("CREATE TABLE Extra(x)")); }, true,
         true},
        {"another connection's commit",
         [&] { other.execute(QStringLiteral("INSERT INTO HusGrupp(ID) VALUES ('K')")); }, true,
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const WriteStamp houses = TablesWriteStamp(conn, {u"Hus"});
        const WriteStamp members = TablesWriteStamp(conn, {u"husghus", u"Hus"});
        c.write();
        EXPECT_EQ(TablesWriteStamp(conn, {u"Hus"}) != houses, c.housesChange);
        EXPECT_EQ(TablesWriteStamp(conn, {u"husghus", u"Hus"}) != members,
                  c.housesChange || c.membersChange);
    }
}

// A watch of some tables tells what their stamp tells at every step of a
// transaction and between transactions, though it asks the connection only
// when the connection may have written since.
TEST_F(ConnectionTest, ATablesWatchTellsTheTablesStamp)
{
    addHouse(1, QStringLiteral("A"));
    Connection other;
    other.open(conn.fileName());
    TablesWatch watch{u"Hus"};
    const auto same = [&] { return watch.Stamp(conn) == TablesWriteStamp(conn, {u"Hus"}); };
    const std::function<void()> steps[] = {
        [] {},
        [&] { conn.execute(QStringLiteral("INSERT INTO HusGrupp(ID) VALUES ('G')")); },
        [&] { conn.execute(QStringLiteral("UPDATE Hus SET YtaN=2")); },
        [&] {
            Transaction inner(conn);
            conn.execute(QStringLiteral("UPDATE Hus SET YtaN=3"));
        },
        [&] { conn.execute(QStringLiteral("CREATE TABLE Extra(x)")); },
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Transaction tx(conn);
        EXPECT_TRUE(same());
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            SCOPED_TRACE(i);
            steps[i]();
            EXPECT_TRUE(same());
            EXPECT_TRUE(same());
        }
        tx.commit();
        EXPECT_TRUE(same());
        conn.execute(QStringLiteral("DROP TABLE Extra"));
        conn.execute(QStringLiteral("DELETE FROM HusGrupp"));
        other.execute(QStringLiteral("UPDATE Hus SET YtaN=4"));
        EXPECT_TRUE(same());
    }
}

// Rows put back after a stamp was taken (a savepoint rolled back, a whole
// transaction rolled back, the database restored from a copy) move it, so
// what was read in between is not taken for what the table holds; a
// rollback that put nothing back leaves it.
TEST_F(ConnectionTest, TableStampsMoveWhenWrittenRowsArePutBack)
{
    addHouse(1, QStringLiteral("A"));
    const auto update = [&] { conn.execute(QStringLiteral("UPDATE Hus SET YtaN=YtaN+1")); };
    const struct {
        const char *what;
        std::function<void(const std::function<void()> &atStamp)> run;
        bool moves;
    } cases[] = {
        {"a savepoint rolled back inside a transaction",
         [&](const std::function<void()> &atStamp) {
             Transaction outer(conn);
             {
                 Transaction inner(conn);
                 update();
                 atStamp();
             }
             outer.commit();
         },
         true},
        {"a transaction rolled back by the database's own command",
         [&](const std::function<void()> &atStamp) {
             conn.executeScript(QStringLiteral("BEGIN"));
             update();
             atStamp();
             conn.executeScript(QStringLiteral("ROLLBACK"));
         },
         true},
        {"a committed change undone from a copy",
         [&](const std::function<void()> &atStamp) {
             DatabaseCopy copy(conn);
             update();
             atStamp();
             copy.restore();
         },
         true},
        {"a savepoint rolled back with nothing written",
         [&](const std::function<void()> &atStamp) {
             update();
             Transaction tx(conn);
             atStamp();
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WriteStamp houses, groups;
        c.run([&] {
            houses = TablesWriteStamp(conn, {u"Hus"});
            groups = TablesWriteStamp(conn, {u"HusGrupp"});
        });
        EXPECT_EQ(TablesWriteStamp(conn, {u"Hus"}) != houses, c.moves);
        // Rows put back are not told table by table.
        EXPECT_EQ(TablesWriteStamp(conn, {u"HusGrupp"}) != groups, c.moves);
    }
}

// Inside a transaction a stamp asks the database's versions once: after
// that only a statement of the connection that may change the schema, or a
// rollback, makes the next stamp ask again. What the stamps tell stays
// right: a commit of another connection before the transaction read, a
// change of the schema and one put back again are all seen.
TEST_F(ConnectionTest, StampsInsideATransactionAskTheVersionsOnce)
{
    addHouse(1, QStringLiteral("A"));
    int asked = 0;
    sqlite3_trace_v2(
        conn.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void *count, void *stmt, void *) {
            if (std::strncmp(sqlite3_sql(static_cast<sqlite3_stmt *>(stmt)), "PRAGMA", 6) == 0)
                ++*static_cast<int *>(count);
            return 0;
        },
        &asked);
    const auto stamp = [&] { return TablesWriteStamp(conn, {u"Hus"}); };
    Connection other;
    other.open(conn.fileName());
    const WriteStamp before = stamp();
    Transaction tx(conn);
    other.execute(QStringLiteral("INSERT INTO HusGrupp(ID) VALUES ('K')"));
    asked = 0;
    const WriteStamp first = stamp();
    EXPECT_NE(first, before) << "the other connection's commit";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(stamp(), first);
    EXPECT_EQ(asked, 2);

    const struct {
        const char *what;
        std::function<void()> run;
        bool asksAgain, moves;
    } cases[] = {
        {"rows written", [&] { conn.execute(QStringLiteral("UPDATE Hus SET YtaN=2")); }, false,
         true},
        {"a savepoint committed", [&] { Transaction(conn).commit(); }, false, false},
        {"a change of the schema", [&] { conn.execute(QStringLiteral("CREATE TABLE X(a)")); }, true,
         true},
        {"a change of the schema put back",
         [&] {
             Transaction inner(conn);
             conn.execute(QStringLiteral("CREATE TABLE Y(a)"));
             EXPECT_NE(TablesWriteStamp(conn, {u"Hus"}).Schema, first.Schema);
         },
         true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const WriteStamp was = stamp();
        c.run();
        asked = 0;
        EXPECT_EQ(stamp() != was, c.moves);
        EXPECT_EQ(asked, c.asksAgain ? 2 : 0);
    }
    tx.commit();
    sqlite3_trace_v2(conn.handle(), 0, nullptr, nullptr);
}

// A read pass reads inside one transaction of its own, which keeps what was
// written in it however the pass ends; inside a caller's transaction it
// begins none, and what is written belongs to the caller's.
TEST_F(ConnectionTest, AReadPassKeepsWhatIsWrittenInItOrLeavesItToTheCaller)
{
    try {
        ReadPass pass(conn);
        EXPECT_EQ(conn.transactionDepth(), 1);
        addHouse(1, QStringLiteral("A"));
        throw std::runtime_error("a run stopped");
    } catch (const std::runtime_error &) {}
    EXPECT_EQ(conn.transactionDepth(), 0);
    EXPECT_EQ(count(QStringLiteral("Hus")), 1);
    {
        Transaction caller(conn);
        ReadPass pass(conn);
        EXPECT_EQ(conn.transactionDepth(), 1);
        addHouse(2, QStringLiteral("B"));
    }
    EXPECT_EQ(count(QStringLiteral("Hus")), 1);
}

TEST(ColumnTypeTest, ClassicTypesMapToSqliteDeclarations)
{
    struct Case {
        const char *classic;
        const char *sqlite;
        FieldType type;
        int size;
    };
    const Case cases[] = {
        {"COUNTER", "INTEGER PRIMARY KEY AUTOINCREMENT", FieldType::AutoInc, 0},
        {"SMALLINT NOT NULL", "SMALLINT NOT NULL", FieldType::SmallInt, 0},
        {"INTEGER", "INTEGER", FieldType::Integer, 0},
        {"REAL", "FLOAT", FieldType::Float, 0},
        {"FLOAT", "FLOAT", FieldType::Float, 0},
        {"BIT", "BOOLEAN", FieldType::Boolean, 0},
        {"TEXT", "LONGTEXT COLLATE NOCASE", FieldType::Memo, 0},
        {"CHAR (8)", "VARCHAR(8) COLLATE NOCASE", FieldType::String, 8},
        {"CHAR(12) NOT NULL", "VARCHAR(12) COLLATE NOCASE NOT NULL", FieldType::String, 12},
        {"TEXT(8)", "VARCHAR(8) COLLATE NOCASE", FieldType::String, 8},
        {"CHAR( 20 )", "VARCHAR(20) COLLATE NOCASE", FieldType::String, 20},
        // No parentheses holding a number alone: no length.
        {"VARCHAR(8,2)", "VARCHAR COLLATE NOCASE", FieldType::String, 0},
        {"CHAR()", "VARCHAR COLLATE NOCASE", FieldType::String, 0},
    };
    for (const Case &c : cases) {
        const QString sqlite = SqliteColumnType(QString::fromLatin1(c.classic));
        EXPECT_EQ(sqlite, QString::fromLatin1(c.sqlite)) << c.classic;
        int size = -1;
        QString decl = sqlite;
        decl.remove(QStringLiteral(" NOT NULL"));
        EXPECT_EQ(FieldTypeFromDeclaration(decl, &size), c.type) << c.classic;
        EXPECT_EQ(size, c.size) << c.classic;
    }
}

} // namespace brumeo::test
