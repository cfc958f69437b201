#pragma once

// The check, when a plan is opened, that every table of the plan keeps its
// rows apart as the program finds them: no two rows share the table's key
// (the columns of its primary index, core/db/planschema.h), each table has
// the unique index that keeps it so, and its Recnum is the table's own
// counter (the row key every edit of a row is stored by). A database that
// another program rebuilt (a table copied without its indexes, say) may
// hold two houses of one number: every look-up by the number then finds
// either, and a calculation books one house's area on the other. Such a
// database is refused before anything reads or writes it, and so before
// the upgrade of an older plan makes an index over a key that repeats.

#include <QSet>
#include <QString>
#include <QStringList>

struct sqlite3_value;

namespace brumeo {

class Connection;
struct TableLayout;

// Empty when no two rows of a table share a value of its key, as the
// program compares keys: texts as ComparedKeyText gives them (without
// their surrounding blanks and without regard to case, Å, Ä and Ö
// included), integers by their value; otherwise the first such key, named
// with its table and columns and each way the rows write it ("Värdet 3 i
// kolumnen Nr i tabellen Hus står på 2 rader, och kolumnen är tabellens
// nyckel"; "Värdena ('0', 'ÅROS') och ('0', 'åros') i kolumnerna ...").
// So too a code the program finds rows by (PlanCodeKeys: a house's code)
// that two rows hold ("... i kolumnen ID i tabellen Hus står på 2 rader,
// och kolumnen är husens kod"); rows without a code are not counted.
// Only reads; a table or column the database lacks is not looked for.
// Expects key columns that hold values (EmptyKeyValue) of their kinds
// (UnusableStoredValue). A table whose unique index keeps its rows apart
// is read whole only when a key there has blanks around it, a character
// beyond ASCII (which the index's NOCASE does not fold) or a value of
// another kind than its column's: of the tables whose keys
// KeyColumnsPastIndex names, those in PastIndex when it is given (a read
// of every row has looked for such keys), otherwise those where a read of
// the table finds one.
QString RepeatedKeyValue(Connection &Conn, const QSet<QString> *PastIndex = nullptr);

// The key columns of Table whose rows RepeatedKeyValue looks at one by one
// (KeyValuePastIndex) to know whether the table's unique index keeps its
// keys apart as the program compares them, with their kinds added to Kinds
// ('t' a text column, 'i' an integer); empty for a table whose key needs no
// such look (the row counter, or no unique index that folds case: its
// keys are compared whole). Only reads.
QStringList KeyColumnsPastIndex(Connection &Conn, const TableLayout &Table, QString *Kinds);

// Whether a key value is one that the table's unique index may tell apart
// from another the program takes for the same: in a text column a value
// that is no text, or a text with blanks around it or a character beyond
// ASCII (the index's NOCASE folds A-Z alone); in an integer column a value
// that is no integer.
bool KeyValuePastIndex(sqlite3_value *Value, bool Text);

// Empty when every table of the plan's layout that the database has keeps
// its key by a unique index (Index1_<Table>, or any whole unique index
// over exactly the key's columns) and counts its rows by Recnum, its
// integer primary key; otherwise the first table that does not ("Tabellen
// Hus saknar sitt unika index Index1_Hus över Nr"). The indexes that the
// upgrade of an older plan makes (UpgradeAddsToPlan) are not refused but
// listed in ToBeMade, by name. Only reads.
QString KeyWithoutItsIndex(Connection &Conn, QStringList *ToBeMade = nullptr);

} // namespace brumeo
