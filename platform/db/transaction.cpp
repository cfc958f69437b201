#include "platform/db/transaction.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"

namespace brumeo {

Transaction::Transaction(Connection &conn) : conn_(conn)
{
    if (!conn_.isOpen())
        throw DbError(QStringLiteral("The database is not open"));
    name_ = QStringLiteral("brumeo_tx_%1").arg(++conn_.txCounter_);
    conn_.executeScript(QStringLiteral("SAVEPOINT ") + name_);
    ++conn_.txDepth_;
}

Transaction::~Transaction()
{
    if (open_) {
        try {
            rollback();
        } catch (...) {
            // Nothing sensible to do while unwinding; the connection reports
            // the state on its next statement.
        }
    }
}

void Transaction::commit()
{
    if (!open_)
        throw DbError(QStringLiteral("The transaction is already finished"));
    conn_.executeScript(QStringLiteral("RELEASE ") + name_);
    open_ = false;
    --conn_.txDepth_;
}

void Transaction::rollback()
{
    if (!open_)
        return;
    open_ = false;
    --conn_.txDepth_;
    conn_.executeScript(QStringLiteral("ROLLBACK TO ") + name_ + QStringLiteral("; RELEASE ") +
                        name_);
}

} // namespace brumeo
