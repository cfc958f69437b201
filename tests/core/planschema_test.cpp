/*
 * Checks that the schema module builds the plan database as its layout tables describe. That
 * layout is every table with its columns, a unique primary index named Index1_ plus the table name
 * over the key, and the foreign keys with their update and delete rules. Before each test the
 * fixture creates a fresh database file in a temporary folder and wraps it in TDataModule2.
 * ExpectCurrentLayout is shared by the test on a newly created database and the test on the
 * template file the build writes, so both must match the same description. Other tests check
 * cascades, a blocked delete, definition-only creation and creating a child table without its
 * parent.
 */
#include "core/db/planschema.h"
#include "core/db/schemamodule.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "tests/support/dbrows.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace brumeo {
namespace {

using test::ColumnTexts;

// Checks the catalogue of a database made by the schema code.
void ExpectCurrentLayout(Connection &conn)
{
    // sqlite_sequence is left out because SQLite makes it on its own for AUTOINCREMENT tables, so
    // it is not a plan table.
    QStringList tables = ColumnTexts(
        conn, "SELECT name FROM sqlite_master WHERE type='table' AND name<>'sqlite_sequence'");
    // A fixed count catches extra tables in the catalogue, which the loop below would miss because
    // it only checks that each listed table is present.
    EXPECT_EQ(tables.size(), 32);
    for (const TableLayout &t : PlanTables()) {
        SCOPED_TRACE(t.Name);
        ASSERT_TRUE(tables.contains(t.Name));
        QStringList expected;
        // Only the first word of each comma-separated item, the column name, is compared, so an
        // item such as "Namn TEXT" gives "Namn".
        for (const QString &item : t.Columns.split(','))
            expected << item.section(' ', 0, 0);
        // Upgrade-added columns are expected after the declared ones, in list order, because
        // table_info reports columns in table order.
        for (const AddedColumn &c : UpgradeAddedColumns())
            if (QString(c.Table) == t.Name)
                expected << c.Name;
        // Column 1 of table_info is the column name.
        EXPECT_EQ(ColumnTexts(conn, QString("PRAGMA table_info(%1)").arg(t.Name), {}, 1), expected);
        // The primary index is unique over the key columns.
        const QString index = QString("Index1_%1").arg(t.Name);
        // Column 2 of index_info is the indexed column's name, so the joined names must equal Key
        // in the same order.
        EXPECT_EQ(ColumnTexts(conn, QString("PRAGMA index_info(%1)").arg(index), {}, 2).join(','),
                  t.Key);
        // The name "unique" is quoted because it is an SQL keyword.
        EXPECT_EQ(conn.queryValue(QStringLiteral(
                                      "SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?"),
                                  {QString(t.Name), index})
                      .toInt(),
                  1);
    }
    for (const ForeignKeyLayout &fk : PlanForeignKeys()) {
        SCOPED_TRACE(fk.Name);
        // Rows of foreign_key_list hold the parent table in column 2, the local and parent columns
        // in 3 and 4, and ON UPDATE and ON DELETE in 5 and 6. A key over several columns gives one
        // row per column.
        Statement st = conn.prepare(QString("PRAGMA foreign_key_list(%1)").arg(fk.Table));
        QStringList from, to;
        QString parent, onUpdate, onDelete;
        while (st.step()) {
            if (st.columnText(2) != fk.Parent)
                continue;
            parent = st.columnText(2);
            to << st.columnText(4);
            from << st.columnText(3);
            onUpdate = st.columnText(5);
            onDelete = st.columnText(6);
        }
        EXPECT_EQ(parent, fk.Parent);
        EXPECT_EQ(from.join(','), fk.Columns);
        EXPECT_EQ(to.join(','), fk.ParentColumns);
        // Every relation must cascade updates, while deletes cascade only where DeleteCascades is
        // set, and SQLite reports the rest as NO ACTION.
        EXPECT_EQ(onUpdate, "CASCADE");
        EXPECT_EQ(onDelete, fk.DeleteCascades ? "CASCADE" : "NO ACTION");
    }
}

class PlanSchema : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn.open(dir.file("plan.mdb"), Connection::OpenMode::Create);
        schema = std::make_unique<TDataModule2>(conn);
    }
    test::TempDir dir;
    Connection conn;
    std::unique_ptr<TDataModule2> schema;
};

TEST_F(PlanSchema, CreatesEveryTableWithKeysAndRelations)
{
    schema->CreateAllTables();
    ExpectCurrentLayout(conn);
    // A new database holds one house group, ID 0 named default.
    EXPECT_EQ(ColumnTexts(conn, "SELECT ID || '|' || Namn FROM HusGrupp"),
              QStringList{"0|default"});
}

TEST_F(PlanSchema, GeneratedTemplateHoldsTheCurrentLayout)
{
    const QString path = QString(BRUMEO_APP_DIR) + "/planmall.mdb";
    ASSERT_TRUE(QFileInfo::exists(path)) << "the build writes the template into the program folder";
    Connection tmpl;
    tmpl.open(path);
    ExpectCurrentLayout(tmpl);
}

TEST_F(PlanSchema, CropDeleteCascadesAndRenameCarriesOver)
{
    schema->CreateAllTables();
    // A second crop shows that the rename and the delete touch only TOM's rows.
    conn.execute("INSERT INTO Klt (HGrupp,IDK,Namn) VALUES ('1','TOM','Tomat')");
    conn.execute("INSERT INTO Klt (HGrupp,IDK,Namn) VALUES ('1','GUR','Gurka')");
    for (const char *idk : {"TOM", "GUR"}) {
        const SqlParams key{QString(idk)};
        conn.execute("INSERT INTO Omg (Rnum,HGrupp,IDK,ID) VALUES (1,'1',?,'B1')", key);
        // OmgRad points at its batch by row id, so the id of the row just inserted is kept.
        const qint64 omg = conn.lastInsertRowId();
        conn.execute("INSERT INTO OmgRad (OmgRnum,HGrupp,IDK,OmgNr,RadNr) VALUES (?,'1',?,1,1)",
                     {omg, QString(idk)});
        conn.execute("INSERT INTO ArbRad (HGrupp,IDK,RadNr) VALUES ('1',?,1)", key);
        conn.execute("INSERT INTO Belysn (HGrupp,IDK,Vecka) VALUES ('1',?,1)", key);
        conn.execute("INSERT INTO Odl (HGrupp,IDK,IDP) VALUES ('1',?,'P')", key);
        conn.execute("INSERT INTO OdlRad (OdlRnum,HGrupp,IDK,OmgNr,RadNr) VALUES (1,'1',?,1,1)",
                     key);
        conn.execute("INSERT INTO UtvTid (HGrupp,IDK) VALUES ('1',?)", key);
        conn.execute("INSERT INTO UtvTidRad (HGrupp,IDK,TmSTPkt) VALUES ('1',?,'2024-01')", key);
    }
    const char *children[] = {"Omg", "OmgRad", "ArbRad", "Belysn",
                              "Odl", "OdlRad", "UtvTid", "UtvTidRad"};

    // The rename must reach all eight child tables through ON UPDATE CASCADE.
    conn.execute("UPDATE Klt SET IDK='TOMAT' WHERE IDK='TOM'");
    for (const char *t : children)
        EXPECT_EQ(
            conn.queryValue(QString("SELECT COUNT(*) FROM %1 WHERE IDK='TOMAT'").arg(t)).toInt(), 1)
            << t;

    // Each child keeps only GUR's single row once the crop is deleted.
    conn.execute("DELETE FROM Klt WHERE IDK='TOMAT'");
    for (const char *t : children) {
        EXPECT_EQ(conn.queryValue(QString("SELECT COUNT(*) FROM %1").arg(t)).toInt(), 1) << t;
        EXPECT_EQ(conn.queryValue(QString("SELECT IDK FROM %1").arg(t)).toString(), "GUR") << t;
    }
}

TEST_F(PlanSchema, HouseInAGroupCannotBeDeleted)
{
    schema->CreateAllTables();
    conn.execute("INSERT INTO Hus (Nr,ID) VALUES (1,'A')");
    conn.execute("INSERT INTO HusGHus (HusGID,HusNr) VALUES ('0',1)");
    // The link from HusGHus to Hus does not cascade deletes, so a house still in a group cannot
    // go. Deleting the group cascades into HusGHus, which frees the house.
    EXPECT_THROW(conn.execute("DELETE FROM Hus WHERE Nr=1"), DbError);
    conn.execute("DELETE FROM HusGrupp WHERE ID='0'");
    EXPECT_EQ(conn.queryValue("SELECT COUNT(*) FROM HusGHus").toInt(), 0);
    conn.execute("DELETE FROM Hus WHERE Nr=1");
}

TEST_F(PlanSchema, DefinitionOnlyLeavesTheDatabaseAlone)
{
    // With false, only the table's definition is built and no table is created.
    schema->CreateTablePris(false);
    EXPECT_FALSE(conn.tableExists("Pris"));
    EXPECT_TRUE(schema->Definition("Pris").InsertStatement().startsWith(
        "INSERT INTO Pris(ProduktKod,TmSPeriod,Pris1,Pris1R,"));
    // Re-creating a table drops its rows.
    schema->CreateTableArbMom();
    conn.execute("INSERT INTO ArbMom (Moment,MomTyp) VALUES ('x',1)");
    // Creating the table a second time replaces it, so the row inserted above is gone.
    schema->CreateTableArbMom();
    EXPECT_EQ(conn.queryValue("SELECT COUNT(*) FROM ArbMom").toInt(), 0);
}

TEST_F(PlanSchema, ChildTableWithoutItsParentFails)
{
    // Nothing else has been created in the fresh database, so the child table's foreign key has no
    // parent and creation throws.
    EXPECT_THROW(schema->CreateTableOmgRad(true), DbError);
}

} // namespace
} // namespace brumeo
