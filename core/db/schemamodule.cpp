/*
 * Builds and adjusts the tables of the plan database for TDataModule2. CreateFromLayout turns a
 * table's layout (FindTableLayout) into a TSQLTable, kept by name in definitions_, and when asked
 * passes it to DropCreate. DropCreate rebuilds the table with the columns, the foreign keys
 * (ForeignKeysOf) and the indexes (SearchIndexesOf). InsertRow writes rows through a stored
 * definition after checking its text columns. CreateAllTables runs every CreateTable routine,
 * parents before children, and then adds the upgrade columns; the column helpers at the end serve
 * the upgrade steps.
 */
#include "core/db/schemamodule.h"

#include "core/db/planschema.h"
#include "platform/db/columntype.h"
#include "platform/db/dberror.h"
#include "platform/db/storedtext.h"

#include <stdexcept>

namespace brumeo {

TDataModule2 *DataModule2 = nullptr;

// Only a reference is kept, so the Connection must outlive the module.
TDataModule2::TDataModule2(Connection &conn) : conn_(conn)
{}

const TSQLTable &TDataModule2::Definition(const QString &table) const
{
    // The map lookup is exact, so the name must be spelled with the case that CreateFromLayout
    // stored (layout->Name).
    auto it = definitions_.find(table);
    if (it == definitions_.end())
        throw std::logic_error(("no table definition for " + table).toStdString());
    return *it->second;
}

TSQLTable &TDataModule2::NewDefinition(const QString &table)
{
    auto def = std::make_unique<TSQLTable>();
    def->SetName(table);
    // A second definition of the same table replaces the stored one; the unique_ptr keeps each
    // definition at a fixed address while the map grows.
    auto &slot = definitions_[table];
    slot = std::move(def);
    return *slot;
}

void TDataModule2::DropCreate(const TSQLTable &table, const QString &IndexedField)
{
    const QString name = table.TableName();
    // Only a table that is not there is passed over: a drop that fails says
    // why (a full disk, rows of another table that depend on it), where the
    // creation after it would only find the table still there.
    if (conn_.tableExists(name))
        conn_.execute("DROP TABLE " + name);
    QStringList columns;
    for (const auto &f : table.Fields())
        columns << f.Name + ' ' + SqliteColumnType(f.DataType);
    for (const auto &fk : ForeignKeysOf(name)) {
        // Every relation cascades updates; deletes cascade only when DeleteCascades is set,
        // otherwise %5 receives an empty string.
        columns << QString("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4) ON UPDATE CASCADE%5")
                       .arg(fk.Name, fk.Columns, fk.Parent, fk.ParentColumns,
                            fk.DeleteCascades ? " ON DELETE CASCADE" : "");
    }
    // Columns and relations share one comma-joined list inside the parentheses.
    conn_.execute("CREATE TABLE " + name + " (" + columns.join(',') + ")");
    // The unique index is always named Index1_<table>, the name the upgrade steps use for Omg and
    // UtvTidRad.
    conn_.execute("CREATE UNIQUE INDEX Index1_" + name + " ON " + name + " (" + IndexedField + ")");
    for (const SearchIndexLayout &index : SearchIndexesOf(name))
        conn_.execute(QString("CREATE INDEX %1 ON %2 (%3)").arg(index.Name, name, index.Columns));
    // The database accepts a relation to a table that does not exist yet and
    // fails only when rows are written; report it now, as the creation order
    // of the tables is wrong.
    for (const auto &fk : ForeignKeysOf(name))
        if (!conn_.tableExists(fk.Parent))
            throw DbError(
                QString("Relationen %1 pekar på tabellen %2 som saknas.").arg(fk.Name, fk.Parent));
}

void TDataModule2::InsertRow(const TSQLTable &table, const SqlParams &values)
{
    // A text the plan could not be opened with is refused, naming its column.
    for (const InsertTextColumn &column : table.InsertTextColumns()) {
        // column.Value is a position in values; the first column whose position lies past the end
        // stops the check, so the columns after it are not checked.
        if (std::size_t(column.Value) >= values.size())
            break;
        const QVariant &value = values[std::size_t(column.Value)].value;
        // Only string values are checked; numbers and nulls go to the database unchecked.
        if (value.typeId() != QMetaType::QString)
            continue;
        // An empty result means the text suits the column's Rule; otherwise the message is thrown
        // before any statement runs.
        if (const QString problem =
                StoredTextValueProblem(value.toString(), column.Rule, column.Name);
            !problem.isEmpty())
            throw DbError(problem);
    }
    QStringList marks;
    for (size_t i = 0; i < values.size(); ++i)
        marks << "?";
    // One placeholder per value plus the closing parenthesis is appended to the definition's head;
    // three values, for example, append "?,?,?)".
    conn_.execute(table.InsertStatement() + marks.join(',') + ")", values);
}

void TDataModule2::CreateFromLayout(const QString &table, bool skapa)
{
    const TableLayout *layout = FindTableLayout(table);
    // An unknown name is a programming error, hence logic_error rather than DbError.
    if (!layout)
        throw std::logic_error(("unknown plan table " + table).toStdString());
    TSQLTable &def = NewDefinition(layout->Name);
    // Only these layouts are parsed column by column, so their key columns can be marked; other
    // layouts hand the whole column string to AddFieldString.
    if (layout->KeyFromAddField) {
        const QStringList keys = QString(layout->Key).split(',');
        for (const QString &item : layout->Columns.split(',')) {
            const QString name = item.section(' ', 0, 0);
            // section(' ',0,0) gives the text before the first space and section(' ',1) everything
            // after it, so "Nr INTEGER NOT NULL" gives "Nr" and "INTEGER NOT NULL".
            QString type = item.section(' ', 1);
            if (keys.contains(name)) {
                const bool notNull = type.endsWith(" NOT NULL");
                if (notNull)
                    type.chop(9);
                def.AddField(name, type, notNull, true);
            } else {
                def.AddField(name, type);
            }
        }
    } else {
        def.AddFieldString(layout->Columns);
    }
    // With skapa false only the definition is made, so Definition and InsertRow can work on an
    // existing table without dropping it.
    if (!skapa)
        return;
    // The index columns come from the definition's PrimKey for parsed layouts, and otherwise from
    // the layout's Key string as it stands.
    DropCreate(def, layout->KeyFromAddField ? def.PrimKey() : QString(layout->Key));
}

void TDataModule2::CreateTableHus()
{
    CreateFromLayout("Hus", true);
}

void TDataModule2::CreateTableHusGrupp()
{
    CreateFromLayout("HusGrupp", true);
    // A new HusGrupp table always starts with the group "0"; both values are bound as text.
    conn_.execute("INSERT INTO HusGrupp (ID,Namn) VALUES (?,?)",
                  {QString("0"), QString("default")});
}

void TDataModule2::CreateTableHusGHus()
{
    CreateFromLayout("HusGHus", true);
}
void TDataModule2::CreateTableTidaxel()
{
    CreateFromLayout("TidAxel", true);
}
void TDataModule2::CreateTableEAPris()
{
    CreateFromLayout("EAPris", true);
}
void TDataModule2::CreateTableProcPris()
{
    CreateFromLayout("ProcPris", true);
}
void TDataModule2::CreateTableProdukter()
{
    CreateFromLayout("Produkter", true);
}
void TDataModule2::CreateTablePris(bool skapa)
{
    CreateFromLayout("Pris", skapa);
}
void TDataModule2::CreateTableUtfall(bool skapa)
{
    CreateFromLayout("Utfall", skapa);
}
void TDataModule2::CreateTableVeckoProd()
{
    CreateFromLayout("VeckoProd", true);
}
void TDataModule2::CreateTableKlt(bool skapa)
{
    CreateFromLayout("Klt", skapa);
}
void TDataModule2::CreateTableArbRad(bool skapa)
{
    CreateFromLayout("ArbRad", skapa);
}
void TDataModule2::CreateTableBelysn(bool skapa)
{
    CreateFromLayout("Belysn", skapa);
}
void TDataModule2::CreateTableOdl(bool skapa)
{
    CreateFromLayout("Odl", skapa);
}
void TDataModule2::CreateTableOdlRad(bool skapa)
{
    CreateFromLayout("OdlRad", skapa);
}
void TDataModule2::CreateTableOmg(bool skapa)
{
    CreateFromLayout("Omg", skapa);
}
void TDataModule2::CreateTableOmgRad(bool skapa)
{
    CreateFromLayout("OmgRad", skapa);
}
void TDataModule2::CreateTableUtvTid(bool skapa)
{
    CreateFromLayout("UtvTid", skapa);
}
void TDataModule2::CreateTableUtvTidRad(bool skapa)
{
    CreateFromLayout("UtvTidRad", skapa);
}
void TDataModule2::CreateTableKpl()
{
    CreateFromLayout("Kontoplan", true);
}
void TDataModule2::CreateTableLikvBud()
{
    CreateFromLayout("LikvBud", true);
}
void TDataModule2::CreateTableUtsk()
{
    CreateFromLayout("Utskrifter", true);
}
void TDataModule2::CreateTableMaterialGrupp()
{
    CreateFromLayout("MaterialGrupp", true);
}
void TDataModule2::CreateTableMaterialArt()
{
    CreateFromLayout("MaterialArt", true);
}
void TDataModule2::CreateTableMaterialSats()
{
    CreateFromLayout("MaterialSats", true);
}
void TDataModule2::CreateTableMaterialRad()
{
    CreateFromLayout("MaterialRad", true);
}
void TDataModule2::CreateTableMaterialPris()
{
    CreateFromLayout("MaterialPris", true);
}
void TDataModule2::CreateTableArbMom()
{
    CreateFromLayout("ArbMom", true);
}
void TDataModule2::CreateTableDagbok()
{
    CreateFromLayout("Dagbok", true);
}
void TDataModule2::CreateTableSprutbok()
{
    CreateFromLayout("Sprutbok", true);
}
void TDataModule2::CreateTableVattenbok()
{
    CreateFromLayout("Vattenbok", true);
}
void TDataModule2::CreateTableLogg()
{
    CreateFromLayout("Logg", true);
}

// The order matters: DropCreate throws when a relation's parent table is not there yet, so each
// table must come after the tables it refers to.
void TDataModule2::CreateAllTables()
{
    CreateTableHus();
    CreateTableHusGrupp();
    CreateTableHusGHus();
    CreateTableTidaxel();
    CreateTableEAPris();
    CreateTableProcPris();
    CreateTableProdukter();
    CreateTablePris(true);
    CreateTableUtfall(true);
    CreateTableVeckoProd();
    CreateTableKlt(true);
    CreateTableArbRad(true);
    CreateTableBelysn(true);
    CreateTableOdl(true);
    CreateTableOdlRad(true);
    CreateTableOmg(true);
    CreateTableOmgRad(true);
    CreateTableUtvTid(true);
    CreateTableUtvTidRad(true);
    CreateTableKpl();
    CreateTableLikvBud();
    CreateTableUtsk();
    CreateTableMaterialGrupp();
    CreateTableMaterialArt();
    CreateTableMaterialSats();
    CreateTableMaterialRad();
    CreateTableMaterialPris();
    CreateTableArbMom();
    CreateTableDagbok();
    CreateTableSprutbok();
    CreateTableVattenbok();
    CreateTableLogg();
    // The upgrade columns are added with no presence check, so each one must be absent from the
    // tables just created, or its ALTER TABLE fails.
    AddUpgradeColumns();
}

bool TDataModule2::ColumnMissing(const QString &table, const QString &column)
{
    // A missing table throws rather than reporting the column as missing, so no step can add a
    // column to a table that is not there.
    if (!conn_.tableExists(table))
        throw DbError("Tabellen " + table + " saknas i planen.");
    // The comparison ignores case, so "anm" finds "Anm".
    for (const QString &c : conn_.tableColumns(table))
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

void TDataModule2::AddColumn(const QString &table, const QString &column, const QString &type)
{
    // The type goes through SqliteColumnType, as in DropCreate, so added columns match created
    // ones.
    conn_.execute(
        QString("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, SqliteColumnType(type)));
}

void TDataModule2::DropColumn(const QString &table, const QString &column)
{
    // The drop runs only when the column exists, so repeating the step does nothing; a missing
    // table still throws through ColumnMissing.
    if (!ColumnMissing(table, column))
        conn_.execute(QString("ALTER TABLE %1 DROP COLUMN %2").arg(table, column));
}

void TDataModule2::AddColumns(const QString &table, const QStringList &columns, const QString &type)
{
    // No column is checked here; callers check the first column of the group and add the whole
    // group when it is missing.
    for (const QString &c : columns)
        AddColumn(table, c, type);
}

void TDataModule2::AddUpgradeColumns()
{
    for (const auto &c : UpgradeAddedColumns())
        AddColumn(c.Table, c.Name, c.Type);
}

} // namespace brumeo
