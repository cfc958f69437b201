// Every text column of the plan takes, through the fields every grid, edit
// and import writes with, only what the plan can be opened with again.

#include "core/db/planschema.h"
#include "core/db/schemamodule.h"
#include "core/db/storedvaluecheck.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlidentifier.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <set>

namespace brumeo {
namespace {

// A text the column takes, as wide as the column: a period of its form, or
// letters of two bytes each in the database.
QString UsableText(TextColumnRule Rule)
{
    switch (Rule.Form) {
    case TextForm::Period:
        return QStringLiteral("2026-053");
    case TextForm::Week:
        return QStringLiteral("2026-53");
    case TextForm::Short:
        return QStringLiteral("26053");
    case TextForm::Plain:
        break;
    }
    return QString(Rule.Width, QChar(u'å'));
}

// A row of Table with a value in every column that must have one.
void InsertRow(Connection &Conn, const TableLayout &Table)
{
    QStringList names;
    QStringList marks;
    SqlParams values;
    for (const QString &item : Table.Columns.split(QLatin1Char(','))) {
        const QString name = item.trimmed().section(QLatin1Char(' '), 0, 0);
        const QString type = item.trimmed().section(QLatin1Char(' '), 1);
        if (!type.contains(QLatin1String("NOT NULL")))
            continue;
        int width = 0;
        const FieldType kind = FieldTypeFromDeclaration(type, &width);
        names << QuotedIdentifier(name);
        marks << QStringLiteral("?");
        if (kind == FieldType::String)
            values.emplace_back(UsableText(TextColumnRuleOf(name, width)));
        else
            values.emplace_back(1);
    }
    Conn.execute(
        names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QLatin1String(Table.Name))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(QLatin1String(Table.Name), names.join(QLatin1Char(',')),
                       marks.join(QLatin1Char(','))),
        values);
}

// Each text column of each table of the plan, given a pasted line break, a
// NUL or a text longer than the column as typed (SetText, what grids,
// edits and imports write with), refuses it with DbError and keeps its
// value; a line break or a NUL set by code (SetAsString) likewise. A text
// as wide as the column, or a period of the column's form, is taken. The
// rows stored afterwards open with the plan.
TEST(TextColumnsTest, NoFieldStoresATextThePlanCouldNotBeOpenedWith)
{
    test::TempDir dir;
    Connection conn;
    conn.open(dir.file(QStringLiteral("plan.mdb")), Connection::OpenMode::Create);
    TDataModule2(conn).CreateAllTables();
    // Each table on its own, without the rows of its parents.
    conn.execute(QStringLiteral("PRAGMA foreign_keys=OFF"));
    // Within the narrowest column's width, so that no cut takes them away.
    const QString refused[] = {QStringLiteral("R\nr"),
                               QStringLiteral("R") + QChar(0) + QStringLiteral("r"),
                               QStringLiteral("R\r\n")};
    std::set<QString> seen;
    for (const TableLayout &table : PlanTables()) {
        const QString name = QString::fromLatin1(table.Name);
        SCOPED_TRACE(name.toStdString());
        InsertRow(conn, table);
        Dataset ds(&conn);
        ds.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE Recnum = ?").arg(QuotedIdentifier(name)),
                  {conn.lastInsertRowId()});
        ds.Open();
        ds.Edit();
        QVariantList expected = ds.RowValues();
        for (int i = 0; i < ds.FieldCount(); ++i) {
            Field &field = ds.Fields(i);
            if (field.DataType() != FieldType::String)
                continue;
            SCOPED_TRACE(field.FieldName().toStdString());
            seen.insert(name + QLatin1Char('.') + field.FieldName());
            const QVariant before = field.Value();
            for (const QString &text : refused) {
                EXPECT_THROW(field.SetText(text), DbError);
                EXPECT_THROW(field.SetAsString(text), DbError);
            }
            EXPECT_THROW(field.SetText(QString(field.Size() + 1, QLatin1Char('x'))), DbError);
            EXPECT_EQ(field.Value(), before);
            const QString usable = UsableText(field.TextRule());
            EXPECT_NO_THROW(field.SetText(usable));
            expected[i] = usable;
        }
        ds.Post();
        ds.Close();
        ds.Open();
        EXPECT_EQ(ds.RowValues(), expected);
    }
    // The columns were found from the schema, period columns among them.
    for (const char *column : {"Klt.Namn", "Hus.ID", "Omg.TmSStart", "Omg.TmSSdel1",
                               "UtvTidRad.TmSTPkt", "UtvTidRad.Anm", "HusGrupp.LpLockFrom"})
        EXPECT_TRUE(seen.count(QString::fromLatin1(column))) << column;
    EXPECT_EQ(UnusableStoredValue(conn), QString());
}

} // namespace
} // namespace brumeo
