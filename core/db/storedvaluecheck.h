#pragma once

// The check of a plan database's stored values when a plan is opened,
// before anything reads or writes it. Every column of the plan's layout
// (core/db/planschema.h) is checked by its kind:
//   - numbers (REAL, FLOAT): an integer or a finite real; a text only when
//     the program's readers read it as a finite number ("1,5");
//   - integers (COUNTER, SMALLINT, INTEGER): an integer within the column
//     (16 bits for SMALLINT, 32 for INTEGER); a text only when the readers
//     read it as such an integer;
//   - truth values (BIT): an integer, or a text the readers read as true
//     or false;
//   - texts (CHAR): what the rule of text columns (platform/db/storedtext.h)
//     takes of a text stored before: at most the column's width in
//     characters, no control character but the tab and the codes 128..159
//     (which earlier versions stored), a period text of its form in the
//     "TmS..." columns;
//   - memos (TEXT): a text;
// Null is usable everywhere; a blob nowhere (but the empty blob, which
// reads as an empty text). Each table is read once, by one statement whose
// rows are those with a suspect value (SuspectValue, one call of a
// function of ours a row); only the rows it returns are looked at here.

#include "core/db/planschema.h"
#include "platform/db/columntype.h"
#include "platform/db/storedtext.h"

#include <QString>

#include <vector>

struct sqlite3_value;

namespace brumeo {

class Connection;

// A column of a plan table as the check reads it: its kind by the layout
// and, of a text column, its width and form.
struct CheckedColumn {
    QString name;
    FieldType type;
    TextColumnRule text; // of a text column
};

// The columns of the layout's Table that the database has, with the kinds
// the layout gives them.
std::vector<CheckedColumn> ColumnsToCheck(Connection &Conn, const TableLayout &Table);

// The expression that passes the column's value to SuspectValue in a
// statement: the value itself, or of a memo its kind alone (a long memo is
// then not read).
QString ValueArgument(const CheckedColumn &Column);

// Whether Value (as ValueArgument passes it) may be one the program cannot
// use in Column: a value of another kind than the column's (a text in a
// number column, which the readers may still read), a number beyond its
// column, a text with a fault. Null is never suspect. Every value
// UnusableStoredValue refuses is suspect; what a suspect value is, is
// judged there.
bool SuspectValue(sqlite3_value *Value, const CheckedColumn &Column);

// Empty when every stored value of the plan's columns is one the program
// can use; otherwise the first one that is not, named with its table and
// column ("Värdet inf i kolumnen YtaN i tabellen Hus är inte ett ändligt
// tal"). A period text of a "YYYY-PPP" column as earlier versions stored
// it ("2011- 10", which they read as 2011-010: PeriodTextOnceRead) is
// usable once mended (core/db/periodtextmend.h); OldPeriodTexts, when
// given, tells whether the plan holds one. Only reads; a column of the
// layout that the database lacks is not looked for (the schema check
// reports it).
QString UnusableStoredValue(Connection &Conn, bool *OldPeriodTexts = nullptr);

} // namespace brumeo
