#pragma once

#include <QString>

namespace brumeo {

// A name read from a database file (a table's column, say), quoted so that
// SQL takes it as one identifier whatever it holds: blanks, quotes, key
// words. Names from a plan file are never pasted into SQL unquoted.
QString QuotedIdentifier(const QString &Name);

} // namespace brumeo
