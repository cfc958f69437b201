#pragma once

#include <QString>

#include <stdexcept>

namespace brumeo {

// A failure reported by the database or by the dataset layer. Its message
// is what the user is shown: for a failure of the database, one short text
// in the program's language saying what is wrong and where (a locked plan,
// a full disk, a row that breaks a rule of its table). The database's own
// text and the statement that failed are kept for the log, never shown.
// What a row refused for a key another row of Table holds is told: "Det
// finns redan en rad med samma ID (tabellen Hus)." Columns names the key's
// columns ("HGrupp, IDK"). A function of the program's own that the
// database runs on the rows written refuses a row with the result code
// SQLITE_CONSTRAINT_FUNCTION and a text written for the grower, which is
// the message as it stands.
QString DuplicateRowText(const QString &Columns, const QString &Table);

class DbError : public std::runtime_error {
public:
    DbError(const QString &message, const QString &sql = {}, int code = 0);

    // A failure that the database reported with its result code and its own
    // Text while running Sql (empty when none) on the database File.
    static DbError FromDatabase(int Code, const QString &Text, const QString &Sql,
                                const QString &File = {});

    const QString &message() const { return message_; }
    const QString &sql() const { return sql_; }
    // The database's own text (empty when the error is the dataset layer's).
    const QString &detail() const { return detail_; }
    int code() const { return code_; }
    // Whether the row broke a unique key (or the primary key): the table
    // already has a row with those values.
    bool duplicateKey() const;
    // Whether another program holds the plan's database locked.
    bool locked() const;
    // Whether a rule of the program's own that the database runs on the
    // rows written refused the row (the message is written for the grower).
    bool refusedByRule() const;
    // The database's text and the statement, for the log.
    QString logText() const;

private:
    QString message_;
    QString sql_;
    QString detail_;
    int code_;
};

} // namespace brumeo
