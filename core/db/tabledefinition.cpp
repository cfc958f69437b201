/*
 * Builds a table definition column by column and derives SQL text from it: the CREATE statement,
 * the name list and an INSERT prefix that leaves out a leading Recnum. Names and types are cut to
 * their maximum lengths and the column count is capped at MaxFields. InsertTextColumns numbers the
 * text columns by their place among the inserted values, skipping Recnum the same way as the
 * INSERT prefix so both agree.
 */
#include "core/db/tabledefinition.h"

#include "platform/db/columntype.h"

#include <stdexcept>

namespace brumeo {

void TSQLTable::AddField(const QString &FieldName, const QString &FieldType)
{
    if (FieldList.size() >= MaxFields)
        throw std::out_of_range("table definition holds at most 256 columns");
    FieldList.append({FieldName.left(MaxNameLength), FieldType.left(MaxTypeLength)});
}

void TSQLTable::AddField(const QString &FieldName, const QString &FieldType, bool NotNull,
                         bool /*Prim*/)
{
    AddField(FieldName, NotNull ? FieldType + " NOT NULL" : FieldType);
    if (!PrimaryKey.isEmpty())
        PrimaryKey += ',';
    // Names join comma-separated: adding A, then B, gives "A,B".
    PrimaryKey += FieldName.left(MaxNameLength);
}

void TSQLTable::AddFieldString(const QString &FieldsString)
{
    QString name, type;
    bool inType = false;
    // The first space in each comma-separated part ends the name; later spaces stay in the type,
    // so "C INTEGER NOT NULL" keeps "INTEGER NOT NULL".
    for (QChar c : FieldsString) {
        if (c == ',') {
            AddField(name, type);
            name.clear();
            type.clear();
            inType = false;
        } else if (inType) {
            type += c;
        } else if (c == ' ') {
            inType = true;
        } else {
            name += c;
        }
    }
    AddField(name, type);
}

QString TSQLTable::FieldDefinition() const
{
    QStringList columns;
    for (const auto &f : FieldList)
        columns << f.Name + ' ' + f.DataType;
    return columns.join(',');
}

QString TSQLTable::CreateStatement() const
{
    return "CREATE TABLE " + Name + "(" + FieldDefinition() + ")";
}

QString TSQLTable::FieldNameList() const
{
    QStringList names;
    for (const auto &f : FieldList)
        names << f.Name;
    return names.join(',');
}

const QString &TSQLTable::InsertStatement() const
{
    // Built once and cached; columns added after the first call do not show in it.
    if (!hasInsSQL) {
        QStringList names;
        for (int i = 0; i < FieldList.size(); ++i)
            if (i != 0 || FieldList[i].Name != "Recnum")
                names << FieldList[i].Name;
        InsSQL = "INSERT INTO " + Name + "(" + names.join(',') + ") VALUES (";
        hasInsSQL = true;
    }
    return InsSQL;
}

const std::vector<InsertTextColumn> &TSQLTable::InsertTextColumns() const
{
    if (!hasInsTexts_) {
        int value = 0;
        for (int i = 0; i < FieldList.size(); ++i) {
            if (i == 0 && FieldList[i].Name == "Recnum")
                continue;
            int width = 0;
            if (FieldTypeFromDeclaration(FieldList[i].DataType, &width) == FieldType::String)
                insTexts_.push_back(
                    {value, FieldList[i].Name, TextColumnRuleOf(FieldList[i].Name, width)});
            // Counts every inserted column, text or not, so value is the column's place in the
            // VALUES list.
            ++value;
        }
        hasInsTexts_ = true;
    }
    return insTexts_;
}

} // namespace brumeo
