#pragma once

// The check, when a plan is opened, that every row that belongs to a row
// of another table (a batch to its crop, a work row to its crop, a price to
// its product: the relations of the plan's layout, core/db/planschema.h)
// finds that row. The program writes no such row without its owner (the
// database holds it to the relations), but a database another program
// wrote or rebuilt may: the batches of a crop that is not there are then
// dropped by some calculations and booked on another crop by others. Such
// a database is refused before anything reads or writes it.

#include <QString>

namespace brumeo {

class Connection;

// Empty when every row of a table that the layout relates to another
// finds its row there, compared as the database holds the relation (texts
// without regard to the case of A-Z); otherwise the first row that does
// not, named with its table, its Recnum, the values of the relation's
// columns and the table they name ("Värdena '1', 'TOMAT' i kolumnerna
// HGrupp, IDK i tabellen Omg (raden med Recnum 7) hör till en rad i
// tabellen Klt som inte finns"). A row with an empty (Null) value in the
// relation's columns belongs to none. Only reads; a relation whose tables
// or columns the database lacks is not looked at. Expects tables that
// count their rows by Recnum (KeyWithoutItsIndex).
QString RowWithoutItsOwner(Connection &Conn);

} // namespace brumeo
