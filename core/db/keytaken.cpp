/*
 * Reads Recnum and the key columns of every row of Table and compares each value in the program,
 * through ComparedKeyText, with the wanted values, returning true at the first row that matches in
 * all of them.
 */
#include "core/db/keytaken.h"

#include "platform/db/connection.h"
#include "platform/db/sqlidentifier.h"
#include "platform/text/keytext.h"

#include <QStringList>

#include <vector>

namespace brumeo {

bool KeyTaken(Connection &Conn, const char *Table, std::initializer_list<KeyValue> Key,
              const QVariant &Recnum)
{
    QStringList columns;
    std::vector<QString> wanted;
    for (const KeyValue &k : Key) {
        columns << QuotedIdentifier(QString::fromLatin1(k.Column));
        wanted.push_back(ComparedKeyText(k.Value));
    }
    // An invalid or Null Recnum excepts no row, and own is then unused.
    const bool except = Recnum.isValid() && !Recnum.isNull();
    const qint64 own = except ? Recnum.toLongLong() : 0;
    Statement rows = Conn.prepare(QStringLiteral("SELECT Recnum, %1 FROM %2")
                                      .arg(columns.join(QStringLiteral(", ")),
                                           QuotedIdentifier(QString::fromLatin1(Table))));
    while (rows.step()) {
        if (except && rows.columnInt(0) == own)
            continue;
        bool same = true;
        // Reads column i+1 because column 0 is Recnum; the loop stops at the first column that
        // differs.
        for (std::size_t i = 0; i < wanted.size() && same; ++i)
            same = ComparedKeyText(rows.columnText(static_cast<int>(i) + 1)) == wanted[i];
        if (same)
            return true;
    }
    return false;
}

} // namespace brumeo
