/*
 * Wrappers that give a Dataset its statement with bound params and then run, open or reopen it.
 * RunSQLQuiet differs from RunSQL only in swallowing DbError for statements that IsDropStatement
 * matches.
 */
#include "core/db/sqlhelpers.h"

#include "platform/db/dberror.h"

#include <QRegularExpression>

namespace brumeo {

bool IsDropStatement(const QString &sql)
{
    // Anchored at the start and case-insensitive: "drop index x" and "ALTER TABLE t DROP c" match,
    // a DELETE or a later DROP does not.
    static const QRegularExpression dropPattern(
        QStringLiteral("^\\s*(DROP\\b|ALTER\\s+TABLE\\s+\\S+\\s+DROP\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return dropPattern.match(sql).hasMatch();
}

void RunSQLQuiet(Dataset &Q, const QString &sql, const SqlParams &params)
{
    Q.SetSQL(sql, params);
    if (!IsDropStatement(sql)) {
        Q.ExecSQL();
        return;
    }
    try {
        Q.ExecSQL();
    } catch (const DbError &) {
        // A drop of something that is not there (or cannot go) is harmless.
    }
}

void RunSQL(Dataset &Q, const QString &sql, const SqlParams &params)
{
    Q.SetSQL(sql, params);
    Q.ExecSQL();
}

void OpenSQL(Dataset &Q, const QString &sql, const SqlParams &params)
{
    Q.SetSQL(sql, params);
    Q.Open();
}

void ReopenQuery(Dataset &Q)
{
    Q.Close();
    Q.Open();
}

} // namespace brumeo
