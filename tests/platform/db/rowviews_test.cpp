// Refresh, calculated and lookup fields, details inside a disabled block and
// the scroll events of Locate: what the batch rules and the crop form rely on.

#include "platform/db/datasource.h"
#include "tests/platform/db/dbfixture.h"

namespace brumeo::test {

namespace {

// Reads the field row by row through RowValue rather than by moving the cursor, so the cursor
// stays where the test left it; an empty value leaves nothing between its commas, as in "G1,,G2".
QString column(Dataset &ds, const Field &field)
{
    QStringList values;
    for (int r = 0; r < ds.RecordCount(); ++r)
        values << ds.RowValue(r, field).toString();
    return values.join(QLatin1Char(','));
}

// Counts the two notifications that reach a link through a DataSource. The refresh test expects
// one change and no scroll.
struct ViewCounter : DataLink {
    int changed = 0, scrolled = 0;
    void DataSetChanged() override { ++changed; }
    void DataSetScrolled() override { ++scrolled; }
};

} // namespace

class RowViewTest : public DbTest {
protected:
    // Houses 1 to 3 get IDs A, B and C. Going by the scaled column later, the third values 300,
    // 100 and 200 land in YtaN. G1 holds house 1 and G2 holds house 3, so house 2 belongs to no
    // group.
    void SetUp() override
    {
        DbTest::SetUp();
        addHouse(1, QStringLiteral("A"), 300);
        addHouse(2, QStringLiteral("B"), 100);
        addHouse(3, QStringLiteral("C"), 200);
        conn.execute(
            QStringLiteral("INSERT INTO HusGrupp(ID, Namn) VALUES ('G1','Ett'),('G2','Två')"));
        conn.execute(QStringLiteral("INSERT INTO HusGHus(HusGID, HusNr) VALUES ('G1',1),('G2',3)"));
        // Only the SQL is set here. Each test opens what it needs, so calculated fields, lookups
        // and master links can be added before Open.
        houses.SetSQL(QStringLiteral("select * from Hus order by Nr"));
        groups.SetSQL(QStringLiteral("select * from HusGrupp order by ID"));
        members.SetSQL(QStringLiteral("select * from HusGHus order by Recnum"));
    }

    // All three datasets read through the fixture's one connection, so rows inserted with
    // conn.execute are seen by each of them.
    Dataset houses{&conn};
    Dataset groups{&conn};
    Dataset members{&conn};
};

TEST_F(RowViewTest, RefreshKeepsTheRowAndFiresNoScrollEvents)
{
    houses.Open();
    houses.Next();
    ViewCounter link;
    DataSource src(&houses);
    link.SetDataSource(&src);
    recordEvents(houses);

    // Before the refresh the cursor sits on Nr 2, at record 2. House 0 sorts ahead of it, so after
    // Refresh that same row is record 3 of 4.
    conn.execute(QStringLiteral("UPDATE Hus SET ID='BB' WHERE Nr=2"));
    addHouse(0, QStringLiteral("Z"));
    houses.Refresh();
    EXPECT_EQ(houses.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("BB"));
    EXPECT_EQ(houses.RecNo(), 3) << "the same row, now behind the new house 0";
    EXPECT_EQ(houses.RecordCount(), 4);
    EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(link.scrolled, 0);
    EXPECT_EQ(link.changed, 1);

    // The row gone: the cursor keeps its place.
    conn.execute(QStringLiteral("DELETE FROM Hus WHERE Nr=2"));
    // The rows are now Z, A and C. Record 3 falls on C, because Refresh keeps the position rather
    // than searching for a lost row.
    houses.Refresh();
    EXPECT_EQ(houses.RecNo(), 3);
    EXPECT_EQ(houses.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("C"));

    // A pending edit is posted first, with its events.
    log.clear();
    // The edited row is record 3, which is Nr 3. The query below shows that Refresh wrote the edit
    // to the table.
    houses.Edit();
    houses.FieldByName(QStringLiteral("Namn")).SetAsString(QStringLiteral("Ny"));
    houses.Refresh();
    EXPECT_EQ(log, (QStringList{"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}));
    EXPECT_EQ(conn.queryValue(QStringLiteral("SELECT Namn FROM Hus WHERE Nr=3")).toString(),
              QStringLiteral("Ny"));
}

TEST_F(RowViewTest, CalculatedFieldsFollowEachRowAndEveryChange)
{
    // The detail is opened first, so the Lookup inside OnCalcFields finds its rows.
    members.Open();
    Field &place = houses.AddCalculatedField(QStringLiteral("Rad"), FieldType::String, 8);
    Field &group = houses.AddCalculatedField(QStringLiteral("Grupp"), FieldType::String, 4);
    Field &scaled = houses.AddCalculatedField(QStringLiteral("Skalad"), FieldType::Float);
    // The dataset cannot see this captured variable, so changing it takes an explicit
    // RecalculateFields.
    double factor = 1.0;
    houses.OnCalcFields = [&](Dataset &d) {
        // The position as the batch grids number their rows: 1 at the
        // beginning, else the record number.
        const int nr = d.Bof() ? 1 : d.RecNo();
        place.SetAsString(QString::number(nr) + d.FieldByName(QStringLiteral("ID")).AsString());
        // A house with no HusGHus row gets an empty group. That is house 2 in the first column.
        group.SetValue(members.Lookup(QStringLiteral("HusNr"), {d.FieldValue(QStringLiteral("Nr"))},
                                      QStringLiteral("HusGID")));
        scaled.SetAsFloat(d.FieldByName(QStringLiteral("YtaN")).AsFloat() * factor);
    };
    houses.Open();
    houses.Next(); // the cursor elsewhere than on the rows being read
    EXPECT_EQ(column(houses, place), QStringLiteral("1A,2B,3C"));
    EXPECT_EQ(column(houses, group), QStringLiteral("G1,,G2"));

    const struct Step {
        const char *change;
        std::function<void()> apply;
        const char *places;
    } steps[] = {
        {"sort", [&] { houses.SetIndexFieldNames(QStringLiteral("YtaN")); }, "1B,2C,3A"},
        {"filter",
         [&] {
             houses.SetFilter(
                 [](Dataset &d) { return d.FieldByName(QStringLiteral("YtaN")).AsFloat() > 150; });
         },
         "1C,2A"},
        {"insert before the first",
         [&] {
             houses.First();
             houses.Insert();
             houses.FieldByName(QStringLiteral("Nr")).SetAsInteger(9);
             houses.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("N"));
             houses.FieldByName(QStringLiteral("YtaN")).SetAsFloat(500);
         },
         "1N,2C,3A"},
        {"post", [&] { houses.Post(); }, "1N,2C,3A"},
        {"delete",
         [&] {
             houses.First();
             houses.Delete();
         },
         "1C,2A"},
        {"clear the filter", [&] { houses.ClearFilter(); }, "1B,2C,3A"},
    };
    // The steps run in order on the same dataset, so each expected column depends on the steps
    // before it. For example, the filter keeps the YtaN sort, giving C (200) and then A (300).
    for (const Step &step : steps) {
        step.apply();
        EXPECT_EQ(column(houses, place), QLatin1String(step.places)) << step.change;
    }

    // A change in another dataset reaches the rows that read it.
    members.Append();
    members.FieldByName(QStringLiteral("HusGID")).SetAsString(QStringLiteral("G2"));
    members.FieldByName(QStringLiteral("HusNr")).SetAsInteger(2);
    members.Post();
    EXPECT_EQ(column(houses, group), QStringLiteral("G2,G2,G1"));

    // What the dataset layer cannot see is recalculated on request.
    factor = 2.0;
    // With the factor at 2, the rows B, C and A give 200, 400 and 600.
    houses.RecalculateFields();
    EXPECT_EQ(column(houses, scaled), QStringLiteral("200,400,600"));
    // The field itself holds the value of the row under the cursor, which this check puts on B.
    EXPECT_DOUBLE_EQ(scaled.AsFloat(), 200.0);
}

TEST_F(RowViewTest, LookupIntoADetailFindsTheRowsOfEveryMaster)
{
    groups.Open();
    DataSource groupSrc(&groups);
    members.SetMasterSource(&groupSrc, QStringLiteral("ID"), QStringLiteral("HusGID"));
    members.Open();
    Field &memberOf =
        houses.AddLookupField(QStringLiteral("Grupp"), FieldType::String, QStringLiteral("Nr"),
                              &members, QStringLiteral("HusNr"), QStringLiteral("HusGID"), 4);
    houses.Open();
    // The filter below hides even that one row. The lookup still gets both G1 and G2, so it reads
    // past the master range and the filter.
    ASSERT_EQ(members.RecordCount(), 1) << "the detail shows the rows of G1 only";
    members.SetFilter(
        [](Dataset &d) { return d.FieldByName(QStringLiteral("HusNr")).AsInteger() > 5; });
    EXPECT_EQ(column(houses, memberOf), QStringLiteral("G1,,G2"));

    // New rows of the detail are found too.
    members.ClearFilter();
    // The new detail row takes HusGID from the current master, G1, which is why house 2 then shows
    // G1.
    members.Append();
    members.FieldByName(QStringLiteral("HusNr")).SetAsInteger(2);
    members.Post();
    EXPECT_EQ(column(houses, memberOf), QStringLiteral("G1,G1,G2"));
}

TEST_F(RowViewTest, DetailIsBroughtInStepInsideADisabledBlock)
{
    groups.Open();
    DataSource groupSrc(&groups);
    members.SetMasterSource(&groupSrc, QStringLiteral("ID"), QStringLiteral("HusGID"));
    members.Open();
    Field &house = members.FieldByName(QStringLiteral("HusNr"));

    // While controls are disabled, moving the master to G2 leaves the detail on G1's house until
    // FollowMaster is called.
    groups.DisableControls();
    groups.Next();
    EXPECT_EQ(column(members, house), QStringLiteral("1")) << "the detail waits for the controls";
    members.FollowMaster();
    EXPECT_EQ(column(members, house), QStringLiteral("3"));
    groups.EnableControls();
    EXPECT_EQ(column(members, house), QStringLiteral("3"));
    // With controls enabled again, the move back to G1 updates the detail on its own.
    groups.First();
    EXPECT_EQ(column(members, house), QStringLiteral("1"));
}

TEST_F(RowViewTest, LocateFiresTheScrollEventsOnlyWhenItFindsARow)
{
    // The batch rules clear "time adjustment possible" and remember the time
    // of the row left in BeforeScroll, and use them in AfterScroll.
    houses.Open();
    bool adjustPossible = true;
    QString leftRow;
    QStringList arrivals;
    houses.BeforeScroll = [&](Dataset &d) {
        adjustPossible = false;
        leftRow = d.FieldByName(QStringLiteral("ID")).AsString();
    };
    houses.AfterScroll = [&](Dataset &d) {
        arrivals << leftRow + QStringLiteral(">") + d.FieldByName(QStringLiteral("ID")).AsString();
    };

    // No house has Nr 7. No scroll event fires, and the cursor stays on the first row.
    EXPECT_FALSE(houses.Locate(QStringLiteral("Nr"), 7));
    EXPECT_TRUE(adjustPossible) << "nothing found: the rules see no scroll";
    EXPECT_TRUE(arrivals.isEmpty());
    EXPECT_TRUE(houses.Bof());
    EXPECT_EQ(houses.RecNo(), 1);

    // The first Locate leaves A and arrives at C. Locating the current row again still fires both
    // events, which gives "C>C".
    EXPECT_TRUE(houses.Locate(QStringLiteral("ID"), QStringLiteral("C")));
    EXPECT_FALSE(adjustPossible);
    EXPECT_TRUE(houses.Locate(QStringLiteral("ID"), QStringLiteral("C")));
    EXPECT_EQ(arrivals, (QStringList{"A>C", "C>C"}));
}

} // namespace brumeo::test
