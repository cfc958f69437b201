#pragma once

// Whether a key is taken in a table, compared as every key of the plan is
// compared (ComparedKeyText: blanks around it and case aside, the Swedish
// letters included). The database's own indexes fold A-Z only, and some
// keys have none (a house's code), so a key they would let in ("åros"
// beside "ÅROS") is refused where it is typed: the check on opening a plan
// would refuse the pair.

#include <QString>
#include <QVariant>

#include <initializer_list>

namespace brumeo {

class Connection;

struct KeyValue {
    const char *Column;
    QString Value;
};

// True when a row of Table other than the row Recnum (Null: no row
// excepted) holds every value of Key in its column.
bool KeyTaken(Connection &Conn, const char *Table, std::initializer_list<KeyValue> Key,
              const QVariant &Recnum = {});

} // namespace brumeo
