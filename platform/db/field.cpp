/*
 * Gives one column of a dataset, with every read and write passed on to the dataset. Each reader
 * first asks the dataset for the stored cell and uses the QVariant value only when the cell is of
 * kind Other. Conversion errors name the column and its table through FieldErrorNames. Writes end
 * in SetValue. SetText first checks the text with EntryProblem, then parses it by the field's
 * type. SetAsString sends numeric and boolean fields through SetText. DisplayText and Text run
 * OnGetText.
 */
#include "platform/db/field.h"

#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/dberror.h"
#include "platform/db/entryproblem.h"
#include "platform/db/storedvalue.h"
#include "platform/text/numformat.h"
#include "platform/text/typednumber.h"

namespace brumeo {

namespace {

// A field names its column and its dataset's table in an error.
class FieldErrorNames final : public ValueNames {
public:
    // Holds a reference to the field, so it is built for each call and never kept.
    explicit FieldErrorNames(const Field &f) : f_(f) {}
    QString Column() const override { return f_.FieldName(); }
    QString Table() const override { return f_.DataSet().TableName(); }

private:
    const Field &f_;
};

} // namespace

Field::Field(Dataset &ds, const QString &name, FieldType type, int size, FieldKind kind)
    : dataset_(&ds), name_(name), type_(type), size_(size), kind_(kind)
{}

bool Field::IsNull() const
{
    // A stored null or value answers straight away. Only a cell of kind Other costs a full Value()
    // read.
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

QString Field::AsString() const
{
    detail::StoredValue s = dataset_->storedFieldValue(*this);
    if (s.kind != detail::StoredValue::Other)
        return StoredAsString(std::move(s));
    return VariantAsString(Value());
}

std::int64_t Field::WholeTextBytes() const
{
    return dataset_->wholeTextBytes(*this);
}

std::int64_t Field::AsLargeInt() const
{
    const detail::StoredValue s = dataset_->storedFieldValue(*this);
    if (s.kind != detail::StoredValue::Other)
        return StoredAsLargeInt(s, FieldErrorNames(*this));
    return VariantAsLargeInt(Value(), FieldErrorNames(*this));
}

int Field::AsInteger() const
{
    // Read as a 64-bit integer first, then narrowed, so a value too large for int throws instead
    // of wrapping.
    return NarrowedInteger(AsLargeInt(), FieldErrorNames(*this));
}

double Field::AsFloat() const
{
    const detail::StoredValue s = dataset_->storedFieldValue(*this);
    if (s.kind != detail::StoredValue::Other)
        return StoredAsFloat(s, FieldErrorNames(*this));
    return VariantAsFloat(Value(), FieldErrorNames(*this));
}

bool Field::AsBoolean() const
{
    const detail::StoredValue s = dataset_->storedFieldValue(*this);
    if (s.kind != detail::StoredValue::Other)
        return StoredAsBoolean(s, FieldErrorNames(*this));
    return VariantAsBoolean(Value(), FieldErrorNames(*this));
}

void Field::SetValue(const QVariant &value)
{
    dataset_->setFieldValue(*this, value);
}

void Field::SetAsString(const QString &value)
{
    // Numeric and boolean fields take a string as an entry, checked and parsed. Every other type
    // stores the string as it is.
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
        // Text() has already passed the value through OnGetText for editing. The handler then sees
        // it again, this time with displayText true.
        QString text = Text();
        // The handler takes a non-const Field, so the const of this getter is cast away here.
        OnGetText(const_cast<Field &>(*this), text, true);
        return text;
    }
    if (IsNull())
        return QString();
    // A display format is applied only to numeric types, and reads the value as a real number.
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
    // A blank entry clears a non-text field. A text field goes on to store the text as it was
    // entered, blanks included.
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
        // The result of the read is not tested, because EntryProblem has already accepted this
        // text as a whole number.
        ReadTypedWhole(t, n);
        SetValue(QVariant(static_cast<qlonglong>(n)));
        break;
    }
    case FieldType::Float: {
        double d = 0;
        ReadTypedNumber(t, d);
        SetValue(QVariant(d));
        break;
    }
    case FieldType::Boolean:
        // Here too the flag is not tested: the entry check already took the text, or it was empty
        // and cleared above.
        SetValue(QVariant(ParseEnteredBool(t, &ok)));
        break;
    default:
        SetValue(text);
        break;
    }
}

void Field::FocusControl()
{
    // Stops at the first data source that puts the focus on a control. Nothing happens when none
    // does.
    for (DataSource *source : dataset_->DataSources())
        if (source->FocusFieldControl(*this))
            return;
}

} // namespace brumeo
