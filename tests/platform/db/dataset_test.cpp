/*
 * Tests Dataset, a cursor over a query's rows on a Connection: its Bof and Eof rules, typed
 * fields, edit states and the order of their events, searches, sorts, filters, bookmarks,
 * calculated and lookup fields, and a detail dataset that follows a master through a DataSource.
 * The DatasetTest fixture gives each test the houses dataset over Hus ordered by Nr, plus groups
 * and members wired as master and detail. Tests add their rows first and open afterwards, because
 * an open dataset holds a snapshot until it is read again. DataLink subclasses and DataSource
 * callbacks record what controls are told, and the last test reads one stored cell directly,
 * through a lookup field and through a plain StatementRows column, and requires all three to
 * agree.
 */
#include "platform/db/dberror.h"
#include "platform/db/receivercallback.h"
#include "platform/db/silentabort.h"
#include "platform/db/statementrows.h"
#include "platform/db/transaction.h"
#include "tests/platform/db/dbfixture.h"
#include "tests/support/swedishformat.h"

#include <sqlite3.h>

#include <algorithm>

namespace brumeo::test {

namespace {

// Lists the ID of each row in the dataset's current order, read by row index through RowValue, for
// example "A,B,C" after openThree. RecordCount bounds the loop, so a filtered or sorted dataset
// lists only its visible rows in their shown order, which FilterSortAndBookmarks relies on;
// RefreshRowReadsOneRowStoredThroughAnotherDataset checks RecNo right after calling it, so the
// cursor is expected to stay where it stood.
QString houseIds(Dataset &ds)
{
    QStringList ids;
    for (int r = 0; r < ds.RecordCount(); ++r)
        ids << ds.RowValue(r, ds.FieldByName(QStringLiteral("ID"))).toString();
    return ids.join(QLatin1Char(','));
}

} // namespace

// Adds three datasets on the fixture's connection: houses over Hus, and groups with members, where
// groupSrc is the DataSource through which members follows the current group.
class DatasetTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base fixture's setup comes first; houses is only given its SQL here and left closed,
        // so each test can add its rows before opening it.
        DbTest::SetUp();
        houses.Name = QStringLiteral("TbHus");
        houses.SetSQL(QStringLiteral("select * from Hus order by Nr"));
    }
    // Houses 1, 2 and 3 with IDs A, B and C, added before the open so the snapshot holds them; the
    // cursor then stands on A.
    void openThree()
    {
        addHouse(1, QStringLiteral("A"));
        addHouse(2, QStringLiteral("B"));
        addHouse(3, QStringLiteral("C"));
        houses.Open();
    }
    // The groups by ID, their members following them.
    void openGroupsAndMembers()
    {
        // Ordered by ID so the first group is G1 in each test that adds G1 and G2.
        groups.SetSQL(QStringLiteral("select * from HusGrupp order by ID"));
        groups.Open();
        members.SetSQL(QStringLiteral("select * from HusGHus"));
        // Links members to the current row of groups: the master's ID is matched against the
        // detail's HusGID, and a detail row appended under a group gets that group's ID in HusGID.
        // groups is opened first, so when members opens the master already stands on its first
        // row.
        members.SetMasterSource(&groupSrc, QStringLiteral("ID"), QStringLiteral("HusGID"));
        members.Open();
    }

    Dataset houses{&conn};
    Dataset groups{&conn};
    // Wraps groups; a test may point it at another dataset with SetDataSet, and members then
    // follows that one.
    DataSource groupSrc{&groups};
    Dataset members{&conn};
};

TEST_F(DatasetTest, BofAndEofFollowTheClassicRules)
{
    houses.Open();
    EXPECT_TRUE(houses.Bof());
    EXPECT_TRUE(houses.Eof());
    EXPECT_TRUE(houses.IsEmpty());
    // A Next on the empty set leaves both flags set and RecNo at 0.
    houses.Next();
    EXPECT_TRUE(houses.Bof() && houses.Eof());
    EXPECT_EQ(houses.RecNo(), 0);
    houses.Close();

    openThree();
    EXPECT_TRUE(houses.Bof());
    EXPECT_FALSE(houses.Eof());
    houses.Next();
    houses.Next();
    EXPECT_EQ(houses.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("C"));
    EXPECT_FALSE(houses.Eof()) << "Eof is set only by trying to move past the last row";
    houses.Next();
    EXPECT_TRUE(houses.Eof());
    EXPECT_EQ(houses.RecNo(), 3);
    // Prior after the failed Next clears Eof.
    houses.Prior();
    EXPECT_FALSE(houses.Eof());
    houses.First();
    // A Prior on the first row sets Bof, and the cursor stays on row 1.
    houses.Prior();
    EXPECT_TRUE(houses.Bof());
    EXPECT_EQ(houses.RecNo(), 1);
    // Unlike a Next onto the last row, Last sets Eof at once.
    houses.Last();
    EXPECT_TRUE(houses.Eof());
    // From row 3 a move of -5 can go only two rows back: MoveBy returns the -2 it moved, lands on
    // row 1 and sets Bof.
    EXPECT_EQ(houses.MoveBy(-5), -2);
    EXPECT_TRUE(houses.Bof());

    int visited = 0;
    // The classic loop visits each of the 3 rows once, because Eof turns on only when Next fails
    // past C.
    for (houses.First(); !houses.Eof(); houses.Next())
        ++visited;
    EXPECT_EQ(visited, 3);
}

TEST_F(DatasetTest, TypedFieldsAndNulls)
{
    // Swedish number format for the test's scope: SetText takes "12,5" as 12.5, and the display
    // pattern shows a decimal comma.
    SwedishFormatGuard swedish;
    openThree();
    // Edits house A, the first row of openThree.
    houses.Edit();
    Field &area = houses.FieldByName(QStringLiteral("YtaN"));
    Field &name = houses.FieldByName(QStringLiteral("Namn"));
    Field &active = houses.FieldByName(QStringLiteral("Aktiv"));
    // Aktiv was never set: a null boolean reads as false.
    EXPECT_TRUE(active.IsNull());
    EXPECT_FALSE(active.AsBoolean());
    area.SetText(QStringLiteral("12,5"));
    name.SetAsString(QStringLiteral("Växthus nummer ett   "));
    active.SetAsBoolean(true);
    // The Field references taken above stay usable across Post and Requery: the same objects read
    // the re-read row afterwards.
    houses.Post();
    houses.Requery();
    EXPECT_DOUBLE_EQ(area.AsFloat(), 12.5);
    EXPECT_EQ(area.AsInteger(), 12) << "a half goes to the even integer";
    EXPECT_EQ(name.AsString(), QStringLiteral("Växthus")) << "cut to 8 characters, blanks trimmed";
    EXPECT_TRUE(active.AsBoolean());
    EXPECT_EQ(houses.FieldByName(QStringLiteral("Recnum")).DataType(), FieldType::AutoInc);

    // A stored -1 (classic true) reads as true.
    conn.execute(QStringLiteral("UPDATE Hus SET Aktiv=-1 WHERE Nr=2"));
    // The update is outside the snapshot until the re-read; Next then brings the cursor to house
    // 2.
    houses.Requery();
    houses.Next();
    EXPECT_TRUE(active.AsBoolean());

    // Display: the pattern with the user's separators, or the field's own text.
    EXPECT_EQ(area.DisplayText(), QStringLiteral("100"));
    // Row 2 holds 100, as its DisplayText above shows; the pattern "#0.0" with the Swedish
    // separator gives "100,0".
    area.DisplayFormat = QStringLiteral("#0.0");
    EXPECT_EQ(area.DisplayText(), QStringLiteral("100,0"));
    // The handler is called with display true for DisplayText and false for Text, so Text stays
    // "100"; RowDisplayText runs it on row 0's value, giving "12,5 m²" while the cursor stays on
    // row 2.
    area.OnGetText = [](Field &f, QString &text, bool display) {
        if (display)
            text = f.AsString() + QStringLiteral(" m²");
    };
    EXPECT_EQ(area.DisplayText(), QStringLiteral("100 m²"));
    EXPECT_EQ(area.Text(), QStringLiteral("100"));
    EXPECT_EQ(houses.RowDisplayText(0, area), QStringLiteral("12,5 m²"));
    // Removed so later text checks read the plain value.
    area.OnGetText = nullptr;

    // An entry the field cannot take is refused under the field's label,
    // never cut, and so is an integer beyond its column, typed or set (a
    // plan holding one is not opened again).
    houses.Edit();
    // The label, not the field name, heads the refusal for YtaN, while Namn and Nr, which have no
    // label, are named as they stand.
    area.DisplayLabel = QStringLiteral("Nettoyta");
    Field &nr = houses.FieldByName(QStringLiteral("Nr"));
    const struct {
        Field *field;
        const char *text;
        const char *message;
    } refused[] = {
        {&area, "Växthus 12", "Nettoyta måste vara ett tal; decimaltecknet är komma"},
        {&name, "Växthus 12", "Namn får vara högst 8 tecken lång"},
        {&nr, "40000", "Nr måste vara ett heltal från -32768 till 32767"},
    };
    // Kept to show that a refused entry leaves the field's value as it was.
    const QString nameBefore = name.AsString();
    const int nrBefore = nr.AsInteger();
    for (const auto &[field, text, message] : refused) {
        try {
            field->SetText(QString::fromUtf8(text));
            ADD_FAILURE() << message;
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(message));
        }
    }
    try {
        // The range check also holds for a value set in code: 40000 lies beyond SMALLINT's
        // -32768..32767.
        nr.SetAsLargeInt(40000);
        ADD_FAILURE() << "40000 set";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Värdet 40000 i fältet Nr ryms inte i kolumnen "
                                              "(-32768..32767)"));
    }
    EXPECT_EQ(name.AsString(), nameBefore);
    EXPECT_EQ(nr.AsInteger(), nrBefore);
    // An empty text makes the field null rather than an empty value.
    area.SetText(QString());
    EXPECT_TRUE(area.IsNull());
    // Cancel drops the edit and returns to Browse; after it a write is refused.
    houses.Cancel();
    EXPECT_THROW(area.SetAsFloat(1.0), DbError) << "writing needs edit state";
}

TEST_F(DatasetTest, StoredRealsOutsideTheIntegerRangeAreErrorsNamingTableAndColumn)
{
    addHouse(1, QStringLiteral("A"));
    struct Case {
        const char *stored; // SQL literal written into YtaN
        bool fitsLargeInt;
    };
    // Literals written into YtaN: -1e300, 1e300 and 9.3e18 lie beyond the 64-bit range, whose top
    // is about 9.22e18, while 3e9 and -2147483649 fit 64 bits but lie outside the 32-bit range
    // -2147483648..2147483647.
    const Case cases[] = {
        {"-1e300", false},     {"1e300", false},
        {"9.3e18", false},     {"3e9", true}, // fits 64 bits, not 32
        {"-2147483649", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        // Sets YtaN of the one house, then closes and opens so the dataset reads the new value.
        conn.execute(QStringLiteral("UPDATE Hus SET YtaN=%1").arg(QLatin1String(c.stored)));
        houses.Close();
        houses.Open();
        Field &area = houses.FieldByName(QStringLiteral("YtaN"));
        try {
            (void)area.AsInteger();
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            // The message names column and table as "kolumnen YtaN i tabellen Hus", whichever
            // bound was passed.
            EXPECT_TRUE(e.message().contains(QStringLiteral("kolumnen YtaN i tabellen Hus")))
                << e.message().toStdString();
        }
        // When the value fits 64 bits, AsLargeInt gives the same number as the float reading.
        if (c.fitsLargeInt)
            EXPECT_EQ(double(area.AsLargeInt()), area.AsFloat());
        else
            EXPECT_THROW((void)area.AsLargeInt(), DbError);
    }
    // -2147483648.4 rounds to -2147483648, the smallest 32-bit value, and still reads as an
    // integer; the expectation is written -2147483647 - 1 because the literal 2147483648 does not
    // fit an int.
    conn.execute(QStringLiteral("UPDATE Hus SET YtaN=-2147483648.4"));
    houses.Close();
    houses.Open();
    EXPECT_EQ(houses.FieldByName(QStringLiteral("YtaN")).AsInteger(), -2147483647 - 1);
}

// Each operation's events in order, as the fixture's recordEvents writes them to log.
TEST_F(DatasetTest, EventOrderOfInsertPostCancelDelete)
{
    openThree();
    // Events are recorded only from here, so the open's own events are not in log.
    recordEvents(houses);
    houses.Insert();
    EXPECT_EQ(log, (QStringList{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert",
                                "AfterScroll"}));
    log.clear();
    houses.FieldByName(QStringLiteral("Nr")).SetAsInteger(9);
    houses.Post();
    EXPECT_EQ(log, (QStringList{"BeforePost", "AfterPost"}));
    log.clear();
    houses.Edit();
    houses.Cancel();
    EXPECT_EQ(log, (QStringList{"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}));
    log.clear();
    // Deletes the posted house 9: the table goes from 4 rows back to 3.
    houses.Delete();
    EXPECT_EQ(log, (QStringList{"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}));
    EXPECT_EQ(count(QStringLiteral("Hus")), 3);
}

TEST_F(DatasetTest, EachBeforeEventCanRefuse)
{
    // event points to the Dataset member holding a before-handler, so each case sets its handler
    // with .*; prepare leaves a pending change when the operation needs one.
    struct Case {
        const char *name;
        Dataset::Event Dataset::*event;
        std::function<void(Dataset &)> prepare;
        std::function<void(Dataset &)> operation;
        DatasetState stateAfter;
        int rowsAfter;
    };
    auto noop = [](Dataset &) {};
    auto edit = [](Dataset &d) {
        d.Edit();
        d.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("Z"));
    };
    const Case cases[] = {
        {"insert", &Dataset::BeforeInsert, noop, [](Dataset &d) { d.Append(); },
         DatasetState::Browse, 3},
        {"edit", &Dataset::BeforeEdit, noop, [](Dataset &d) { d.Edit(); }, DatasetState::Browse, 3},
        {"post", &Dataset::BeforePost, edit, [](Dataset &d) { d.Post(); }, DatasetState::Edit, 3},
        {"cancel", &Dataset::BeforeCancel, edit, [](Dataset &d) { d.Cancel(); }, DatasetState::Edit,
         3},
        {"delete", &Dataset::BeforeDelete, noop, [](Dataset &d) { d.Delete(); },
         DatasetState::Browse, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from three fresh houses and its own dataset, so a refused operation
        // cannot carry into the next case.
        conn.execute(QStringLiteral("DELETE FROM Hus"));
        Dataset ds(&conn);
        ds.SetSQL(QStringLiteral("select * from Hus order by Nr"));
        addHouse(1, QStringLiteral("A"));
        addHouse(2, QStringLiteral("B"));
        addHouse(3, QStringLiteral("C"));
        ds.Open();
        // Stands on B, so RecNo 2 afterwards shows the cursor did not move.
        ds.Next();
        c.prepare(ds);
        // The handler throws SilentAbort and the operation lets it out to the caller; afterwards
        // state, row count, cursor and stored rows are as before, with a refused post or cancel
        // still in Edit.
        ds.*(c.event) = [](Dataset &) { throw SilentAbort{}; };
        EXPECT_THROW(c.operation(ds), SilentAbort);
        EXPECT_EQ(ds.State(), c.stateAfter);
        EXPECT_EQ(ds.RecordCount(), c.rowsAfter);
        EXPECT_EQ(ds.RecNo(), 2);
        EXPECT_FALSE(ds.Eof()) << "a refused append leaves Eof as it was";
        EXPECT_EQ(count(QStringLiteral("Hus")), 3);
        EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT ID FROM Hus WHERE Nr=2")).toString(),
                  QStringLiteral("B"));
        // Clearing the handler first lets the closing Cancel run; in the cancel case a Cancel with
        // the handler still set would throw again.
        ds.*(c.event) = nullptr;
        ds.Cancel();
    }
}

TEST_F(DatasetTest, RefusingRuleMayCancelTheRowFirst)
{
    openThree();
    // The rule discards the appended row first, then throws: Post lets SilentAbort out, yet the
    // dataset ends in Browse with the three original rows rather than in Insert.
    houses.BeforePost = [](Dataset &d) {
        // The appended row is given only Nr, so its ID is empty and the rule refuses it.
        if (d.FieldByName(QStringLiteral("ID")).AsString().isEmpty()) {
            d.Cancel();
            throw SilentAbort{};
        }
    };
    houses.Append();
    houses.FieldByName(QStringLiteral("Nr")).SetAsInteger(4);
    EXPECT_THROW(houses.Post(), SilentAbort);
    EXPECT_EQ(houses.State(), DatasetState::Browse);
    EXPECT_EQ(houses.RecordCount(), 3);
    EXPECT_EQ(count(QStringLiteral("Hus")), 3);
}

TEST_F(DatasetTest, InsertInPlaceIsToldApartFromAppend)
{
    openThree();
    houses.Next(); // on B
    struct Seen {
        bool appending;
        bool eof;
        bool bof;
    };
    // Each handler records appending, Eof and Bof as seen at that moment: the first entry is for
    // Insert, the second for Append.
    std::vector<Seen> before, after;
    houses.BeforeInsert = [&](Dataset &d) {
        before.push_back({d.IsAppending(), d.Eof(), d.Bof()});
    };
    houses.AfterInsert = [&](Dataset &d) { after.push_back({d.IsAppending(), d.Eof(), d.Bof()}); };

    // Insert on B puts the new row at B's place, RecNo 2, pushing B to row 3.
    houses.Insert();
    EXPECT_EQ(houses.RecNo(), 2) << "the new row stands before the current one";
    houses.FieldByName(QStringLiteral("Nr")).SetAsInteger(10);
    houses.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("I"));
    // After the post the row keeps its place in the snapshot, though Nr 10 would sort it last.
    houses.Post();
    EXPECT_EQ(houses.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("I"));
    EXPECT_EQ(houseIds(houses), QStringLiteral("A,I,B,C"));

    // Append lands after the four rows, at RecNo 5.
    houses.Append();
    EXPECT_EQ(houses.RecNo(), 5);
    houses.FieldByName(QStringLiteral("Nr")).SetAsInteger(11);
    houses.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("E"));
    houses.Post();
    EXPECT_EQ(houseIds(houses), QStringLiteral("A,I,B,C,E"));

    ASSERT_EQ(before.size(), 2u);
    EXPECT_FALSE(before[0].appending);
    EXPECT_FALSE(before[0].eof);
    EXPECT_TRUE(before[1].appending);
    EXPECT_TRUE(before[1].eof) << "an append stands after the last row already in BeforeInsert";
    EXPECT_FALSE(after[0].appending);
    EXPECT_TRUE(after[1].appending && after[1].eof && !after[1].bof);

    // Inserting into an empty set: at the start and the end at once.
    conn.execute(QStringLiteral("DELETE FROM Hus"));
    // The table was emptied just before; Requery makes the snapshot empty too.
    houses.Requery();
    before.clear();
    after.clear();
    // On an empty set the inserted row is first and last at once, so Bof and Eof both hold, in
    // BeforeInsert and in AfterInsert.
    houses.Insert();
    EXPECT_TRUE(before[0].bof && before[0].eof);
    EXPECT_TRUE(after[0].bof && after[0].eof);
    houses.Cancel();
    // An Append on the empty set counts as at the end only: Eof without Bof.
    houses.Append();
    EXPECT_TRUE(after[1].eof && !after[1].bof);
    houses.Cancel();
    EXPECT_TRUE(houses.IsEmpty());
}

TEST_F(DatasetTest, BeforeInsertMayRenumberRowsAndChooseThePlace)
{
    // Inserting before house 2 of 3: the rule opens a gap from the last house
    // back, returns to the house now numbered 3, and the new row becomes 2.
    openThree();
    houses.Next();
    int place = 0;
    // Trace: place is 2; Last on Nr 3 renumbers it 4, Prior on Nr 2 renumbers it 3, and Prior on
    // Nr 1 ends the loop because 1 < 2. Locate then finds Nr 3, the old house 2, and the insert
    // stands before it.
    houses.BeforeInsert = [&](Dataset &d) {
        Field &nr = d.FieldByName(QStringLiteral("Nr"));
        place = nr.AsInteger();
        // Going from the top down keeps each new number free when it is posted: 3 becomes 4 before
        // 2 becomes 3, and Nr takes no duplicate, as FailedPostKeepsTheRow shows.
        for (d.Last(); !d.Bof() && nr.AsInteger() >= place; d.Prior()) {
            d.Edit();
            nr.SetAsInteger(nr.AsInteger() + 1);
            d.Post();
        }
        d.Locate(QStringLiteral("Nr"), place + 1);
    };
    bool appendingSeen = true;
    // AfterInsert runs once the row stands at its place, so it can fill the freed number 2 and the
    // ID.
    houses.AfterInsert = [&](Dataset &d) {
        appendingSeen = d.IsAppending();
        d.FieldByName(QStringLiteral("Nr")).SetAsInteger(place);
        d.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("N"));
    };
    houses.Insert();
    EXPECT_FALSE(appendingSeen);
    EXPECT_EQ(houses.RecNo(), 2);
    houses.Post();
    EXPECT_EQ(houseIds(houses), QStringLiteral("A,N,B,C"));
    // The table's own order by Nr agrees with the snapshot: A, N, B, C.
    EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT group_concat(ID, '') FROM "
                                             "(SELECT ID FROM Hus ORDER BY Nr)"))
                  .toString(),
              QStringLiteral("ANBC"));
}

TEST_F(DatasetTest, CancelOfInsertReturnsToTheRowItStoodOn)
{
    openThree();
    houses.Next();
    // While the insert is pending the new row counts in RecordCount, 4; Cancel removes it and the
    // cursor is back on B.
    houses.Insert();
    EXPECT_EQ(houses.RecordCount(), 4);
    houses.Cancel();
    EXPECT_EQ(houses.RecordCount(), 3);
    EXPECT_EQ(houses.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("B"));
}

// A new row counts as typed into only for values given after its own insert
// events filled it, and only for values it did not hold already.
TEST_F(DatasetTest, ANewRowIsTypedIntoOnlyAfterItsInsertEvents)
{
    // OnNewRecord sets Nr to 9 and AfterInsert sets ID to N: both are filled by the insert events,
    // so they make the row Modified but not typed.
    openThree();
    houses.OnNewRecord = [](Dataset &d) { d.FieldByName(QStringLiteral("Nr")).SetAsInteger(9); };
    houses.AfterInsert = [](Dataset &d) {
        d.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("N"));
    };
    EXPECT_FALSE(houses.NewRowTyped()) << "not inserting";
    houses.Append();
    EXPECT_TRUE(houses.Modified());
    EXPECT_FALSE(houses.NewRowTyped()) << "only its own events filled it";
    // Setting the value the row already held, N, does not count as typing.
    houses.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("N"));
    EXPECT_FALSE(houses.NewRowTyped()) << "the value it held";
    // A different value does.
    houses.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("X"));
    EXPECT_TRUE(houses.NewRowTyped());
    houses.Cancel();
    // After Cancel the next Append begins untyped, though its events fill it the same way.
    houses.Append();
    EXPECT_FALSE(houses.NewRowTyped()) << "a new row begins untyped";
    houses.Cancel();
}

TEST_F(DatasetTest, RequeryPostsAPendingInsert)
{
    openThree();
    houses.Append();
    houses.FieldByName(QStringLiteral("Nr")).SetAsInteger(4);
    houses.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("D"));
    // Requery posts the pending row first, then re-reads: the snapshot holds D in Nr order and the
    // cursor is back on the first row.
    houses.Requery();
    EXPECT_EQ(houses.State(), DatasetState::Browse);
    EXPECT_EQ(count(QStringLiteral("Hus")), 4);
    EXPECT_EQ(houseIds(houses), QStringLiteral("A,B,C,D"));
    EXPECT_EQ(houses.RecNo(), 1);
    // Defaults of the table come back with the posted row.
    EXPECT_TRUE(houses.Locate(QStringLiteral("ID"), QStringLiteral("d")));
    // Skala was not typed; the table's default, 1, is read back with the row.
    EXPECT_EQ(houses.FieldByName(QStringLiteral("Skala")).AsInteger(), 1);

    // A new row left untouched is dropped, not posted.
    houses.Append();
    // The untouched appended row is dropped, so the count stays 4.
    houses.Requery();
    EXPECT_EQ(count(QStringLiteral("Hus")), 4);
}

TEST_F(DatasetTest, SnapshotSeesOtherChangesOnlyAfterRequery)
{
    openThree();
    addHouse(4, QStringLiteral("D"));
    // The house added after the open is outside the snapshot until Requery.
    EXPECT_EQ(houses.RecordCount(), 3);
    houses.Requery();
    EXPECT_EQ(houses.RecordCount(), 4);
}

TEST_F(DatasetTest, AChangeOfTheSchemaBindsTheFieldsAnewAtTheNextRead)
{
    struct Case {
        const char *change, *field;
        FieldType type;
        int size;
    };
    // Each change with the field it affects and the type and size the re-read must bind: an added
    // VARCHAR(12), a renamed column keeping Namn's VARCHAR(8), and YtaN remade as VARCHAR(6).
    const Case cases[] = {
        {"ALTER TABLE Hus ADD COLUMN Notering VARCHAR(12)", "Notering", FieldType::String, 12},
        {"ALTER TABLE Hus RENAME COLUMN Namn TO Beteckning", "Beteckning", FieldType::String, 8},
        {"DROP TABLE Hus; CREATE TABLE Hus(Recnum INTEGER PRIMARY KEY AUTOINCREMENT,"
         " Nr SMALLINT NOT NULL, ID VARCHAR(3), Namn VARCHAR(8), YtaN VARCHAR(6), Aktiv BOOLEAN,"
         " Kommentar LONGTEXT, Skala INTEGER DEFAULT 1)",
         "YtaN", FieldType::String, 6},
    };
    // One change after another, each after a read with the fields as bound.
    openThree();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        // A read with the fields as bound before the change, so the next Requery is the one that
        // meets the new schema.
        houses.Requery();
        conn.executeScript(QString::fromLatin1(c.change));
        houses.Requery();
        // FindField returns null for a missing name where FieldByName throws, hence the ASSERT
        // before the field is used.
        const Field *field = houses.FindField(QString::fromLatin1(c.field));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->DataType(), c.type);
        EXPECT_EQ(field->Size(), c.size);
    }
}

TEST_F(DatasetTest, AnUndeclaredColumnTakesItsTypeFromTheFirstValueOfEachRead)
{
    // V has no declared type, so the field's type comes from the stored value.
    conn.executeScript(QStringLiteral("CREATE TABLE Fri(Recnum INTEGER PRIMARY KEY AUTOINCREMENT,"
                                      " V); INSERT INTO Fri(V) VALUES ('text');"));
    Dataset free(&conn);
    free.SetSQL(QStringLiteral("select * from Fri"));
    free.Open();
    // A text value gives Memo.
    EXPECT_EQ(free.FieldByName(QStringLiteral("V")).DataType(), FieldType::Memo);
    conn.execute(QStringLiteral("UPDATE Fri SET V=7"));
    // After V becomes 7, Requery types the field as Integer.
    free.Requery();
    EXPECT_EQ(free.FieldByName(QStringLiteral("V")).DataType(), FieldType::Integer);
}

TEST_F(DatasetTest, RefreshRowReadsOneRowStoredThroughAnotherDataset)
{
    openThree();
    // House 4 is added after houses opened, so its snapshot does not hold it.
    addHouse(4, QStringLiteral("D")); // not in the snapshot
    Dataset other(&conn);
    other.SetSQL(QStringLiteral("select * from Hus"));
    other.Open();
    // Writes one value of one house through the second dataset, as another view would.
    const auto store = [&other](int Nr, const char *Field, const QVariant &Value) {
        EXPECT_TRUE(other.Locate(QStringLiteral("Nr"), Nr));
        other.Edit();
        other.FieldByName(QString::fromLatin1(Field)).SetValue(Value);
        other.Post();
    };
    // A row's Recnum, which RefreshRow takes to find the row.
    const auto recnumOf = [this](int Nr) {
        return conn.queryValue(QStringLiteral("SELECT Recnum FROM Hus WHERE Nr=?"), {Nr})
            .toLongLong();
    };

    // The row keeps its place and the cursor its row, without scroll events.
    houses.Last();
    // Events are recorded from here so the check below sees that RefreshRow fires none of them.
    recordEvents(houses);
    int changes = 0;
    DataSource source(&houses);
    source.OnDataChange = [&changes](DataSource &, Field *) { ++changes; };
    store(2, "ID", QStringLiteral("X"));
    EXPECT_EQ(houseIds(houses), QStringLiteral("A,B,C")) << "a snapshot until re-read";
    // Only row 2 is re-read; the cursor stays on the last row, RecNo 3, and the DataSource is told
    // once.
    EXPECT_TRUE(houses.RefreshRow(recnumOf(2)));
    EXPECT_EQ(houseIds(houses), QStringLiteral("A,X,C"));
    EXPECT_EQ(houses.RecNo(), 3);
    EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(changes, 1) << "the controls are told";
    // RefreshRow returns false for house 4 and adds no row: 3 rows remain.
    EXPECT_FALSE(houses.RefreshRow(recnumOf(4))) << "a row the snapshot does not hold";
    EXPECT_EQ(houses.RecordCount(), 3);

    // Sorted by the changed value: the row moves, the cursor stays on its row.
    houses.SetIndexFieldNames(QStringLiteral("ID"));
    houses.First(); // A
    store(1, "ID", QStringLiteral("Z"));
    // With ID as sort key, A becoming Z moves house 1 from first to last, giving C, X, Z, and the
    // cursor goes with house 1.
    EXPECT_TRUE(houses.RefreshRow(recnumOf(1)));
    EXPECT_EQ(houseIds(houses), QStringLiteral("C,X,Z"));
    EXPECT_EQ(houses.FieldByName(QStringLiteral("Nr")).AsInteger(), 1);

    // A pending edit of the row keeps what is typed; of another row it
    // does not stop the re-read.
    houses.Edit();
    houses.FieldByName(QStringLiteral("Namn")).SetAsString(QStringLiteral("typed"));
    store(1, "YtaN", 5.0);
    store(3, "YtaN", 7.0);
    // House 1 is in edit with Namn typed, so its re-read is refused and the typed value kept;
    // house 3 has no pending edit and is re-read.
    EXPECT_FALSE(houses.RefreshRow(recnumOf(1)));
    EXPECT_TRUE(houses.RefreshRow(recnumOf(3)));
    EXPECT_EQ(houses.Lookup(QStringLiteral("Nr"), {3}, QStringLiteral("YtaN")).toDouble(), 7.0);
    // The post writes only the typed Namn, so the YtaN 5.0 stored through the other dataset
    // survives.
    houses.Post();
    EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT YtaN || ' ' || Namn FROM Hus WHERE Nr=1"))
                  .toString(),
              QStringLiteral("5.0 typed"))
        << "the post wrote only the typed field";

    // A row gone from the table leaves the snapshot.
    conn.execute(QStringLiteral("DELETE FROM Hus WHERE Nr=2"));
    // The other dataset's snapshot still holds house 2, so its Recnum can be taken from there
    // after the delete; RefreshRow returns true and drops the row, leaving C and Z with the cursor
    // on house 1.
    EXPECT_TRUE(houses.RefreshRow(
        other.Lookup(QStringLiteral("Nr"), {2}, QStringLiteral("Recnum")).toLongLong()));
    EXPECT_EQ(houseIds(houses), QStringLiteral("C,Z"));
    EXPECT_EQ(houses.FieldByName(QStringLiteral("Nr")).AsInteger(), 1);
}

TEST_F(DatasetTest, RefreshRowMovesARowBetweenMasterRows)
{
    conn.execute(QStringLiteral("INSERT INTO HusGrupp(ID) VALUES ('G1'),('G2')"));
    conn.execute(QStringLiteral("INSERT INTO HusGHus(HusGID, HusNr) VALUES ('G1',1),('G2',2)"));
    openGroupsAndMembers();
    // The bookmark here is the row's Recnum.
    const Bookmark first =
        conn.queryValue(QStringLiteral("SELECT Recnum FROM HusGHus WHERE HusNr=1")).toLongLong();
    // Another value: the row stays with its master row, also when the
    // master comes back to it.
    conn.execute(QStringLiteral("UPDATE HusGHus SET Skala=7 WHERE HusNr=1"));
    // After the re-read, moving the master away and back keeps Skala 7: the detail row stays under
    // G1.
    EXPECT_TRUE(members.RefreshRow(first));
    groups.Last();
    groups.First();
    ASSERT_EQ(members.RecordCount(), 1);
    EXPECT_EQ(members.FieldByName(QStringLiteral("Skala")).AsInteger(), 7);
    // Another master key: the row goes to the other master row.
    conn.execute(QStringLiteral("UPDATE HusGHus SET HusGID='G2' WHERE HusNr=1"));
    // With HusGID now G2 the re-read takes the row from G1, which is left empty; under G2 it joins
    // house 2's member, making 2 rows.
    EXPECT_TRUE(members.RefreshRow(first));
    EXPECT_TRUE(members.IsEmpty());
    groups.Last();
    EXPECT_EQ(members.RecordCount(), 2);
}

TEST_F(DatasetTest, FailedPostKeepsTheRow)
{
    openThree();
    houses.Append();
    houses.FieldByName(QStringLiteral("Nr")).SetAsInteger(2); // duplicate of house B
    houses.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("X"));
    houses.FieldByName(QStringLiteral("Kommentar")).SetAsString(QStringLiteral("typed by hand"));
    // Nr takes no duplicate, so the post fails with DbError; the row stays in Insert with every
    // typed value, and a corrected Nr then posts.
    EXPECT_THROW(houses.Post(), DbError);
    EXPECT_EQ(houses.State(), DatasetState::Insert);
    EXPECT_EQ(houses.FieldByName(QStringLiteral("Kommentar")).AsString(),
              QStringLiteral("typed by hand"));
    houses.FieldByName(QStringLiteral("Nr")).SetAsInteger(4);
    houses.Post();
    EXPECT_EQ(count(QStringLiteral("Hus")), 4);

    // The same for an edit.
    houses.First();
    houses.Edit();
    houses.FieldByName(QStringLiteral("Nr")).SetAsInteger(3);
    // Nr 3 is held by house C: the edit stays open with the new value, OldValue still 1, and
    // Cancel returns the field to 1.
    EXPECT_THROW(houses.Post(), DbError);
    EXPECT_EQ(houses.State(), DatasetState::Edit);
    EXPECT_EQ(houses.FieldByName(QStringLiteral("Nr")).AsInteger(), 3);
    EXPECT_EQ(houses.FieldByName(QStringLiteral("Nr")).OldValue().toInt(), 1);
    houses.Cancel();
    EXPECT_EQ(houses.FieldByName(QStringLiteral("Nr")).AsInteger(), 1);
}

TEST_F(DatasetTest, DeletedRowIsGoneFromTableAndView)
{
    openThree();
    houses.Next();
    // Deleting B moves the cursor to the next row, C.
    houses.Delete();
    EXPECT_EQ(houseIds(houses), QStringLiteral("A,C"));
    EXPECT_EQ(houses.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("C"));
    // Deleting C, now the last row, moves it back to A.
    houses.Delete();
    EXPECT_EQ(houses.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("A"));
    houses.Delete();
    EXPECT_TRUE(houses.Bof() && houses.Eof());
    // Nothing is left to delete, so Delete throws.
    EXPECT_THROW(houses.Delete(), DbError);
    EXPECT_EQ(count(QStringLiteral("Hus")), 0);
}

// The search index finds what the comparison finds, whatever kind of value
// is searched: a number as number or text, texts trimmed and in any case,
// null; the first of equal keys.
TEST_F(DatasetTest, LocateFindsTheFirstEqualValueOfAnyKind)
{
    Dataset d(&conn);
    // Rows 1 to 7 hold 5, 5.5, ' Ros ', 'ÅSA', NULL, -3 and 'ros': trimmed and without case ' Ros
    // ' equals 'ros', so the search stops at row 3 before row 7.
    d.SetSQL(QStringLiteral(
        "SELECT 5 AS K UNION ALL SELECT 5.5 UNION ALL SELECT ' Ros ' UNION ALL "
        "SELECT 'ÅSA' UNION ALL SELECT NULL UNION ALL SELECT -3 UNION ALL SELECT 'ros'"));
    d.Open();
    const struct {
        QVariant value;
        int row; // 0: not found
    } cases[] = {{5.0, 1},
                 {QStringLiteral("5"), 1},
                 {5.5, 2},
                 {QStringLiteral("ros"), 3},
                 {QStringLiteral("  ROS"), 3},
                 {QStringLiteral("åsa"), 4},
                 {QVariant(), 5},
                 {-3, 6},
                 {QStringLiteral("-3"), 6},
                 {7, 0},
                 {QStringLiteral("rosor"), 0}};
    // Each search starts from row 1, so a failed one is checked to leave RecNo at 1; "rosor" fails
    // because a plain search matches whole keys only.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        d.First();
        EXPECT_EQ(d.Locate(QStringLiteral("K"), c.value), c.row != 0);
        EXPECT_EQ(d.RecNo(), c.row != 0 ? c.row : 1) << "a failed locate keeps the cursor";
    }
}

TEST_F(DatasetTest, LocateOnTwoFieldsAndLookup)
{
    openThree();
    // Every house gets Namn 'Tvilling', so only the second key tells them apart.
    conn.execute(QStringLiteral("UPDATE Hus SET Namn='Tvilling'"));
    houses.Requery();
    // The text key "tvilling " matches after trimming and without regard to case.
    EXPECT_TRUE(houses.Locate(QStringLiteral("Namn;ID"),
                              {QStringLiteral("tvilling "), QStringLiteral("C")}));
    EXPECT_EQ(houses.RecNo(), 3);
    EXPECT_FALSE(houses.Locate(QStringLiteral("Namn;Nr"), {QStringLiteral("Tvilling"), 7}));
    EXPECT_EQ(houses.RecNo(), 3) << "a failed locate keeps the cursor";
    EXPECT_TRUE(houses.Locate(QStringLiteral("Nr;ID"), {2, QStringLiteral("B")}));
    EXPECT_EQ(houses.RecNo(), 2);
    // Case-sensitive, "b" does not match B.
    EXPECT_FALSE(houses.Locate(QStringLiteral("ID"), QStringLiteral("b"), LocateCaseSensitive));
    // A partial key matches the start of Namn, and the first row is found.
    EXPECT_TRUE(houses.Locate(QStringLiteral("Namn"), QStringLiteral("Tvi"), LocatePartialKey));
    EXPECT_EQ(houses.RecNo(), 1);

    // Lookup gives the ID of the row with Nr 3, or null for no match, and leaves the cursor on row
    // 1.
    EXPECT_EQ(houses.Lookup(QStringLiteral("Nr"), {3}, QStringLiteral("ID")).toString(),
              QStringLiteral("C"));
    EXPECT_TRUE(houses.Lookup(QStringLiteral("Nr"), {9}, QStringLiteral("ID")).isNull());
    EXPECT_EQ(houses.RecNo(), 1);

    // Searches follow every change of the rows: an edited key, a new row
    // before the others, a deleted row.
    houses.Edit();
    // The unposted edit of row 1 to Nr 7 is already what the searches see: 7 is found, 1 no
    // longer.
    houses.FieldByName(QStringLiteral("Nr")).SetAsInteger(7);
    EXPECT_TRUE(houses.Locate(QStringLiteral("Nr"), 7));
    EXPECT_FALSE(houses.Locate(QStringLiteral("Nr"), 1));
    houses.First();
    // A new row inserted before the first, filled but unposted, is found by Lookup and shifts B to
    // RecNo 3.
    houses.Insert();
    houses.FieldByName(QStringLiteral("Nr")).SetAsInteger(1);
    houses.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("N"));
    EXPECT_TRUE(
        houses.Lookup(QStringLiteral("ID"), {QStringLiteral("N")}, QStringLiteral("Nr")).isValid());
    EXPECT_TRUE(houses.Locate(QStringLiteral("ID"), QStringLiteral("B")));
    EXPECT_EQ(houses.RecNo(), 3);
    EXPECT_TRUE(houses.Locate(QStringLiteral("Nr"), 1));
    EXPECT_EQ(houses.RecNo(), 1);
    // The cursor is on the new row, RecNo 1; deleting it leaves A, B, C with C back at row 3.
    houses.Delete();
    EXPECT_FALSE(houses.Locate(QStringLiteral("ID"), QStringLiteral("N")));
    EXPECT_TRUE(houses.Locate(QStringLiteral("ID"), QStringLiteral("C")));
    EXPECT_EQ(houses.RecNo(), 3);

    // An edit posted in place: the searches by the fields it changed see
    // the new key, the others find what they found.
    ASSERT_TRUE(houses.Locate(QStringLiteral("Nr"), 2));
    // B renamed X and posted: a search by ID finds X and not B, and one by Nr still finds house 3
    // at row 3.
    houses.Edit();
    houses.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("X"));
    houses.Post();
    EXPECT_FALSE(houses.Locate(QStringLiteral("ID"), QStringLiteral("B")));
    EXPECT_TRUE(houses.Locate(QStringLiteral("ID"), QStringLiteral("X")));
    EXPECT_EQ(houses.RecNo(), 2);
    EXPECT_TRUE(houses.Locate(QStringLiteral("Nr"), 3));
    EXPECT_EQ(houses.RecNo(), 3);
}

// A search by several fields finds them again after the dataset is opened
// with other columns, and names one that is gone.
TEST_F(DatasetTest, SearchFieldsFollowAReopenWithOtherColumns)
{
    openThree();
    // The key fields ID;Nr with the values B and 2, searched again after each reopen.
    const QString byKey = QStringLiteral("ID;Nr");
    const std::vector<QVariant> second = {QStringLiteral("B"), 2};
    // Another column order, then the rows in descending order, then a query without ID.
    for (const char *sql : {"select ID, Namn, Nr from Hus order by Nr",
                            "select Nr, ID from Hus order by Nr desc", "select Nr from Hus"}) {
        SCOPED_TRACE(sql);
        // Searched on the set open before the reopen, then again after it.
        ASSERT_TRUE(houses.Locate(byKey, second));
        houses.Close();
        houses.SetSQL(QString::fromLatin1(sql));
        houses.Open();
        // Without ID the search names a field that is gone and throws DbError.
        if (!houses.FindField(QStringLiteral("ID"))) {
            EXPECT_THROW(houses.Locate(byKey, second), DbError);
            continue;
        }
        ASSERT_TRUE(houses.Locate(byKey, second));
        EXPECT_EQ(houses.FieldByName(QStringLiteral("Nr")).AsInteger(), 2);
        EXPECT_EQ(houses.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("B"));
    }
}

// A move calculates the new row once, after its details have followed it:
// a calculation that reads them sees the new row's, and their new rows do
// not leave it to be made again when its fields are read.
TEST_F(DatasetTest, AMoveCalculatesTheRowOnceAfterItsDetailsFollowed)
{
    // G1 gets one member, G2 none and G3 three.
    conn.execute(QStringLiteral("INSERT INTO HusGrupp(ID, Namn) VALUES ('G1','Ett'), "
                                "('G2','Tva'), ('G3','Tre')"));
    conn.execute(QStringLiteral("INSERT INTO HusGHus(HusGID, HusNr) VALUES ('G1',1), "
                                "('G3',1), ('G3',2), ('G3',3)"));
    Field &count = groups.AddCalculatedField(QStringLiteral("Hus"), FieldType::Integer);
    Field &place = groups.AddCalculatedField(QStringLiteral("Plats"), FieldType::Integer);
    int calculations = 0;
    // Reads members, so the count is right only if the detail has already followed the new group.
    groups.OnCalcFields = [&](Dataset &d) {
        ++calculations;
        count.SetAsInteger(members.RecordCount());
        place.SetAsInteger(d.RecNo());
    };
    for (const bool readsMasterRowsOnly : {false, true}) {
        SCOPED_TRACE(readsMasterRowsOnly ? "details read by key" : "details kept whole");
        openGroupsAndMembers();
        members.SetReadsMasterRowsOnly(readsMasterRowsOnly);
        // Detail counts for G1, G2 and G3.
        const int expected[] = {1, 0, 3};
        groups.First();
        for (int row = 0; row < 3; ++row) {
            calculations = 0;
            // Row 0 is reached by First, whose calculations are not counted; each later move must
            // calculate once.
            if (row > 0)
                groups.Next();
            EXPECT_EQ(count.AsInteger(), expected[row]);
            EXPECT_EQ(place.AsInteger(), row + 1);
            if (row > 0) {
                EXPECT_EQ(calculations, 1) << "at row " << row + 1;
            }
        }
        calculations = 0;
        // Back from G3 to G2: count 0 and one calculation.
        groups.Prior();
        EXPECT_EQ(count.AsInteger(), 0);
        EXPECT_EQ(calculations, 1);
        // Closed so the next round opens both again with the other read mode.
        members.Close();
        groups.Close();
    }
}

TEST_F(DatasetTest, CalculatedAndLookupFields)
{
    openThree();
    // Closed before the calculated field is added; reopening gives it values.
    houses.Close();
    Field &doubled = houses.AddCalculatedField(QStringLiteral("Dubbel"), FieldType::Float);
    houses.OnCalcFields = [](Dataset &d) {
        d.FieldByName(QStringLiteral("Dubbel"))
            .SetAsFloat(d.FieldByName(QStringLiteral("YtaN")).AsFloat() * 2);
    };
    houses.Open();
    // House A's YtaN is 100, doubled to 200.
    EXPECT_DOUBLE_EQ(doubled.AsFloat(), 200.0);

    conn.execute(QStringLiteral("INSERT INTO HusGrupp(ID, Namn) VALUES ('G1', 'Grupp')"));
    conn.execute(QStringLiteral(
        "INSERT INTO HusGHus(HusGID, HusNr) VALUES ('G1', 3), ('G1', 1), ('G1', 7)"));
    Dataset members(&conn);
    // HusID looks up each member's HusNr among the houses' Nr and shows that house's ID.
    Field &houseId =
        members.AddLookupField(QStringLiteral("HusID"), FieldType::String, QStringLiteral("HusNr"),
                               &houses, QStringLiteral("Nr"), QStringLiteral("ID"), 3);
    members.SetSQL(QStringLiteral("select * from HusGHus order by Recnum"));
    members.Open();
    // Ordered by Recnum the members hold HusNr 3, 1 and 7: C, A, and null because there is no
    // house 7.
    EXPECT_EQ(houseId.AsString(), QStringLiteral("C"));
    EXPECT_EQ(members.RowValue(1, houseId).toString(), QStringLiteral("A"));
    EXPECT_TRUE(members.RowValue(2, houseId).isNull()) << "no house 7";

    // Editing the key recomputes; so does a change in the lookup table.
    members.Edit();
    // Changing the key to 2 recomputes at once, before the post: B.
    members.FieldByName(QStringLiteral("HusNr")).SetAsInteger(2);
    EXPECT_EQ(houseId.AsString(), QStringLiteral("B"));
    members.Post();
    houses.Locate(QStringLiteral("Nr"), 2);
    houses.Edit();
    houses.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("BB"));
    // Calculated fields follow unposted values: 5 doubled gives 10.
    houses.FieldByName(QStringLiteral("YtaN")).SetAsFloat(5);
    EXPECT_DOUBLE_EQ(doubled.AsFloat(), 10.0) << "calculated fields follow an edit";
    houses.Post();
    // After the houses post, the members' lookup shows the new ID BB.
    EXPECT_EQ(houseId.AsString(), QStringLiteral("BB"));
    // A lookup field takes no value of its own.
    EXPECT_THROW(houseId.SetAsString(QStringLiteral("Q")), DbError);
}

// A detail follows its master the same way whether it keeps every row of
// its table or reads only the master row's rows.
class MasterDetailTest : public DatasetTest, public ::testing::WithParamInterface<bool> {};

// Runs each test of the suite twice: with the detail keeping every row of its table, and with it
// reading only the master row's rows by key.
INSTANTIATE_TEST_SUITE_P(KeepingEveryRowOrReadingByKey, MasterDetailTest, ::testing::Bool());

TEST_P(MasterDetailTest, FollowsMasterAndASwitchedSource)
{
    conn.execute(QStringLiteral("INSERT INTO HusGrupp(ID, Namn) VALUES ('G1','Ett'),('G2','Två')"));
    conn.execute(
        QStringLiteral("INSERT INTO HusGHus(HusGID, HusNr) VALUES ('G1',1),('G1',2),('G2',3)"));
    // Set before opening so the whole test runs in the chosen mode.
    members.SetReadsMasterRowsOnly(GetParam());
    openGroupsAndMembers();
    // G1 has two members; after Next, G2 has one, house 3.
    EXPECT_EQ(members.RecordCount(), 2);
    groups.Next();
    EXPECT_EQ(members.RecordCount(), 1);
    EXPECT_EQ(members.FieldByName(QStringLiteral("HusNr")).AsInteger(), 3);

    // A new detail row belongs to the master's row.
    members.Append();
    // Only HusNr is typed; HusGID comes from the master row, G2.
    members.FieldByName(QStringLiteral("HusNr")).SetAsInteger(4);
    members.Post();
    EXPECT_EQ(
        conn.queryValue(QStringLiteral("SELECT HusGID FROM HusGHus WHERE HusNr=4")).toString(),
        QStringLiteral("G2"));

    // A pending detail edit is posted when the master moves.
    members.Edit();
    members.FieldByName(QStringLiteral("Skala")).SetAsInteger(5);
    // Moving the master posts the pending Skala 5, then the detail shows G1's two rows.
    groups.First();
    EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT Skala FROM HusGHus WHERE HusNr=4")).toInt(),
              5);
    EXPECT_EQ(members.RecordCount(), 2);

    // The source switched to another dataset over the same table.
    Dataset otherGroups(&conn);
    otherGroups.SetSQL(QStringLiteral("select * from HusGrupp where ID='G2'"));
    otherGroups.Open();
    // otherGroups holds only G2; with the source pointed at it, members shows G2's two rows.
    groupSrc.SetDataSet(&otherGroups);
    EXPECT_EQ(members.RecordCount(), 2);
    EXPECT_EQ(members.FieldByName(QStringLiteral("HusGID")).AsString(), QStringLiteral("G2"));
    groupSrc.SetDataSet(&groups);
    groups.Last();
    EXPECT_EQ(members.RecordCount(), 2);
    // Closing the former master after the switch back leaves the detail on G2's rows.
    otherGroups.Close();
    EXPECT_EQ(members.RecordCount(), 2) << "the old master no longer drives the detail";

    // A detail row that refuses its post keeps the master where it is, and
    // begins no new master row.
    members.BeforePost = [](Dataset &) { throw SilentAbort{}; };
    members.Edit();
    members.FieldByName(QStringLiteral("Skala")).SetAsInteger(6);
    // Moving the master needs the detail's edit posted first; the refusal comes out of Prior and
    // of Append, groups stays on row 2 in Browse, and members keeps its edit.
    EXPECT_THROW(groups.Prior(), SilentAbort);
    EXPECT_THROW(groups.Append(), SilentAbort);
    EXPECT_EQ(groups.State(), DatasetState::Browse);
    EXPECT_EQ(groups.RecNo(), 2);
    EXPECT_EQ(members.State(), DatasetState::Edit);
    members.Cancel();
    members.BeforePost = nullptr;

    // A row moved to another group shows under that group.
    groups.First();
    members.First();
    members.Edit();
    // House 1's member moves from G1 to G2 by its key column: after the post G2 shows 3 rows and
    // G1 one.
    members.FieldByName(QStringLiteral("HusGID")).SetAsString(QStringLiteral("G2"));
    members.Post();
    groups.Last();
    EXPECT_EQ(members.RecordCount(), 3);
    groups.First();
    EXPECT_EQ(members.RecordCount(), 1);

    // Without a master row there are no detail rows.
    groups.Close();
    // With groups closed the detail has no master row and is empty.
    EXPECT_TRUE(members.IsEmpty());
}

// Reading the master row's rows, the detail reads the database each time
// the master moves to another key, by a keyed look-up: it shows rows that
// other statements wrote meanwhile.
TEST_F(DatasetTest, ADetailReadingByKeyReadsTheMastersRowsAtEachMove)
{
    // An index on HusGID lets the keyed read be a search, which EXPLAIN QUERY PLAN reports below.
    conn.execute(QStringLiteral("CREATE INDEX HusGID_HusGHus ON HusGHus(HusGID)"));
    conn.execute(QStringLiteral("INSERT INTO HusGrupp(ID, Namn) VALUES ('G1','Ett'),('G2','Två')"));
    conn.execute(QStringLiteral("INSERT INTO HusGHus(HusGID, HusNr) VALUES ('G1',1),('G2',2)"));
    std::vector<std::string> statements;
    // Records each statement with its bound values filled in; sqlite3_expanded_sql returns memory
    // the caller frees with sqlite3_free, and the callback returns 0 as the tracing interface
    // asks.
    sqlite3_trace_v2(
        conn.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void *Context, void *Stmt, void *) {
            if (char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(Stmt))) {
                static_cast<std::vector<std::string> *>(Context)->push_back(sql);
                sqlite3_free(sql);
            }
            return 0;
        },
        &statements);
    members.SetReadsMasterRowsOnly(true);
    openGroupsAndMembers();
    // Tracing stops once the open is done, so only its statements are examined.
    sqlite3_trace_v2(conn.handle(), 0, nullptr, nullptr);
    // The last read of the members (the read's transaction ends after it).
    const auto last = std::find_if(statements.rbegin(), statements.rend(), [](const std::string &s) {
        return s.find("HusGHus") != std::string::npos;
    });
    ASSERT_NE(last, statements.rend());
    const std::string read = *last;
    // The read carries G1 as its key value: it asks for the master's key rather than the whole
    // table.
    EXPECT_NE(read.find("'G1'"), std::string::npos) << read;
    Statement explained =
        conn.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromStdString(read));
    ASSERT_TRUE(explained.step());
    // Column 3 of EXPLAIN QUERY PLAN is the step's text; SEARCH, unlike SCAN, means the index is
    // used.
    const QString plan = explained.columnText(3);
    EXPECT_TRUE(plan.startsWith(QStringLiteral("SEARCH"))) << plan.toStdString();

    // Written by another statement: shown once the master comes to its key.
    conn.execute(QStringLiteral("INSERT INTO HusGHus(HusGID, HusNr) VALUES ('G2',3)"));
    // Moving to G2 reads again and finds the row just inserted: 2 rows.
    groups.Next();
    EXPECT_EQ(members.RecordCount(), 2);
    // Without a master it reads every row.
    members.SetMasterSource(nullptr, QString(), QString());
    // Without a master, all 3 rows.
    EXPECT_EQ(members.RecordCount(), 3);
}

// A dataset that reads a few columns with every row reads a row's other
// columns when they are first asked: on another row than the current, in a
// search, an edit and a memo, each as stored, never as empty.
TEST_F(DatasetTest, ColumnsNotReadWithEveryRowReadAsStoredWhenAsked)
{
    // Areas 50, 300 and 200; house 2 then gets a comment and a null Namn.
    addHouse(1, QStringLiteral("A"), 50);
    addHouse(2, QStringLiteral("B"), 300);
    addHouse(3, QStringLiteral("C"), 200);
    conn.execute(QStringLiteral("UPDATE Hus SET Kommentar='lång text', Namn=NULL WHERE Nr=2"));
    // Only Nr and ID come with each row; the other columns are read per row when first asked.
    houses.SetColumnsReadWithEveryRow({QStringLiteral("Nr"), QStringLiteral("ID")});
    houses.Open();
    Field &area = houses.FieldByName(QStringLiteral("YtaN"));
    EXPECT_EQ(area.DataType(), FieldType::Float) << "every field is there, typed as declared";
    // Row index 2 is house C, with 200.
    EXPECT_EQ(houses.RowValue(2, area).toDouble(), 200.0) << "a row other than the current";
    // A search on a column not read with each row finds house B at 300.
    EXPECT_TRUE(houses.Locate(QStringLiteral("YtaN"), 300.0));
    EXPECT_EQ(houses.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("B"));
    EXPECT_EQ(houses.FieldByName(QStringLiteral("Kommentar")).AsString(),
              QStringLiteral("lång text"));
    EXPECT_TRUE(houses.FieldByName(QStringLiteral("Namn")).IsNull());

    houses.Last(); // not read whole yet
    houses.Edit();
    houses.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("X"));
    // The edit reads the row's other columns as stored, so Namn is "Hus 3", and the post writes
    // back 200.0 and that name, not empty values.
    EXPECT_EQ(houses.FieldByName(QStringLiteral("Namn")).AsString(), QStringLiteral("Hus 3"));
    houses.Post();
    EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT YtaN || Namn FROM Hus WHERE Nr=3")),
              QVariant(QStringLiteral("200.0Hus 3")));

    conn.execute(QStringLiteral("UPDATE Hus SET YtaN=75 WHERE Nr=1"));
    const qlonglong first =
        conn.queryValue(QStringLiteral("SELECT Recnum FROM Hus WHERE Nr=1")).toLongLong();
    // RefreshRow also re-reads the columns not read with every row.
    EXPECT_TRUE(houses.RefreshRow(first)) << "another view's post shows here too";
    EXPECT_EQ(houses.Lookup(QStringLiteral("Nr"), {1}, QStringLiteral("YtaN")).toDouble(), 75.0);

    houses.SetColumnsReadWithEveryRow({QStringLiteral("Nr"), QStringLiteral("Yta")});
    // Yta names no column of Hus, so the open fails.
    EXPECT_THROW(houses.Open(), DbError) << "a name that is no column";
}

// Sorted by two fields: an empty value first, numbers by their value, texts
// trimmed and without regard to case, rows equal in both in the order read.
TEST_F(DatasetTest, SortByTwoFieldsKeepsTiesInReadOrder)
{
    const struct {
        int nr;
        const char *id;
        QVariant area;
    } rows[] = {{1, "b", 20.0}, {2, "A ", QVariant()}, {3, "a", 20.0},
                {4, "B", 20.0}, {5, "c", 5.0},        {6, "a", 100.0}};
    // Each house gets its area after addHouse; house 2's area stays null.
    for (const auto &r : rows) {
        addHouse(r.nr, QString::fromLatin1(r.id));
        conn.execute(QStringLiteral("UPDATE Hus SET YtaN=? WHERE Nr=?"), {r.area, r.nr});
    }
    houses.Open();
    const auto order = [this] {
        QStringList nrs;
        for (int r = 0; r < houses.RecordCount(); ++r)
            nrs << houses.RowValue(r, houses.FieldByName(QStringLiteral("Nr"))).toString();
        return nrs.join(QLatin1Char(','));
    };
    houses.SetIndexFieldNames(QStringLiteral("YtaN;ID"));
    // YtaN;ID: null first (2), then 5 (5), then the three 20s by ID: a (3), then b (1) and B (4),
    // equal without case and kept in read order; last 100 (6).
    EXPECT_EQ(order(), QStringLiteral("2,5,3,1,4,6"));
    houses.SetIndexFieldNames(QStringLiteral("ID;YtaN"));
    // ID;YtaN: "A " trimmed equals a, so 2 (null area), 3 (20) and 6 (100) come first, then 1 and
    // 4 in read order, then c (5).
    EXPECT_EQ(order(), QStringLiteral("2,3,6,1,4,5"));
}

TEST_F(DatasetTest, FilterSortAndBookmarks)
{
    addHouse(1, QStringLiteral("B"), 50);
    addHouse(2, QStringLiteral("a"), 300);
    addHouse(3, QStringLiteral("C"), 200);
    houses.Open();
    houses.Last();
    // Bookmark of house C, the last row.
    const Bookmark mark = houses.GetBookmark();
    houses.SetIndexFieldNames(QStringLiteral("ID"));
    // a sorts before B because the sort ignores case.
    EXPECT_EQ(houseIds(houses), QStringLiteral("a,B,C"));
    EXPECT_EQ(houses.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("C"))
        << "sorting keeps the current row";
    houses.SetIndexFieldNames(QStringLiteral("YtaN"));
    // By area: B 50, C 200, a 300.
    EXPECT_EQ(houseIds(houses), QStringLiteral("B,C,a"));

    houses.SetFilter(
        [](Dataset &d) { return d.FieldByName(QStringLiteral("YtaN")).AsFloat() > 100; });
    // Only the filter's rows remain, C and a, in the sort's order.
    EXPECT_EQ(houseIds(houses), QStringLiteral("C,a"));
    houses.Next();
    EXPECT_TRUE(houses.GotoBookmark(mark));
    EXPECT_EQ(houses.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("C"));
    houses.First();
    // Locate ignores case and finds a; its new area 10 fails the filter.
    houses.Locate(QStringLiteral("ID"), QStringLiteral("A"));
    houses.Edit();
    houses.FieldByName(QStringLiteral("YtaN")).SetAsFloat(10);
    houses.Post();
    houses.ClearFilter();
    // Without the filter all 3 rows are back.
    EXPECT_EQ(houses.RecordCount(), 3);
    // No row has bookmark 999, so GotoBookmark returns false.
    EXPECT_FALSE(houses.GotoBookmark(999));
}

TEST_F(DatasetTest, DisableControlsHoldsNotificationsUntilEnabled)
{
    openThree();
    // Counts what a control linked to houses is told.
    struct Counter : DataLink {
        int changed = 0, scrolled = 0;
        void DataSetChanged() override { ++changed; }
        void DataSetScrolled() override { ++scrolled; }
    } link;
    DataSource src(&houses);
    QStringList states;
    // OnStateChange is not held back by DisableControls: the two names come from the Edit and
    // Cancel made while disabled.
    src.OnStateChange = [&](DataSource &s) { states << s.DataSet()->StateName(); };
    link.SetDataSource(&src);
    houses.DisableControls();
    houses.Next();
    houses.Edit();
    houses.Cancel();
    EXPECT_EQ(link.scrolled, 0);
    EXPECT_EQ(link.changed, 0);
    // Enabling sends one DataSetChanged for the held move and edits, and no scroll.
    houses.EnableControls();
    EXPECT_EQ(link.changed, 1);
    // Once enabled, a move is told as a scroll again.
    houses.Next();
    EXPECT_EQ(link.scrolled, 1);
    EXPECT_EQ(states, (QStringList{"Ändrar", "Visar"}));
}

// A window's callback on a source that outlives the window: once the
// window is gone, closing the dataset calls nothing.
TEST_F(DatasetTest, ACallbackTiedToAReceiverEndsWithIt)
{
    openThree();
    DataSource src(&houses);
    int calls = 0;
    // A plain QObject stands for a window; WhileAlive ties each callback to it.
    auto *window = new QObject;
    src.OnDataChange = WhileAlive(window, [&calls](DataSource &, Field *) { ++calls; });
    src.OnStateChange = WhileAlive(window, [&calls](DataSource &) { ++calls; });
    houses.Next(); // a data change
    houses.Edit(); // a state change
    EXPECT_EQ(calls, 2);
    // After the window is deleted neither callback runs: the count stays 2 through Cancel and
    // Close.
    delete window;
    houses.Cancel();
    houses.Close();
    EXPECT_EQ(calls, 2);
}

TEST_F(DatasetTest, LinksAreToldWhatControlsNeed)
{
    openThree();
    struct Recorder : DataLink {
        QStringList *log;
        void ActiveChanged() override { *log << QStringLiteral("active"); }
        void DataSetChanged() override { *log << QStringLiteral("changed"); }
        void DataSetScrolled() override { *log << QStringLiteral("scrolled"); }
        // Told of a field change with the field, or with null for the whole record.
        void RecordChanged(Field *f) override
        {
            *log << (f ? QStringLiteral("record:") + f->FieldName() : QStringLiteral("record"));
        }
        void EditingChanged() override { *log << QStringLiteral("editing"); }
        // Called during Post before it writes: a value set here is posted, as the check of Namn
        // shows.
        void UpdateData() override
        {
            *log << QStringLiteral("update");
            // A control writes its pending entry here; the post must see it.
            DataSet()->FieldByName(QStringLiteral("Namn")).SetAsString(QStringLiteral("Skrivet"));
        }
    } link;
    link.log = &log;
    DataSource src(&houses);
    link.SetDataSource(&src);
    log.clear();
    houses.Next();
    houses.Edit();
    houses.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("X"));
    houses.Post();
    // Next gives scrolled; Edit gives editing; typing ID gives record:ID; Post gives update, the
    // value written in UpdateData as record:Namn, editing on the return to Browse, then changed.
    EXPECT_EQ(log, (QStringList{"scrolled", "editing", "record:ID", "update", "record:Namn",
                                "editing", "changed"}));
    EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT Namn FROM Hus WHERE Nr=2")).toString(),
              QStringLiteral("Skrivet"));
    log.clear();
    // Closing tells only active, and the link is no longer active.
    houses.Close();
    EXPECT_EQ(log, (QStringList{"active"}));
    EXPECT_FALSE(link.Active());
}

TEST_F(DatasetTest, QueriesPostOnlyToTheTableOfTheirFromClause)
{
    openThree();
    Dataset counted(&conn);
    counted.SetSQL(QStringLiteral("select count(*) AS n from Hus"));
    // An aggregate names no row of a table, so the set takes no edit: Edit throws.
    counted.Open();
    EXPECT_EQ(counted.FieldByName(QStringLiteral("n")).AsInteger(), 3);
    EXPECT_THROW(counted.Edit(), DbError);
    // FieldByName throws for an unknown name.
    EXPECT_THROW(houses.FieldByName(QStringLiteral("Nope")), DbError);

    conn.execute(QStringLiteral("INSERT INTO HusGrupp(ID, Namn) VALUES ('G1', 'Grupp')"));
    conn.execute(QStringLiteral("INSERT INTO HusGHus(HusGID, HusNr) VALUES ('G1', 2)"));
    Dataset joined(&conn);
    // Both tables have Recnum; the second column gets the name Recnum_1.
    joined.SetSQL(QStringLiteral("select h.Recnum, h.ID AS Kod, g.Recnum, g.HusGID from Hus h"
                                 " join HusGHus g on g.HusNr = h.Nr"));
    joined.Open();
    EXPECT_NE(joined.FindField(QStringLiteral("Recnum_1")), nullptr);
    // The edit writes Kod, an alias of Hus.ID, to Hus, the FROM table; HusGID of the joined table
    // is left as stored.
    joined.Edit();
    joined.FieldByName(QStringLiteral("Kod")).SetAsString(QStringLiteral("K"));
    joined.FieldByName(QStringLiteral("HusGID")).SetAsString(QStringLiteral("XX"));
    joined.Post();
    EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT ID FROM Hus WHERE Nr=2")).toString(),
              QStringLiteral("K"));
    EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT HusGID FROM HusGHus")).toString(),
              QStringLiteral("G1"))
        << "a column of the joined table is not written";
}

TEST_F(DatasetTest, PostsInsideARolledBackTransactionAreUndone)
{
    openThree();
    {
        // The transaction is not committed, so leaving the block rolls back the posted edit;
        // Requery then reads A again.
        Transaction tx(conn);
        houses.Edit();
        houses.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("Z"));
        houses.Post();
    }
    houses.Requery();
    EXPECT_EQ(houses.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("A"));
}

namespace {

// What a reader gives, as text: the value, or "error" when it throws.
template <class Read> QString readingOf(Read read)
{
    try {
        return read();
    } catch (const DbError &) {
        return QStringLiteral("error");
    }
}

// Reads a column five ways, IsNull, AsString in quotes, AsFloat with 17 significant digits so a
// double prints exactly, AsLargeInt and AsBoolean, joined by blanks; as a template it reads a
// Field and a StatementRows column alike.
template <class Column> QString readings(const Column &f)
{
    return QStringList{
        readingOf([&] { return f.IsNull() ? QStringLiteral("null") : QStringLiteral("value"); }),
        readingOf([&] { return QStringLiteral("'%1'").arg(f.AsString()); }),
        readingOf([&] { return QString::number(f.AsFloat(), 'g', 17); }),
        readingOf([&] { return QString::number(f.AsLargeInt()); }),
        readingOf([&] { return f.AsBoolean() ? QStringLiteral("true") : QStringLiteral("false"); }),
    }
        .join(QLatin1Char(' '));
}

} // namespace

// Fields read their stored cells directly; a lookup field reads the same
// value through a QVariant, and a plain statement's rows read it without a
// dataset. All must give what the stored value and the column's declared
// type make of it, whatever SQLite kept in the cell.
TEST_F(DatasetTest, ReadersGiveTheSameForEveryKindOfStoredCell)
{
    SwedishFormatGuard swedish;
    // One column for each declared type, NUMERIC, INTEGER, VARCHAR(8), BOOLEAN and TEXT, plus U
    // with no type, so one literal can be stored under each.
    conn.execute(QStringLiteral("CREATE TABLE Mix (Recnum INTEGER PRIMARY KEY, F NUMERIC, I "
                                "INTEGER, S VARCHAR(8), B BOOLEAN, T TEXT, U)"));
    struct Case {
        const char *column;
        const char *stored;   // SQL literal
        const char *expected; // IsNull AsString AsFloat AsLargeInt AsBoolean
    };
    const Case cases[] = {
        {"F", "NULL", "null '' 0 0 false"},
        {"I", "NULL", "null '' 0 0 false"},
        {"S", "NULL", "null '' 0 0 false"},
        {"B", "NULL", "null '' 0 0 false"},
        {"F", "5", "value '5' 5 5 true"},       // an integer kept in a real column
        {"F", "2.5", "value '2,5' 2.5 2 true"}, // halves go to the even integer
        {"F", "9007199254740993",
         "value '9,00719925474099E15' 9007199254740992 9007199254740992 true"},
        {"F", "'12,5'", "value '12,5' 12.5 error error"},
        {"I", "7", "value '7' 7 7 true"},
        {"I", "9007199254740993",
         "value '9007199254740993' 9007199254740992 9007199254740993 true"},
        {"I", "-3.5", "value '-3,5' -3.5 -4 true"}, // a real kept in an integer column
        {"I", "'x'", "value 'x' error error error"},
        {"S", "'ab   '", "value 'ab' error error error"},
        {"S", "'  3'", "value '  3' 3 3 error"},
        {"S", "''", "value '' error error error"},
        {"S", "'ja'", "value 'ja' error error true"},
        {"B", "1", "value 'True' 1 1 true"},
        {"B", "-1", "value 'True' 1 1 true"},
        {"B", "0", "value 'False' 0 0 false"},
        {"B", "0.25", "value 'True' 1 1 true"},
        {"B", "'nej'", "value 'nej' error error false"},
        {"B", "' ja '", "value ' ja ' error error true"},
        {"S", "X'41'", "value 'A' 0 0 false"},               // a blob reads through its QVariant
        {"T", "'ab   '", "value 'ab   ' error error error"}, // a memo keeps its blanks
        {"U", "'ab   '", "value 'ab   ' error error error"}, // undeclared: as its value
        {"U", "2.5", "value '2,5' 2.5 2 true"},
        {"U", "7", "value '7' 7 7 true"},
    };
    Dataset target(&conn);
    target.SetSQL(QStringLiteral("select * from Mix"));
    for (const Case &c : cases) {
        const QString column = QLatin1String(c.column);
        SCOPED_TRACE(QStringLiteral("%1 = %2").arg(column, QLatin1String(c.stored)).toStdString());
        conn.execute(QStringLiteral("DELETE FROM Mix"));
        conn.execute(QStringLiteral("INSERT INTO Mix(Recnum, %1) VALUES (1, %2)")
                         .arg(column, QLatin1String(c.stored)));
        // Reopened so the new row is read.
        target.Close();
        target.Open();
        // A new dataset each case, because its lookup field reads the case's column of target by
        // Recnum.
        Dataset rows(&conn);
        const Field &looked = rows.AddLookupField(QStringLiteral("Looked"), FieldType::String,
                                                  QStringLiteral("Recnum"), &target,
                                                  QStringLiteral("Recnum"), column);
        rows.SetSQL(QStringLiteral("select * from Mix"));
        rows.Open();
        const Field &direct = rows.FieldByName(column);
        // Read directly, through the lookup's QVariant and through a plain statement: all three
        // must agree.
        EXPECT_EQ(readings(direct).toStdString(), c.expected);
        EXPECT_EQ(readings(looked).toStdString(), readings(direct).toStdString());
        Statement stmt = conn.prepare(QStringLiteral("select * from Mix"));
        StatementRows plain(stmt);
        ASSERT_TRUE(plain.Next());
        EXPECT_EQ(readings(plain.Column(column)).toStdString(), readings(direct).toStdString());
    }
}

} // namespace brumeo::test
