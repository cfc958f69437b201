#pragma once

#include <QString>

#include <cstdint>

namespace brumeo {

// The kinds of column and field the plan database uses.
enum class FieldType {
    Unknown,
    AutoInc,  // the Recnum counter column
    SmallInt, // 16-bit integer
    Integer,  // 32/64-bit integer
    Float,    // REAL and FLOAT alike: stored as double
    Boolean,  // 0/1 (a stored -1 also reads as true)
    String,   // text of limited length
    Memo,     // text of any length
    Blob,
};

bool IsIntegerType(FieldType t);

// The integers a column of an integer type holds: 16 bits for SmallInt, 32
// for Integer (the widths the program reads them in), 64 for the counter.
// A value beyond them is refused when it is set and when a plan holding it
// is opened.
struct IntegerRange {
    std::int64_t low;
    std::int64_t high;
    bool Holds(std::int64_t value) const { return value >= low && value <= high; }
};
IntegerRange IntegerRangeOf(FieldType t);
bool IsNumericType(FieldType t);
bool IsTextType(FieldType t);

// Column declaration for CREATE TABLE, e.g. VARCHAR(8) COLLATE NOCASE for
// (String, 8), INTEGER PRIMARY KEY AUTOINCREMENT for AutoInc. Text columns
// compare without regard to case.
QString ColumnDeclaration(FieldType type, int size = 0, bool notNull = false);

// Reads a declared column type back: the field type and, for texts, the
// length (0 when none). Accepts the declarations above and the classic
// database type words (COUNTER, SMALLINT, INTEGER, REAL, FLOAT, BIT, TEXT,
// TEXT(n), CHAR (n), VARCHAR(n), MEMO, LONGTEXT, BOOLEAN, DOUBLE ...).
FieldType FieldTypeFromDeclaration(const QString &declared, int *size = nullptr);

// Translates a classic column type text, as written in the table definitions
// ("COUNTER", "CHAR (8)", "INTEGER NOT NULL", "TEXT", "BIT"), into the
// declaration used here. NOT NULL is kept.
QString SqliteColumnType(const QString &classicType);

} // namespace brumeo
