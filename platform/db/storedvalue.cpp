/*
 * Converts a stored cell to the type a typed reader asks for. The detail builders turn a raw
 * integer, real or text into a StoredValue according to the column's type, and the StoredAs
 * readers convert that value. The VariantAs readers do the same for a QVariant. Both paths use the
 * same text and real parsers, so a failed conversion throws the same DbError, naming the column
 * and, asked only then, the table through ValueNames. NarrowedInteger refuses a 64-bit result that
 * does not fit an int, and no state is kept between calls.
 */
#include "platform/db/storedvalue.h"

#include "platform/db/dberror.h"
#include "platform/db/entryproblem.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"

#include <cmath>
#include <limits>

namespace brumeo {

namespace {

// A stored text that is not of the column's kind (swedish, english: a
// number, an integer ...): the value is named with its table and column.
[[noreturn]] void throwNotConvertible(const ValueNames &names, const QString &text,
                                      const char *swedish, const char *english)
{
    // Table is asked only here, on the way to the throw. An empty table name is shown as "?".
    const QString table = names.Table();
    throw DbError(TextInLanguage("Värdet '%1' i kolumnen %2 i tabellen %3 är inte %4",
                                 "The value '%1' in column %2 of table %3 is not %4")
                      .arg(text, names.Column(), table.isEmpty() ? QStringLiteral("?") : table,
                           TextInLanguage(swedish, english)));
}

// A stored number that does not fit the integer the caller asks for: the
// value is named with its table and column, never silently cut.
[[noreturn]] void throwOutOfIntegerRange(const ValueNames &names, const QString &value)
{
    const QString table = names.Table();
    throw DbError(TextInLanguage("Värdet %1 i kolumnen %2 i tabellen %3 ryms inte i ett heltal",
                                 "The value %1 in column %2 of table %3 does not fit an integer")
                      .arg(value, names.Column(), table.isEmpty() ? QStringLiteral("?") : table));
}

double realOfStoredText(const QString &text, const ValueNames &names)
{
    bool ok = false;
    QString t = text.trimmed();
    // A decimal comma becomes a period: " 3,5" reads as 3.5, while "1.234,5" becomes "1.234.5" and
    // throws.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const double d = t.toDouble(&ok);
    // The error quotes the text as stored, before the trimming and the comma swap.
    if (!ok)
        throwNotConvertible(names, text, "ett tal", "a number");
    return d;
}

std::int64_t integerOfStoredText(const QString &text, const ValueNames &names)
{
    bool ok = false;
    const QString t = text.trimmed();
    // The text is read in base 10 after trimming: " 42 " reads as 42. "4.0", "3,5" and a number
    // beyond the 64-bit range all throw, and here the error quotes the trimmed text.
    const qlonglong n = t.toLongLong(&ok);
    if (!ok)
        throwNotConvertible(names, t, "ett heltal", "an integer");
    return n;
}

std::int64_t integerOfStoredReal(double value, const ValueNames &names)
{
    // 2^63 is the first double past the 64-bit range; NaN fails both tests.
    const double d = std::nearbyint(value);
    // nearbyint rounds in the current rounding mode, by default to the nearest value with ties to
    // even: 2.5 gives 2 and 3.5 gives 4. An infinity also fails the test.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
        throwOutOfIntegerRange(names, QString::number(value, 'g', 17));
    return static_cast<std::int64_t>(d);
}

bool booleanOfStoredText(const QString &text, const ValueNames &names)
{
    bool ok = false;
    const bool b = ParseEnteredBool(text, &ok);
    if (!ok)
        throwNotConvertible(names, text, "sant eller falskt", "true or false");
    return b;
}

// Without the blank padding of fixed-width texts.
QString withoutTrailingBlanks(QString s)
{
    // Only spaces are removed, not tabs: "AB  " becomes "AB". A text with no trailing space comes
    // back as it was passed.
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    if (n != s.size())
        s.truncate(n);
    return s;
}

} // namespace

namespace detail {

StoredValue StoredInt(std::int64_t value, FieldType type)
{
    StoredValue out;
    // In a Boolean column any nonzero integer is true, -1 and 2 included. A Float column widens
    // the integer to double, exactly up to 2^53. Every other type keeps the integer as it is.
    if (type == FieldType::Boolean) {
        out.kind = StoredValue::Bool;
        out.b = value != 0;
    } else if (type == FieldType::Float) {
        out.kind = StoredValue::Real;
        out.d = static_cast<double>(value);
    } else {
        out.kind = StoredValue::Int;
        out.i = value;
    }
    return out;
}

StoredValue StoredReal(double value, FieldType type)
{
    StoredValue out;
    // No Int is made from a real. In an Integer column 2.7 stays Real, and StoredAsLargeInt later
    // rounds it to 3 through integerOfStoredReal.
    if (type == FieldType::Boolean) {
        out.kind = StoredValue::Bool;
        out.b = value != 0.0;
    } else {
        out.kind = StoredValue::Real;
        out.d = value;
    }
    return out;
}

StoredValue StoredText(QString text, FieldType type)
{
    StoredValue out;
    // A text keeps kind Text in every column type, so a number column's text is parsed only when a
    // numeric reader asks for it.
    out.kind = StoredValue::Text;
    out.text = ColumnText(std::move(text), type);
    return out;
}

QString ColumnText(QString text, FieldType type)
{
    // Only String columns lose their trailing blanks: "AB  " reads as "AB" there, while every
    // other type keeps the text as stored.
    return type == FieldType::String ? withoutTrailingBlanks(std::move(text)) : std::move(text);
}

} // namespace detail

using detail::StoredValue;

QString StoredAsString(StoredValue &&value)
{
    switch (value.kind) {
    case StoredValue::Bool:
        // Spelled "True" or "False", as VariantAsString spells a QVariant bool, so both paths read
        // alike.
        return value.b ? QStringLiteral("True") : QStringLiteral("False");
    case StoredValue::Int:
        return QString::number(value.i);
    case StoredValue::Real:
        return FloatToStr(value.d);
    case StoredValue::Text:
        // The text is moved out, which is why the value is taken as an rvalue. The caller's
        // StoredValue is left with a moved-from text.
        return std::move(value.text);
    // Null and Other read as an empty text.
    default:
        return QString();
    }
}

std::int64_t StoredAsLargeInt(const StoredValue &value, const ValueNames &names)
{
    switch (value.kind) {
    case StoredValue::Bool:
        return value.b ? 1 : 0;
    case StoredValue::Int:
        return value.i;
    case StoredValue::Real:
        // A Real is rounded and refused outside the 64-bit range. A Text must be a whole number,
        // so the text "2.0" throws where the real 2.0 reads as 2.
        return integerOfStoredReal(value.d, names);
    case StoredValue::Text:
        return integerOfStoredText(value.text, names);
    default:
        return 0;
    }
}

double StoredAsFloat(const StoredValue &value, const ValueNames &names)
{
    switch (value.kind) {
    case StoredValue::Bool:
        return value.b ? 1.0 : 0.0;
    case StoredValue::Int:
        return static_cast<double>(value.i);
    case StoredValue::Real:
        return value.d;
    case StoredValue::Text:
        // A text reads as a number with a decimal comma or period. A text that is no number throws
        // rather than reading as 0.
        return realOfStoredText(value.text, names);
    default:
        return 0.0;
    }
}

bool StoredAsBoolean(const StoredValue &value, const ValueNames &names)
{
    switch (value.kind) {
    case StoredValue::Bool:
        return value.b;
    case StoredValue::Int:
        // Any nonzero number is true, as StoredInt and StoredReal judge a Boolean column.
        return value.i != 0;
    case StoredValue::Real:
        return value.d != 0.0;
    case StoredValue::Text:
        return booleanOfStoredText(value.text, names);
    default:
        return false;
    }
}

QString VariantAsString(const QVariant &value)
{
    // An invalid or null QVariant reads as an empty text, as a Null StoredValue does.
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return FloatToStr(value.toDouble());
    default:
        return value.toString();
    }
}

std::int64_t VariantAsLargeInt(const QVariant &value, const ValueNames &names)
{
    if (!value.isValid() || value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Double:
        // A Double is rounded and range-checked like a stored Real.
        return integerOfStoredReal(value.toDouble(), names);
    case QMetaType::QString:
        return integerOfStoredText(value.toString(), names);
    default:
        // Any other type goes through QVariant's own conversion: a bool gives 0 or 1, and a value
        // it cannot convert reads as 0 without an error.
        return value.toLongLong();
    }
}

double VariantAsFloat(const QVariant &value, const ValueNames &names)
{
    if (!value.isValid() || value.isNull())
        return 0.0;
    if (value.typeId() == QMetaType::QString)
        return realOfStoredText(value.toString(), names);
    return value.toDouble();
}

bool VariantAsBoolean(const QVariant &value, const ValueNames &names)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString)
        return booleanOfStoredText(value.toString(), names);
    // A Double is compared with 0 as a double, so any nonzero fraction such as 0.5 reads as true.
    if (value.typeId() == QMetaType::Double)
        return value.toDouble() != 0.0;
    return value.toLongLong() != 0;
}

int NarrowedInteger(std::int64_t value, const ValueNames &names)
{
    // Example: 3000000000 is above 2147483647 and throws, naming that value, while -2147483648
    // still fits.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throwOutOfIntegerRange(names, QString::number(value));
    return static_cast<int>(value);
}

} // namespace brumeo
