#pragma once

// The check, when a plan is opened, that no row of the plan's tables has an
// empty value in a column of its table's key (the columns of its primary
// index, core/db/planschema.h). The unique index does not hold such a row:
// a Null is unlike every other value, and a text of blanks is unlike the
// empty text while the program, which compares trimmed texts, reads both
// as one. Two crops of one code could then stand in one house group and
// every lookup by the key would find either. The program itself never
// stores either kind: it stores texts without their trailing blanks and
// fills every key.

#include <QString>

struct sqlite3_value;

namespace brumeo {

class Connection;

// Whether a key column's value is empty: Null, or a text of blanks alone
// (the empty text is a key like any other).
bool EmptyKey(sqlite3_value *Value);

// Empty when every key column of every table holds a value; otherwise the
// first column that does not, named with its table ("Kolumnen HGrupp i
// tabellen Klt är tom på en rad, och den ingår i tabellens nyckel"). Only
// reads; a table or column the database lacks is not looked for.
QString EmptyKeyValue(Connection &Conn);

} // namespace brumeo
