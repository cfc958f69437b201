/*
 * Turns a failure that the database reports into one short text for the user. FromDatabase hands
 * the result code, the database's own text, the statement and the file as ShownPath gives it to
 * UserText. UserText finds the table from the statement, or from a constraint's text, and picks a
 * sentence first by the extended code and then by its primary code. The error keeps that sentence
 * as its message, and keeps the statement and the database's text for logText. The predicates test
 * the code with the same split between extended and primary codes.
 */
#include "platform/db/dberror.h"

#include "platform/files/writefailure.h"
#include "platform/text/language.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace brumeo {

namespace {

QString Text(const char *swedish, const char *english)
{
    return TextInLanguage(swedish, english);
}

// The table a statement writes or reads first; empty when none is seen.
QString TableOfStatement(const QString &sql)
{
    // Matches only at the start of a write: INSERT, REPLACE, UPDATE or DELETE, each with an
    // optional OR clause, then an optional opening quote, bracket or backtick. It captures the
    // first word, so "UPDATE OR IGNORE \"Hus\" SET ..." gives Hus.
    static const QRegularExpression written(
        QStringLiteral(R"(^\s*(?:INSERT(?:\s+OR\s+\w+)?\s+INTO|REPLACE\s+INTO|UPDATE(?:\s+OR\s+\w+)?|DELETE\s+FROM)\s+["\[`]?(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    // Tried only when no write matched, so "INSERT INTO A SELECT ... FROM B" names A. Otherwise
    // the first FROM anywhere in the text names the table, whatever it belongs to.
    static const QRegularExpression read(QStringLiteral(R"(\bFROM\s+["\[`]?(\w+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch match = written.match(sql);
    if (!match.hasMatch())
        match = read.match(sql);
    // The database's own catalogue (sqlite_master, read when a plan is
    // opened) is no table of the plan's: the grower is told of the plan.
    if (!match.hasMatch() || match.captured(1).startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive))
        return QString();
    return match.captured(1);
}

// The columns a constraint text names ("UNIQUE constraint failed: Hus.Nr,
// Hus.ID"): the table of the first and the columns without their table.
void ConstraintColumns(const QString &text, QString &table, QString &columns)
{
    // "failed: " is eight characters long, which is why the names are read from colon + 8.
    const qsizetype colon = text.indexOf(QStringLiteral("failed: "));
    if (colon < 0)
        return;
    QStringList names;
    for (const QString &name : text.mid(colon + 8).split(QLatin1Char(','))) {
        const QString trimmed = name.trimmed();
        // The table is taken only when the statement named none, and only from the first qualified
        // name. For "UNIQUE constraint failed: Hus.Nr, Hus.ID" with no table yet, table becomes
        // Hus and columns becomes "Nr, ID".
        if (table.isEmpty() && trimmed.contains(QLatin1Char('.')))
            table = trimmed.section(QLatin1Char('.'), 0, 0);
        names << trimmed.section(QLatin1Char('.'), -1);
    }
    columns = names.join(QStringLiteral(", "));
}

QString UserText(int code, const QString &text, const QString &sql, const QString &file)
{
    QString table = TableOfStatement(sql);
    QString columns;
    // The low byte of an extended result code is its primary code, so every kind of constraint
    // failure reads its columns here.
    if ((code & 0xff) == SQLITE_CONSTRAINT)
        ConstraintColumns(text, table, columns);
    const QString place = table.isEmpty() ? QString()
                                          : Text(" (tabellen %1)", " (table %1)").arg(table);
    // Carries its own leading blank so that it can be put straight after "Planen" or "The plan".
    const QString plan = file.isEmpty() ? QString() : QStringLiteral(" ") + file;
    // The first switch tests the exact extended code. Anything it does not handle falls through to
    // the primary code below.
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return DuplicateRowText(columns, table);
    case SQLITE_CONSTRAINT_NOTNULL:
        return Text("%1 måste ha ett värde%2.", "%1 must have a value%2.").arg(columns, place);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return Text("Ändringen bryter sambandet mellan planens tabeller%1.",
                    "The change breaks a link between the plan's tables%1.")
            .arg(place);
    case SQLITE_CONSTRAINT_FUNCTION:
        // A rule of the program's own that the database runs on the rows
        // written refused one: its text is written for the grower.
        return text;
    case SQLITE_CONSTRAINT_TRIGGER:
        return Text("Databasen stoppade ändringen%1: %2", "The database stopped the change%1: %2")
            .arg(place, text);
    default:
        break;
    }
    // This also catches constraint codes that the first switch does not name, and gives them the
    // general rule text.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // Named by its table where one was written or read, else by the
        // plan's file.
        return Text("Planen%1 är låst av ett annat program%2.",
                    "The plan%1 is locked by another program%2.")
            .arg(table.isEmpty() ? plan : QString(), place);
    case SQLITE_FULL:
        // The same text as a full disk under any other file of the program.
        return DiskFullText(file.isEmpty() ? Text("planen", "the plan") : file);
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return Text("Planen%1 får inte skrivas.", "The plan%1 may not be written.").arg(plan);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Text("Planens databas%1 är skadad.", "The plan's database%1 is damaged.").arg(plan);
    case SQLITE_IOERR:
        return Text("Planens databas%1 kan inte läsas eller skrivas.",
                    "The plan's database%1 cannot be read or written.")
            .arg(plan);
    case SQLITE_CANTOPEN:
        return Text("Planens databas%1 kan inte öppnas.", "The plan's database%1 cannot be opened.")
            .arg(plan);
    case SQLITE_MISMATCH:
        return Text("Ett värde har fel typ%1.", "A value has the wrong type%1.").arg(place);
    case SQLITE_CONSTRAINT:
        return Text("Ändringen bryter mot en regel i planens databas%1.",
                    "The change breaks a rule of the plan's database%1.")
            .arg(place);
    case SQLITE_NOMEM:
        return Text("Minnet räcker inte till planens databas.",
                    "There is not enough memory for the plan's database.");
    default:
        // This is the one text for an unknown code that also shows the database's own text.
        return Text("Fel i planens databas%1: %2", "Error in the plan's database%1: %2")
            .arg(place, text);
    }
}

} // namespace

// Builds the duplicate-row text from the columns and the table. With Columns "HGrupp, IDK" and
// Table "Hus" it gives "There is already a row with the same HGrupp, IDK (table Hus)." With no
// columns it says "key", and with no table it leaves the place out.
QString DuplicateRowText(const QString &Columns, const QString &Table)
{
    const QString place =
        Table.isEmpty() ? QString() : Text(" (tabellen %1)", " (table %1)").arg(Table);
    return Text("Det finns redan en rad med samma %1%2.",
                "There is already a row with the same %1%2.")
        .arg(Columns.isEmpty() ? Text("nyckel", "key") : Columns, place);
}

// The message is also what what() returns. Errors built here directly keep code 0 and an empty
// detail.
DbError::DbError(const QString &message, const QString &sql, int code)
    : std::runtime_error(message.toStdString()), message_(message), sql_(sql), code_(code)
{}

DbError DbError::FromDatabase(int Code, const QString &Text, const QString &Sql,
                              const QString &File)
{
    DbError error(UserText(Code, Text, Sql, ShownPath(File)), Sql, Code);
    // Only errors that come from the database get a detail.
    error.detail_ = Text;
    return error;
}

bool DbError::duplicateKey() const
{
    // Compares exact extended codes, so a plain SQLITE_CONSTRAINT or any other constraint kind
    // does not count as a duplicate.
    return code_ == SQLITE_CONSTRAINT_UNIQUE || code_ == SQLITE_CONSTRAINT_PRIMARYKEY;
}

bool DbError::locked() const
{
    // Compares primary codes, so every extended busy or locked code counts as well.
    return (code_ & 0xff) == SQLITE_BUSY || (code_ & 0xff) == SQLITE_LOCKED;
}

bool DbError::refusedByRule() const
{
    return code_ == SQLITE_CONSTRAINT_FUNCTION;
}

QString DbError::logText() const
{
    // The database's text is preferred for the log. The user's message is used only when no such
    // text was kept.
    QString text = detail_.isEmpty() ? message_ : detail_;
    if (!sql_.isEmpty())
        text += QStringLiteral("\nSQL: ") + sql_;
    return text;
}

} // namespace brumeo
