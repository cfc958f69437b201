#pragma once

#include "platform/db/storedtext.h"

#include <QString>
#include <QVector>

#include <vector>

namespace brumeo {

// One column of a table definition: its name and the column type exactly as
// the CREATE TABLE statement writes it ("COUNTER", "CHAR (8)", "INTEGER NOT NULL").
struct SQLFieldDefinition {
    QString Name;     // at most 16 characters
    QString DataType; // at most 40 characters
};

// A text column among the values of the INSERT head: the place of its
// value, its name and what it holds.
struct InsertTextColumn {
    int Value;
    QString Name;
    TextColumnRule Rule;
};

// The definition of one plan table: name and columns in creation order. It
// builds the column list of CREATE TABLE and the head of an INSERT statement
// that row writers complete with their values.
class TSQLTable {
public:
    static constexpr int MaxNameLength = 16;
    static constexpr int MaxTypeLength = 40;
    static constexpr int MaxFields = 256;

    TSQLTable() = default;

    void SetName(const QString &name) { Name = name.left(MaxNameLength); }
    const QString &TableName() const { return Name; }

    void AddField(const QString &FieldName, const QString &FieldType);
    // A key column: joins PrimKey; NotNull appends " NOT NULL" to the type.
    void AddField(const QString &FieldName, const QString &FieldType, bool NotNull, bool Prim);
    // "name type,name type,...": the text up to the first blank of an item is
    // the name, the rest of the item the type.
    void AddFieldString(const QString &FieldsString);

    QString FieldDefinition() const;
    QString CreateStatement() const;
    QString FieldNameList() const;
    // "INSERT INTO T(cols) VALUES (" without a leading Recnum column; built
    // once and kept.
    const QString &InsertStatement() const;
    // The text columns among the values of the INSERT head, each with what
    // it holds; worked out once and kept.
    const std::vector<InsertTextColumn> &InsertTextColumns() const;
    const QString &PrimKey() const { return PrimaryKey; }
    const QVector<SQLFieldDefinition> &Fields() const { return FieldList; }

private:
    QString Name;
    QVector<SQLFieldDefinition> FieldList;
    QString PrimaryKey;
    mutable QString InsSQL;
    mutable bool hasInsSQL = false;
    mutable std::vector<InsertTextColumn> insTexts_;
    mutable bool hasInsTexts_ = false;
};

} // namespace brumeo
