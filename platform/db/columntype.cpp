/*
 * Maps the program's field types to SQLite column declarations and back. FieldTypeFromDeclaration
 * reads a declaration by its first word, trimmed and in capitals, and by the first number found
 * alone in parentheses. SqliteColumnType strips a trailing NOT NULL, reads the type through
 * FieldTypeFromDeclaration and writes it again with ColumnDeclaration, so the two must stay in
 * step. The Is… helpers and IntegerRangeOf classify a type once it is known.
 */
#include "platform/db/columntype.h"

#include <QRegularExpression>

#include <limits>

namespace brumeo {

bool IsIntegerType(FieldType t)
{
    return t == FieldType::AutoInc || t == FieldType::SmallInt || t == FieldType::Integer;
}

// Every type other than SmallInt and Integer gets the full 64-bit range, AutoInc and non-integer
// types alike.
IntegerRange IntegerRangeOf(FieldType t)
{
    switch (t) {
    case FieldType::SmallInt:
        return {std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()};
    case FieldType::Integer:
        return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    default:
        return {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
    }
}

bool IsNumericType(FieldType t)
{
    return IsIntegerType(t) || t == FieldType::Float;
}

bool IsTextType(FieldType t)
{
    return t == FieldType::String || t == FieldType::Memo;
}

QString ColumnDeclaration(FieldType type, int size, bool notNull)
{
    QString decl;
    switch (type) {
    // Returns before the NOT NULL suffix, so an AutoInc column never gets one, whatever notNull
    // says.
    case FieldType::AutoInc:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldType::SmallInt:
        decl = QStringLiteral("SMALLINT");
        break;
    case FieldType::Integer:
        decl = QStringLiteral("INTEGER");
        break;
    case FieldType::Float:
        decl = QStringLiteral("FLOAT");
        break;
    case FieldType::Boolean:
        decl = QStringLiteral("BOOLEAN");
        break;
    case FieldType::String:
        // A size of 0 or less writes no length, which DeclaredLength reads back as 0, so the pair
        // round-trips.
        decl = size > 0 ? QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(size)
                        : QStringLiteral("VARCHAR COLLATE NOCASE");
        break;
    case FieldType::Memo:
        // LONGTEXT keeps text affinity (a memo holding "12" stays a text).
        decl = QStringLiteral("LONGTEXT COLLATE NOCASE");
        break;
    case FieldType::Blob:
    case FieldType::Unknown:
        decl = QStringLiteral("BLOB");
        break;
    }
    if (notNull)
        decl += QStringLiteral(" NOT NULL");
    return decl;
}

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// The length a declaration gives in parentheses ("VARCHAR(8)", blanks
// allowed around the number): the first parentheses that hold a number and
// nothing else; 0 without them. Read by hand: it is asked for every column
// of a statement's first read, often the first thing a process reads.
int DeclaredLength(QStringView Declared)
{
    // Tries each opening parenthesis in turn: "DECIMAL(10,2)" finds "10" followed by a comma, not
    // ')', so it moves on, finds no other and gives 0; "CHAR ( 8 )" gives 8. A number too large
    // for int gives 0, as toInt fails.
    for (qsizetype open = Declared.indexOf(u'('); open >= 0;
         open = Declared.indexOf(u'(', open + 1)) {
        qsizetype at = open + 1;
        const auto passBlanks = [&] {
            while (at < Declared.size() && IsBlank(Declared[at]))
                ++at;
        };
        passBlanks();
        const qsizetype digits = at;
        while (at < Declared.size() && Declared[at] >= u'0' && Declared[at] <= u'9')
            ++at;
        const QStringView number = Declared.sliced(digits, at - digits);
        passBlanks();
        if (!number.isEmpty() && at < Declared.size() && Declared[at] == u')')
            return number.toInt();
    }
    return 0;
}

} // namespace

FieldType FieldTypeFromDeclaration(const QString &declared, int *size)
{
    // Capitals here let every comparison below use upper-case words; the length is read before the
    // first word is cut out.
    const QString d = declared.trimmed().toUpper();
    const int length = DeclaredLength(d);
    if (size)
        *size = 0;
    // The first word: up to the first blank or opening parenthesis.
    qsizetype wordEnd = 0;
    while (wordEnd < d.size() && !d[wordEnd].isSpace() && d[wordEnd] != u'(')
        ++wordEnd;
    const QString word = d.first(wordEnd);
    if (word.isEmpty())
        return FieldType::Unknown;
    // The order of the tests decides the type: AUTOINCREMENT anywhere wins, so "INTEGER PRIMARY
    // KEY AUTOINCREMENT" is AutoInc, and SMALLINT and TINYINT are caught before the INT test below
    // would make them Integer.
    if (word == QLatin1String("COUNTER") || word == QLatin1String("AUTOINCREMENT")
        || d.contains(QLatin1String("AUTOINCREMENT")))
        return FieldType::AutoInc;
    if (word == QLatin1String("SMALLINT") || word == QLatin1String("SHORT")
        || word == QLatin1String("TINYINT") || word == QLatin1String("BYTE"))
        return FieldType::SmallInt;
    if (word == QLatin1String("BIT") || word == QLatin1String("BOOLEAN")
        || word == QLatin1String("BOOL") || word == QLatin1String("YESNO")
        || word == QLatin1String("LOGICAL"))
        return FieldType::Boolean;
    if (word.contains(QLatin1String("INT")) || word == QLatin1String("LONG"))
        return FieldType::Integer;
    if (word == QLatin1String("REAL") || word.startsWith(QLatin1String("FLOA"))
        || word.startsWith(QLatin1String("DOUB")) || word == QLatin1String("NUMERIC")
        || word == QLatin1String("DECIMAL") || word == QLatin1String("CURRENCY")
        || word == QLatin1String("SINGLE"))
        return FieldType::Float;
    // A bare TEXT is Memo, but "TEXT(50)" has a length and falls through to String with size 50.
    if (word == QLatin1String("MEMO") || word == QLatin1String("LONGTEXT")
        || word == QLatin1String("CLOB") || ((word == QLatin1String("TEXT")) && length == 0))
        return FieldType::Memo;
    if (word.contains(QLatin1String("CHAR")) || word == QLatin1String("TEXT")
        || word == QLatin1String("STRING")) {
        if (size)
            *size = length;
        return FieldType::String;
    }
    if (word == QLatin1String("BLOB") || word == QLatin1String("BINARY")
        || word == QLatin1String("LONGBINARY"))
        return FieldType::Blob;
    return FieldType::Unknown;
}

QString SqliteColumnType(const QString &classicType)
{
    QString t = classicType.trimmed();
    // At least one blank must come before NOT, and nothing but blanks may follow NULL, so only a
    // trailing NOT NULL is matched and removed.
    static const QRegularExpression notNullPattern(QStringLiteral("\\s+NOT\\s+NULL\\s*$"),
                                                   QRegularExpression::CaseInsensitiveOption);
    const bool notNull = t.contains(notNullPattern);
    t.remove(notNullPattern);
    int size = 0;
    const FieldType type = FieldTypeFromDeclaration(t, &size);
    // An unread type is given back trimmed but otherwise as written, its NOT NULL included.
    if (type == FieldType::Unknown)
        return classicType.trimmed();
    // "CHAR (8) NOT NULL" becomes String of size 8 and then "VARCHAR(8) COLLATE NOCASE NOT NULL";
    // "COUNTER NOT NULL" becomes AutoInc and loses its NOT NULL.
    return ColumnDeclaration(type, size, notNull && type != FieldType::AutoInc);
}

} // namespace brumeo
