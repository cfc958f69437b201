// Every way a pending row ends runs its events, and changes a rule made for
// the row before the user finished it last only when the row is posted.

#include "platform/db/datasource.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"
#include "tests/platform/db/dbfixture.h"

#include <functional>
#include <memory>

namespace brumeo::test {

namespace {

// The houses by number, as stored.
QString storedHouses(Connection &conn)
{
    return conn
        .queryValue(QStringLiteral(
            "SELECT group_concat(Nr || ID, ',') FROM (SELECT Nr, ID FROM Hus ORDER BY Nr)"))
        .toString();
}

} // namespace

class PendingRowTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        conn.execute(QStringLiteral("INSERT INTO HusGrupp(ID, Namn) VALUES ('G1','Ett')"));
        freshPlan();
    }
    // Houses A, B, C numbered 1..3, house 3 in a group; the house dataset
    // open on house 1.
    void freshPlan()
    {
        houses.reset();
        log.clear();
        conn.execute(QStringLiteral("DELETE FROM HusGHus"));
        conn.execute(QStringLiteral("DELETE FROM Hus"));
        addHouse(1, QStringLiteral("A"));
        addHouse(2, QStringLiteral("B"));
        addHouse(3, QStringLiteral("C"));
        conn.execute(QStringLiteral("INSERT INTO HusGHus(HusGID, HusNr) VALUES ('G1',3)"));
        houses = std::make_unique<Dataset>(&conn);
        houses->SetSQL(QStringLiteral("select * from Hus order by Nr"));
        recordEvents(*houses);
        houses->Open();
    }

    // A house inserted before the current one: the rule moves the houses
    // from there on (and the memberships naming them) up by one before the
    // user has typed anything, row by row through the dataset itself.
    void attachInsertBetweenRule()
    {
        houses->BeforeInsert = [this](Dataset &d) {
            log << QStringLiteral("BeforeInsert");
            d.HoldChangesUntilPost();
            Field &nr = d.FieldByName(QStringLiteral("Nr"));
            place_ = nr.AsInteger();
            conn.execute(QStringLiteral("UPDATE HusGHus SET HusNr = HusNr + 1 WHERE HusNr >= ?"),
                         {place_});
            for (d.Last(); !d.Bof() && nr.AsInteger() >= place_; d.Prior()) {
                d.Edit();
                nr.SetAsInteger(nr.AsInteger() + 1);
                d.Post();
            }
            d.Locate(QStringLiteral("Nr"), place_ + 1);
        };
        houses->AfterInsert = [this](Dataset &d) {
            log << QStringLiteral("AfterInsert");
            if (writeNumber_)
                d.FieldByName(QStringLiteral("Nr")).SetAsInteger(place_);
        };
    }
    void startInsertBeforeHouse2()
    {
        houses->First();
        houses->Next();
        log.clear();
        houses->Insert();
        ASSERT_EQ(storedHouses(conn), QStringLiteral("1A,3B,4C")) << "the gap is open";
    }
    QString membership()
    {
        return conn.queryValue(QStringLiteral("SELECT HusNr FROM HusGHus")).toString();
    }

    std::unique_ptr<Dataset> houses;
    int place_ = 0;
    bool writeNumber_ = true; // false: the new row is left untouched
};

TEST_F(PendingRowTest, InsertBetweenEndsWholeOrNotAtAllOnEveryPath)
{
    const struct Path {
        const char *name;
        std::function<void(Dataset &)> end;
        const char *houses;
        const char *member;
        bool cancelEvents;
        bool untouched = false;
    } paths[] = {
        {"post",
         [](Dataset &d) {
             d.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("N"));
             d.Post();
         },
         "1A,2N,3B,4C", "4", false},
        {"requery of a typed row",
         [](Dataset &d) {
             d.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("N"));
             d.Requery();
         },
         "1A,2N,3B,4C", "4", false},
        {"cancel", [](Dataset &d) { d.Cancel(); }, "1A,2B,3C", "3", true},
        {"delete of the new row", [](Dataset &d) { d.Delete(); }, "1A,2B,3C", "3", true},
        {"close", [](Dataset &d) { d.Close(); }, "1A,2B,3C", "3", true},
        {"requery of an untouched row", [](Dataset &d) { d.Requery(); }, "1A,2B,3C", "3", true,
         true},
        {"destruction", [this](Dataset &) { houses.reset(); }, "1A,2B,3C", "3", false},
    };
    for (const Path &path : paths) {
        SCOPED_TRACE(path.name);
        freshPlan();
        writeNumber_ = !path.untouched;
        attachInsertBetweenRule();
        startInsertBeforeHouse2();
        path.end(*houses);
        EXPECT_EQ(storedHouses(conn), QLatin1String(path.houses));
        EXPECT_EQ(membership(), QLatin1String(path.member));
        EXPECT_EQ(log.contains(QStringLiteral("AfterCancel")), path.cancelEvents)
            << log.join(' ').toStdString();
        EXPECT_EQ(conn.transactionDepth(), 0);
        if (houses && houses->Active()) {
            EXPECT_EQ(houses->State(), DatasetState::Browse);
            EXPECT_FALSE(houses->HoldingChanges());
            EXPECT_EQ(houses->RecordCount(), QString::fromLatin1(path.houses).count(',') + 1)
                << "the rows as stored";
        }
    }
}

TEST_F(PendingRowTest, CancelledInsertReturnsToTheRowItStoodOn)
{
    attachInsertBetweenRule();
    startInsertBeforeHouse2();
    houses->Cancel();
    EXPECT_EQ(houses->FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("B"));
    EXPECT_EQ(houses->FieldByName(QStringLiteral("Nr")).AsInteger(), 2);
}

TEST_F(PendingRowTest, RefusalAfterTheRuleWroteUndoesItsChanges)
{
    const struct Case {
        const char *name;
        std::function<void(Dataset &)> attach;
    } cases[] = {
        {"before-insert rule",
         [](Dataset &d) {
             auto rule = d.BeforeInsert;
             d.BeforeInsert = [rule](Dataset &ds) {
                 rule(ds);
                 throw SilentAbort{};
             };
         }},
        {"new-record rule",
         [](Dataset &d) { d.OnNewRecord = [](Dataset &) { throw SilentAbort{}; }; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshPlan();
        attachInsertBetweenRule();
        c.attach(*houses);
        houses->Last();
        EXPECT_THROW(houses->Insert(), SilentAbort);
        EXPECT_EQ(storedHouses(conn), QStringLiteral("1A,2B,3C"));
        EXPECT_EQ(houses->State(), DatasetState::Browse);
        EXPECT_EQ(houses->RecordCount(), 3);
        EXPECT_EQ(conn.transactionDepth(), 0);
    }
}

TEST_F(PendingRowTest, EditHoldingChangesIsUndoneWhenClosed)
{
    houses->BeforeEdit = [this](Dataset &d) {
        d.HoldChangesUntilPost();
        conn.execute(QStringLiteral("UPDATE HusGHus SET Skala = 9"));
    };
    houses->Edit();
    houses->FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("X"));
    log.clear();
    houses->Close();
    EXPECT_EQ(log, (QStringList{"BeforeCancel", "AfterCancel"}));
    EXPECT_TRUE(conn.queryValue(QStringLiteral("SELECT Skala FROM HusGHus")).isNull());
    EXPECT_EQ(storedHouses(conn), QStringLiteral("1A,2B,3C"));
}

TEST_F(PendingRowTest, CloseCannotBeRefusedByACancelRule)
{
    attachInsertBetweenRule();
    startInsertBeforeHouse2();
    houses->BeforeCancel = [](Dataset &) { throw SilentAbort{}; };
    EXPECT_NO_THROW(houses->Close());
    EXPECT_FALSE(houses->Active());
    EXPECT_EQ(storedHouses(conn), QStringLiteral("1A,2B,3C"));
    EXPECT_EQ(conn.transactionDepth(), 0);
}

// Closing a master (the plan closing, the program ending) ends the pending
// row of its detail as a close does: cancelled with its events, never
// posted, and a post rule that would refuse it is not asked.
TEST_F(PendingRowTest, ClosingAMasterCancelsThePendingRowOfItsDetail)
{
    DataSource houseSrc(houses.get());
    Dataset members(&conn);
    members.SetSQL(QStringLiteral("select * from HusGHus"));
    members.SetMasterSource(&houseSrc, QStringLiteral("Nr"), QStringLiteral("HusNr"));
    recordEvents(members, QStringLiteral("member "));
    members.BeforePost = [this](Dataset &) {
        log << QStringLiteral("member BeforePost");
        throw SilentAbort{};
    };
    houses->Last();
    members.Open();
    const std::function<void()> pending[] = {
        [&] {
            members.Edit();
            members.FieldByName(QStringLiteral("Skala")).SetAsFloat(7);
        },
        [&] {
            members.Append();
            members.FieldByName(QStringLiteral("HusGID")).SetAsString(QStringLiteral("G1"));
        },
    };
    for (const auto &start : pending) {
        if (!houses->Active()) {
            houses->Open();
            houses->Last();
            members.Open();
        }
        start();
        log.clear();
        EXPECT_NO_THROW(houses->Close());
        EXPECT_EQ(log.mid(0, 2), (QStringList{"member BeforeCancel", "member AfterCancel"}));
        EXPECT_FALSE(log.contains(QStringLiteral("member BeforePost")))
            << log.join(' ').toStdString();
        EXPECT_EQ(members.State(), DatasetState::Browse);
        EXPECT_EQ(members.RecordCount(), 0);
        EXPECT_EQ(
            conn.queryValue(QStringLiteral(
                                "SELECT COUNT(*) || '/' || IFNULL(MAX(Skala), '-') FROM HusGHus"))
                .toString(),
            QStringLiteral("1/-"));
    }
}

TEST_F(PendingRowTest, RowIsNotPostedInsideATransactionBegunAfterIt)
{
    attachInsertBetweenRule();
    startInsertBeforeHouse2();
    houses->FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("N"));
    {
        Transaction later(conn);
        EXPECT_THROW(houses->Post(), DbError);
        EXPECT_EQ(houses->State(), DatasetState::Insert);
    }
    houses->Post();
    EXPECT_EQ(storedHouses(conn), QStringLiteral("1A,2N,3B,4C"));
}

TEST_F(PendingRowTest, HoldingIsRefusedOutsideAPendingRow)
{
    EXPECT_THROW(houses->HoldChangesUntilPost(), DbError);
    EXPECT_FALSE(houses->HoldingChanges());
}

// A house its insert stores at once (as a crop is stored with its rows):
// the rule writes the new row and posts it inside the insert's events.
class StoredNewRowTest : public PendingRowTest {
protected:
    void SetUp() override
    {
        PendingRowTest::SetUp();
        attachStoringInsert();
    }
    void attachStoringInsert()
    {
        houses->AfterInsert = [](Dataset &d) {
            d.FieldByName(QStringLiteral("Nr")).SetAsInteger(9);
            d.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("NY"));
            d.Post();
        };
        houses->BeforeDelete = [this](Dataset &) { log << QStringLiteral("BeforeDelete"); };
        houses->DropsGivenUpNewRow = true;
    }
    void typeIntoNewRow(const char *id)
    {
        houses->Edit();
        houses->FieldByName(QStringLiteral("ID")).SetAsString(QString::fromLatin1(id));
    }
};

// Given up in its first edit, such a row goes again through its delete
// events; every other end of the edit keeps it, and so does every later
// edit once one was stored, or once anything else was stored meanwhile.
TEST_F(StoredNewRowTest, ANewRowItsInsertStoredGoesWhenItsFirstEditIsGivenUp)
{
    const struct Case {
        const char *how;
        std::function<void()> after;
        const char *stored;
    } cases[] = {
        {"its first edit cancelled",
         [this] {
             typeIntoNewRow("X");
             EXPECT_TRUE(houses->EditingNewRow());
             houses->Cancel();
         },
         "1A,2B,3C"},
        {"its first edit stored, a later one cancelled",
         [this] {
             typeIntoNewRow("X");
             houses->Post();
             typeIntoNewRow("Q");
             EXPECT_FALSE(houses->EditingNewRow());
             houses->Cancel();
         },
         "1A,2B,3C,9X"},
        {"an untouched edit settled",
         [this] {
             houses->Edit();
             houses->CheckBrowseMode();
         },
         "1A,2B,3C,9NY"},
        {"something else stored before its first edit (its rows typed in another grid)",
         [this] {
             conn.execute(QStringLiteral("UPDATE Hus SET Namn = 'Rad' WHERE Nr = 1"));
             typeIntoNewRow("X");
             EXPECT_FALSE(houses->EditingNewRow());
             houses->Cancel();
         },
         "1A,2B,3C,9NY"},
        {"left for another row and back",
         [this] {
             houses->First();
             houses->Last();
             typeIntoNewRow("X");
             houses->Cancel();
         },
         "1A,2B,3C,9NY"},
        {"the dataset closed in its first edit",
         [this] {
             typeIntoNewRow("X");
             houses->Close();
         },
         "1A,2B,3C,9NY"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        freshPlan();
        attachStoringInsert();
        houses->Append();
        ASSERT_EQ(houses->State(), DatasetState::Browse);
        ASSERT_EQ(storedHouses(conn), QStringLiteral("1A,2B,3C,9NY"));
        c.after();
        const QString stored = storedHouses(conn);
        EXPECT_EQ(stored, QLatin1String(c.stored));
        EXPECT_EQ(log.contains(QStringLiteral("BeforeDelete")), stored.count(',') == 2);
        if (houses->Active()) {
            EXPECT_EQ(houses->State(), DatasetState::Browse);
            EXPECT_EQ(houses->RecordCount(), stored.count(',') + 1);
        }
    }
}

// Its delete rule may keep it (a question answered No); a dataset that does
// not drop given-up rows keeps it too.
TEST_F(StoredNewRowTest, ARowTheDeleteRuleKeepsStays)
{
    for (const bool drops : {true, false}) {
        SCOPED_TRACE(drops);
        freshPlan();
        attachStoringInsert();
        houses->DropsGivenUpNewRow = drops;
        houses->BeforeDelete = [](Dataset &) { throw SilentAbort{}; };
        houses->Append();
        typeIntoNewRow("X");
        EXPECT_EQ(houses->EditingNewRow(), drops);
        houses->Cancel();
        EXPECT_EQ(houses->State(), DatasetState::Browse);
        EXPECT_EQ(storedHouses(conn), QStringLiteral("1A,2B,3C,9NY"));
    }
}

// An edit asked for on an empty set makes the row, and goes on in it when
// the insert stored it at once: what the edit was for lands in the record.
TEST_F(StoredNewRowTest, AnEditOnAnEmptySetGoesOnInTheRowItsInsertStored)
{
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        conn.execute(QStringLiteral("DELETE FROM HusGHus"));
        conn.execute(QStringLiteral("DELETE FROM Hus"));
        houses->Requery();
        if (!stored)
            houses->AfterInsert = [](Dataset &d) {
                d.FieldByName(QStringLiteral("Nr")).SetAsInteger(9);
            };
        houses->Edit();
        EXPECT_EQ(houses->State(), stored ? DatasetState::Edit : DatasetState::Insert);
        houses->FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("P"));
        houses->Post();
        EXPECT_EQ(storedHouses(conn), QStringLiteral("9P"));
    }
}

} // namespace brumeo::test
