#pragma once

#include "platform/db/storedtext.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace brumeo {

class Connection;

// The layout of the plan database: every table with its columns in order
// (column types as the table definitions write them), the columns of its
// primary index, and the named foreign keys between the tables.

struct TableLayout {
    const char *Name;
    const char *Key;      // columns of the primary index, joined by ","
    bool KeyFromAddField; // key columns are added as key columns of the definition
    QString Columns;      // "name type,name type,..."
};

struct ForeignKeyLayout {
    const char *Name;
    const char *Table;
    const char *Columns;
    const char *Parent;
    const char *ParentColumns;
    bool DeleteCascades; // otherwise a parent with child rows cannot be deleted
};

// Columns that the upgrade adds to older plans; the current layout has them
// after the created columns.
struct AddedColumn {
    const char *Table;
    const char *Name;
    const char *Type;
};

// An index beyond a table's primary one, for a look-up that a pass over the
// plan's rows makes once per row (a batch by its planning number, say). It
// is not unique and changes nothing a reader of the plan sees: new plans
// have it, and an opened plan that lacks it gets it (AddSearchIndexes).
struct SearchIndexLayout {
    const char *Name;
    const char *Table;
    const char *Columns;
};

// A column beside a table's key that the program finds rows by, without a
// unique index of its own (a house by its code): no two rows may hold one
// value of it, as the program compares keys. Rows without a value hold
// none. What names the column in a message: "husens kod" ("the houses'
// code").
struct CodeKeyLayout {
    const char *Table;
    const char *Column;
    const char *Swedish, *English;
};

// The 32 tables, parents before their children.
const std::vector<TableLayout> &PlanTables();
const TableLayout *FindTableLayout(const QString &table);
const std::vector<ForeignKeyLayout> &PlanForeignKeys();
std::vector<ForeignKeyLayout> ForeignKeysOf(const QString &table);
const std::vector<AddedColumn> &UpgradeAddedColumns();
const std::vector<SearchIndexLayout> &PlanSearchIndexes();
const std::vector<CodeKeyLayout> &PlanCodeKeys();
std::vector<SearchIndexLayout> SearchIndexesOf(const QString &table);

// Creates the search indexes that the plan database lacks, of the tables it
// has; returns how many it made. Throws DbError (a database that cannot be
// written, say).
int AddSearchIndexes(Connection &conn);

// What the column Column of Table holds as a text (platform/db/storedtext.h),
// for a writer that stores a typed text without a field: the width of a
// CHAR (n) column and the form of its period texts; width 0 (any text) for
// a column of another kind or one the layout lacks.
TextColumnRule PlanTextColumnRule(const QString &Table, const QString &Column);

// What a plan database lacks of the current layout, in the layout's order:
// "Table" for a missing table, "Table.Column" for a missing column of a
// table that is there. Names compare without regard to case. Only reads.
QStringList MissingPlanSchema(Connection &conn);

} // namespace brumeo
