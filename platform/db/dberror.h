#pragma once

#include <QString>

#include <stdexcept>

namespace brumeo {

// A failure reported by the database or by the dataset layer. Carries the
// database's own message, its result code (0 when the error comes from the
// dataset layer itself) and the statement that failed (empty when none).
class DbError : public std::runtime_error {
public:
    DbError(const QString &message, const QString &sql = {}, int code = 0);

    const QString &message() const { return message_; }
    const QString &sql() const { return sql_; }
    int code() const { return code_; }
    // Whether the row broke a unique key (or the primary key): the table
    // already has a row with those values.
    bool duplicateKey() const;

private:
    QString message_;
    QString sql_;
    int code_;
};

} // namespace brumeo
