#pragma once

// A column's value as the database holds it, and how each typed reader reads
// it. Shared by a dataset's fields (Field) and the rows of a plain statement
// (StatementRows), so that a value reads the same whichever way it was
// fetched: the same texts, numbers and errors.

#include "platform/db/columntype.h"

#include <QString>
#include <QVariant>

#include <cstdint>

namespace brumeo {

namespace detail {

// A value as its stored cell holds it, read without going through a
// QVariant. Bool, Int and Real are what the column's type makes of the cell
// (a Float column reads an integer cell as Real, a Boolean column any number
// as Bool); Other is a value only the QVariant path gives (a lookup, a blob).
struct StoredValue {
    enum Kind : std::uint8_t { Null, Bool, Int, Real, Text, Other };
    Kind kind = Null;
    bool b = false;
    std::int64_t i = 0;
    double d = 0;
    QString text;
};

// What a column of Type makes of a stored integer, real or text (a String
// column's text without its trailing blanks).
StoredValue StoredInt(std::int64_t value, FieldType type);
StoredValue StoredReal(double value, FieldType type);
StoredValue StoredText(QString text, FieldType type);
// The text alone, as StoredText reads it.
QString ColumnText(QString text, FieldType type);

} // namespace detail

// Names a value in the error of a conversion that fails: its column, and
// (asked only then) its table.
class ValueNames {
public:
    virtual QString Column() const = 0;
    virtual QString Table() const = 0;

protected:
    ~ValueNames() = default;
};

// The typed readers of a stored value of any kind but Other. A text that is
// not a number (or boolean) and a number that does not fit the integer
// asked for throw DbError naming the value; a null reads as empty, 0 or
// false.
QString StoredAsString(detail::StoredValue &&value);
std::int64_t StoredAsLargeInt(const detail::StoredValue &value, const ValueNames &names);
double StoredAsFloat(const detail::StoredValue &value, const ValueNames &names);
bool StoredAsBoolean(const detail::StoredValue &value, const ValueNames &names);

// The same readers for a value that only a QVariant gives (a lookup, a
// blob).
QString VariantAsString(const QVariant &value);
std::int64_t VariantAsLargeInt(const QVariant &value, const ValueNames &names);
double VariantAsFloat(const QVariant &value, const ValueNames &names);
bool VariantAsBoolean(const QVariant &value, const ValueNames &names);

// An integer read from a 64-bit one, refused when it does not fit.
int NarrowedInteger(std::int64_t value, const ValueNames &names);

} // namespace brumeo
