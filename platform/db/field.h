#pragma once

#include "platform/db/columntype.h"
#include "platform/db/storedtext.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace brumeo {

class Dataset;

enum class FieldKind { Data, Calculated, Lookup };

// One column of a dataset, read and written through the dataset's current
// record (the edit buffer while editing or inserting). A Field object belongs
// to its dataset and stays valid for the dataset's whole life, across Close
// and Open, so attributes and handlers set on it are kept.
class Field {
public:
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    Dataset &DataSet() const { return *dataset_; }
    const QString &FieldName() const { return name_; }
    FieldType DataType() const { return type_; }
    FieldKind Kind() const { return kind_; }
    bool IsCalculated() const { return kind_ != FieldKind::Data; }
    // Text length of a String field (0 for other types: no limit).
    int Size() const { return size_; }
    // What the column of a String or Memo field holds
    // (platform/db/storedtext.h): its width, and the form of its period
    // texts; a memo any number of lines.
    TextColumnRule TextRule() const
    {
        return type_ == FieldType::Memo ? MemoColumnRule() : TextColumnRule{size_, form_};
    }
    // Position in the dataset's field list, -1 when the field is not part of
    // the open dataset (a column the last query did not return).
    int Index() const { return index_; }
    // Puts the focus on a shown control of the field (an entry field, a
    // grid's cell on the current row), as after a value a rule refused, so
    // that the grower corrects it there; nothing when none is shown.
    void FocusControl();

    // Values. Reading a text gives it without trailing blanks; writing a text
    // cuts it to Size() characters (a period column's empty entry mask
    // "    -   " is written as an empty text), and a text the column cannot
    // hold otherwise (a control character, a period text not of its form;
    // TextRule) throws DbError naming the field, nothing stored. Writing
    // needs the dataset in edit or insert state (or a calculated field during
    // OnCalcFields). A stored real read as an integer is rounded to the
    // nearest; one that does not fit the integer asked for throws DbError
    // naming the table and the column.
    bool IsNull() const;
    QVariant Value() const;
    QString AsString() const;
    int AsInteger() const;
    std::int64_t AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    void SetValue(const QVariant &value);
    void SetAsString(const QString &value);
    void SetAsInteger(int value);
    void SetAsLargeInt(std::int64_t value);
    void SetAsFloat(double value);
    void SetAsBoolean(bool value);
    void Clear();
    // The value the current record had before editing began.
    QVariant OldValue() const;
    // For a memo of which the dataset read only the start (kMemoHeadLength
    // characters, platform/db/memohead.h): the size of the whole stored text
    // in bytes. -1 when the value was read whole. Such a value reads as its
    // start and refuses every write (DbError): storing the start would cut
    // the rest off.
    std::int64_t WholeTextBytes() const;

    // Text shown in a control: OnGetText when set, else the value formatted
    // with DisplayFormat. Text() is the editing text (OnGetText with
    // displayText false, else the plain value).
    QString DisplayText() const;
    QString Text() const;
    // Parses an entered text by the field's type (OnSetText when set). A text
    // that is not a number in a numeric field throws DbError with a clear
    // message; an empty text clears the field.
    void SetText(const QString &text);

    // Attributes read by the data-aware controls.
    QString DisplayFormat; // number pattern such as "#0.0" or "#.00"
    QString EditMask;      // entry mask such as "!####-###;1;_"
    QString DisplayLabel;  // column title; FieldName() when empty
    int DisplayWidth = 0;  // characters; 0 = from the type
    bool ReadOnly = false;
    bool Visible = true;
    QString Label() const { return DisplayLabel.isEmpty() ? name_ : DisplayLabel; }

    // Lookup definition (Kind() == Lookup): the value is
    // LookupDataSet->Lookup(LookupKeyFields, values of KeyFields, LookupResultField).
    // Several key fields are separated by ';'. The lookup dataset must live as
    // long as this field is read.
    QString KeyFields;
    Dataset *LookupDataSet = nullptr;
    QString LookupKeyFields;
    QString LookupResultField;

    // Handlers.
    std::function<void(Field &, QString &text, bool displayText)> OnGetText;
    std::function<void(Field &, const QString &text)> OnSetText;
    std::function<void(Field &)> OnValidate; // before a new value is stored; may throw
    // Why an entered text that the field's type takes still cannot stand in
    // the column (a value out of its range), naming the column by Caption;
    // empty when it can. Asked wherever a text is entered (grids, edits,
    // SetText), so that the value is refused before anything is stored.
    std::function<QString(const QString &text, const QString &caption)> EntryRule;
    std::function<void(Field &)> OnChange; // after a new value is stored

private:
    friend class Dataset;
    Field(Dataset &ds, const QString &name, FieldType type, int size, FieldKind kind);
    Dataset *dataset_;
    QString name_;
    FieldType type_;
    int size_;
    TextForm form_ = TextForm::Plain;
    FieldKind kind_;
    int index_ = -1;  // in the dataset's field list
    int column_ = -1; // cell of the stored row (data and calculated fields)
    bool notNull_ = false;
    bool persistent_ = false; // defined before Open; kept when the query lacks it
};

} // namespace brumeo
