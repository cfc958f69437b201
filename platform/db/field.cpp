#include "platform/db/field.h"

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/entryproblem.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"

#include <cmath>
#include <limits>

namespace brumeo {

namespace {

[[noreturn]] void conversionError(const Field &f, const QString &text, const char *what)
{
    throw DbError(QStringLiteral("'%1' is not a valid %2 value for field '%3'")
                      .arg(text, QLatin1String(what), f.FieldName()));
}

// A stored number that does not fit the integer the caller asks for: the
// value is named with its table and column, never silently cut.
[[noreturn]] void rangeError(const Field &f, const QString &value)
{
    const QString table = f.DataSet().TableName();
    throw DbError(TextInLanguage("Värdet %1 i kolumnen %2 i tabellen %3 ryms inte i ett heltal",
                                 "The value %1 in column %2 of table %3 does not fit an integer")
                      .arg(value, f.FieldName(), table.isEmpty() ? QStringLiteral("?") : table));
}

} // namespace

Field::Field(Dataset &ds, const QString &name, FieldType type, int size, FieldKind kind)
    : dataset_(&ds), name_(name), type_(type), size_(size), kind_(kind)
{}

bool Field::IsNull() const
{
    const detail::StoredValue s = dataset_->storedFieldValue(*this);
    if (s.kind != detail::StoredValue::Other)
        return s.kind == detail::StoredValue::Null;
    const QVariant v = Value();
    return !v.isValid() || v.isNull();
}

QVariant Field::Value() const
{
    return dataset_->fieldValue(*this);
}

QVariant Field::OldValue() const
{
    return dataset_->oldFieldValue(*this);
}

// Each reader takes the stored cell directly; only a value the cell does not
// hold itself (a lookup, a blob) goes through the QVariant. Both give the
// same result for the same value.

double Field::floatFromText(const QString &text) const
{
    bool ok = false;
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const double d = t.toDouble(&ok);
    if (!ok)
        conversionError(*this, text, "floating point");
    return d;
}

std::int64_t Field::largeIntFromText(const QString &text) const
{
    bool ok = false;
    const QString t = text.trimmed();
    const qlonglong n = t.toLongLong(&ok);
    if (!ok)
        conversionError(*this, t, "integer");
    return n;
}

std::int64_t Field::largeIntFromReal(double value) const
{
    // 2^63 is the first double past the 64-bit range; NaN fails both tests.
    const double d = std::nearbyint(value);
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
        rangeError(*this, QString::number(value, 'g', 17));
    return static_cast<std::int64_t>(d);
}

bool Field::boolFromText(const QString &text) const
{
    bool ok = false;
    const bool b = ParseEnteredBool(text, &ok);
    if (!ok)
        conversionError(*this, text, "boolean");
    return b;
}

QString Field::AsString() const
{
    using detail::StoredValue;
    StoredValue s = dataset_->storedFieldValue(*this);
    switch (s.kind) {
    case StoredValue::Null:
        return QString();
    case StoredValue::Bool:
        return s.b ? QStringLiteral("True") : QStringLiteral("False");
    case StoredValue::Int:
        return QString::number(s.i);
    case StoredValue::Real:
        return FloatToStr(s.d);
    case StoredValue::Text:
        return std::move(s.text);
    case StoredValue::Other:
        break;
    }
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return FloatToStr(v.toDouble());
    default:
        return v.toString();
    }
}

std::int64_t Field::AsLargeInt() const
{
    using detail::StoredValue;
    const StoredValue s = dataset_->storedFieldValue(*this);
    switch (s.kind) {
    case StoredValue::Null:
        return 0;
    case StoredValue::Bool:
        return s.b ? 1 : 0;
    case StoredValue::Int:
        return s.i;
    case StoredValue::Real:
        return largeIntFromReal(s.d);
    case StoredValue::Text:
        return largeIntFromText(s.text);
    case StoredValue::Other:
        break;
    }
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::Double:
        return largeIntFromReal(v.toDouble());
    case QMetaType::QString:
        return largeIntFromText(v.toString());
    default:
        return v.toLongLong();
    }
}

int Field::AsInteger() const
{
    const std::int64_t n = AsLargeInt();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        rangeError(*this, QString::number(n));
    return static_cast<int>(n);
}

double Field::AsFloat() const
{
    using detail::StoredValue;
    const StoredValue s = dataset_->storedFieldValue(*this);
    switch (s.kind) {
    case StoredValue::Null:
        return 0.0;
    case StoredValue::Bool:
        return s.b ? 1.0 : 0.0;
    case StoredValue::Int:
        return static_cast<double>(s.i);
    case StoredValue::Real:
        return s.d;
    case StoredValue::Text:
        return floatFromText(s.text);
    case StoredValue::Other:
        break;
    }
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::QString)
        return floatFromText(v.toString());
    return v.toDouble();
}

bool Field::AsBoolean() const
{
    using detail::StoredValue;
    const StoredValue s = dataset_->storedFieldValue(*this);
    switch (s.kind) {
    case StoredValue::Null:
        return false;
    case StoredValue::Bool:
        return s.b;
    case StoredValue::Int:
        return s.i != 0;
    case StoredValue::Real:
        return s.d != 0.0;
    case StoredValue::Text:
        return boolFromText(s.text);
    case StoredValue::Other:
        break;
    }
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString)
        return boolFromText(v.toString());
    if (v.typeId() == QMetaType::Double)
        return v.toDouble() != 0.0;
    return v.toLongLong() != 0;
}

void Field::SetValue(const QVariant &value)
{
    dataset_->setFieldValue(*this, value);
}

void Field::SetAsString(const QString &value)
{
    switch (type_) {
    case FieldType::AutoInc:
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Boolean:
        SetText(value);
        break;
    default:
        SetValue(value);
        break;
    }
}

void Field::SetAsInteger(int value)
{
    SetValue(QVariant(value));
}

void Field::SetAsLargeInt(std::int64_t value)
{
    SetValue(QVariant(static_cast<qlonglong>(value)));
}

void Field::SetAsFloat(double value)
{
    SetValue(QVariant(value));
}

void Field::SetAsBoolean(bool value)
{
    SetValue(QVariant(value));
}

void Field::Clear()
{
    SetValue(QVariant());
}

QString Field::DisplayText() const
{
    if (OnGetText) {
        QString text = Text();
        OnGetText(const_cast<Field &>(*this), text, true);
        return text;
    }
    if (IsNull())
        return QString();
    if (!DisplayFormat.isEmpty() && IsNumericType(type_))
        return FormatFloat(DisplayFormat, AsFloat());
    return AsString();
}

QString Field::Text() const
{
    QString text = AsString();
    if (OnGetText)
        OnGetText(const_cast<Field &>(*this), text, false);
    return text;
}

void Field::SetText(const QString &text)
{
    if (OnSetText) {
        OnSetText(*this, text);
        return;
    }
    // A text the field cannot take is refused whole, never cut or changed.
    if (const QString problem = EntryProblem(*this, text, Label()); !problem.isEmpty())
        throw DbError(problem);
    const QString t = text.trimmed();
    if (t.isEmpty() && !IsTextType(type_)) {
        Clear();
        return;
    }
    bool ok = false;
    switch (type_) {
    case FieldType::AutoInc:
    case FieldType::SmallInt:
    case FieldType::Integer: {
        std::int64_t n = 0;
        TryStrToInt64(t, n);
        SetValue(QVariant(static_cast<qlonglong>(n)));
        break;
    }
    case FieldType::Float: {
        double d = 0;
        ParseEnteredFloat(t, d);
        SetValue(QVariant(d));
        break;
    }
    case FieldType::Boolean:
        SetValue(QVariant(ParseEnteredBool(t, &ok)));
        break;
    default:
        SetValue(text);
        break;
    }
}

} // namespace brumeo
