#include "core/dosimport/dosrow.h"

#include "core/db/planschema.h"
#include "core/dosimport/doslinereader.h"
#include "core/time/periods.h"
#include "platform/db/columntype.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/storedtext.h"
#include "platform/text/characterhash.h"
#include "platform/text/language.h"
#include "platform/text/rounding.h"

#include <QStringList>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace brumeo {

namespace {

enum class Kind { Whole16, Whole32, Real, Boolean, Text };

struct Column {
    QString name;
    Kind kind;
    int width;           // the characters a CHAR (n) column holds; 0 for any other
    TextColumnRule text; // what a CHAR (n) column holds
};

Kind KindOf(const QString &type)
{
    const QString t = type.trimmed().toUpper();
    if (t.startsWith(QStringLiteral("SMALLINT")))
        return Kind::Whole16;
    if (t.startsWith(QStringLiteral("INTEGER")) || t.startsWith(QStringLiteral("COUNTER")))
        return Kind::Whole32;
    if (t.startsWith(QStringLiteral("REAL")) || t.startsWith(QStringLiteral("FLOAT")))
        return Kind::Real;
    if (t.startsWith(QStringLiteral("BIT")))
        return Kind::Boolean;
    return Kind::Text;
}

} // namespace

// The columns of a table and a look-up of their names. A row is built by
// naming its columns, some hundred names a batch at an import of thousands:
// the names are found by a hash of their characters of our own (open
// addressing, a table four times the columns), which needs no text made
// of a name given as Latin-1 and no seed of the process.
struct DosRow::Columns {
    std::vector<Column> list;
    std::vector<int> byHash; // index in list + 1 by hash; 0 empty
    // INSERT statements by the set of columns they name.
    mutable std::map<std::vector<bool>, QString> inserts;

    void Add(const Column &column)
    {
        list.push_back(column);
        if (byHash.size() < list.size() * 4) {
            byHash.assign(std::max<std::size_t>(64, std::bit_ceil(list.size() * 8)), 0);
            for (std::size_t i = 0; i < list.size(); ++i)
                Place(static_cast<int>(i));
        } else {
            Place(static_cast<int>(list.size() - 1));
        }
    }
    void Place(int i)
    {
        const QString &name = list[static_cast<std::size_t>(i)].name;
        std::size_t at = CharacterHash(name) & (byHash.size() - 1);
        while (byHash[at] != 0) {
            if (list[std::size_t(byHash[at] - 1)].name == name)
                return; // the first of a name repeated stays
            at = (at + 1) & (byHash.size() - 1);
        }
        byHash[at] = i + 1;
    }
    // The column named Name as the layout spells it, else without regard
    // to case; -1 when there is none.
    template <class Name> int Find(const Name &name) const
    {
        for (std::size_t at = CharacterHash(name) & (byHash.size() - 1); byHash[at] != 0;
             at = (at + 1) & (byHash.size() - 1))
            if (list[std::size_t(byHash[at] - 1)].name == name)
                return byHash[at] - 1;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        return -1;
    }
};

namespace {

using TableColumns = DosRow::Columns;

// The columns of a plan table, in order, parsed once from its layout.
const TableColumns &ColumnsOf(const QString &table)
{
    static std::map<QString, TableColumns> cache;
    auto it = cache.find(table);
    if (it != cache.end())
        return it->second;
    const TableLayout *layout = FindTableLayout(table);
    if (!layout)
        throw std::logic_error("no plan table " + table.toStdString());
    TableColumns columns;
    for (const QString &item : layout->Columns.split(u',')) {
        const QString trimmed = item.trimmed();
        const qsizetype blank = trimmed.indexOf(u' ');
        const QString name = trimmed.left(blank);
        const QString type = trimmed.mid(blank + 1);
        int width = 0;
        if (FieldTypeFromDeclaration(type, &width) != FieldType::String)
            width = 0;
        columns.Add({name, KindOf(type), width, TextColumnRuleOf(name, width)});
    }
    return cache.emplace(table, std::move(columns)).first->second;
}

// Refuses a text its column cannot hold (longer than the column, a period
// text not of its form), at the line last read or at the given one.
void CheckText(const DosLineReader &r, const Column &column, const QVariant &value, int line = 0)
{
    if (column.width == 0 || value.typeId() != QMetaType::QString)
        return;
    const QString problem = StoredTextValueProblem(value.toString(), column.text, column.name);
    if (problem.isEmpty())
        return;
    if (line > 0)
        r.FailAt(line, problem);
    r.Fail(problem);
}

QVariant ReadValue(DosLineReader &r, Kind kind)
{
    switch (kind) {
    case Kind::Whole16:
    case Kind::Whole32: {
        const double value = r.Real();
        const double limit = kind == Kind::Whole16 ? 32767.0 : 2147483647.0;
        if (std::fabs(value) > limit)
            r.Fail(TextInLanguage("%1 är för stort för fältet", "%1 is too large for the field")
                       .arg(r.Current().trimmed()));
        return QVariant(static_cast<qlonglong>(Round(value)));
    }
    case Kind::Real:
        return r.Real();
    case Kind::Boolean:
        return r.Boolean();
    case Kind::Text:
        break;
    }
    return DosText(r.Line());
}

} // namespace

QString DosText(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
        --end;
    return line.left(end);
}

int ReadPeriodCode(DosLineReader &r)
{
    return static_cast<int>(r.Whole(0, std::numeric_limits<int>::max()));
}

int CurrentWhole(const DosLineReader &r)
{
    const qint64 value = r.ToWhole(r.Current());
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        r.Fail(TextInLanguage("%1 är för stort för fältet", "%1 is too large for the field")
                   .arg(value));
    return static_cast<int>(value);
}

QString DosPeriodText(int code)
{
    return PeriodCodeToText(code).trimmed();
}

QString DosPeriodShort(int code)
{
    return PeriodCodeToShort(code).trimmed();
}

DosRow::DosRow(const QString &table)
    : table_(table), columns_(&ColumnsOf(table)), values_(columns_->list.size())
{}

template <class Name> int DosRow::ColumnIndex(const Name &column) const
{
    const int index = columns_->Find(column);
    if (index < 0)
        throw std::logic_error("no column " + QString(column).toStdString() + " in "
                               + table_.toStdString());
    return index;
}

QVariant DosRow::ReadOne(DosLineReader &r, const QString &column)
{
    return ReadAt(r, ColumnIndex(column));
}

QVariant DosRow::ReadAt(DosLineReader &r, int index)
{
    values_[index] = ReadValue(r, columns_->list[index].kind);
    CheckText(r, columns_->list[index], values_[index]);
    return values_[index];
}

QVariant DosRow::ReadOne(DosLineReader &r, const QString &column, const DosValueRule &rule)
{
    const QVariant value = ReadOne(r, column);
    if (const QString problem = rule(value, r.Current().trimmed()); !problem.isEmpty())
        r.Fail(problem);
    return value;
}

DosRow &DosRow::SetRead(const DosLineReader &r, const QString &column, const QString &text)
{
    Set(column, text);
    const int index = ColumnIndex(column);
    CheckText(r, columns_->list[index], values_[index]);
    return *this;
}

void DosRow::Read(DosLineReader &r, std::initializer_list<const char *> columns)
{
    for (const char *column : columns) {
        if (QLatin1StringView(column) == QLatin1StringView("-"))
            r.Skip(1);
        else
            ReadAt(r, ColumnIndex(QLatin1StringView(column)));
    }
}

DosRow &DosRow::Set(const QString &column, const QVariant &value)
{
    SetAt(ColumnIndex(column), value);
    return *this;
}

void DosRow::SetAt(int index, const QVariant &value)
{
    // A null value is stored as Null, unlike a column never set.
    values_[index] = value.isValid() ? value : QVariant(QMetaType::fromType<QString>());
}

DosRow &DosRow::SetAll(std::initializer_list<const char *> columns, const QVariant &value)
{
    for (const char *column : columns)
        SetAt(ColumnIndex(QLatin1StringView(column)), value);
    return *this;
}

QVariant DosRow::Value(const QString &column) const
{
    return values_[ColumnIndex(column)];
}

qint64 DosRow::Insert(Connection &conn, const DosLineReader &r, int line) const
{
    for (size_t i = 0; i < values_.size(); ++i)
        CheckText(r, columns_->list[i], values_[i], line);
    std::vector<bool> named(values_.size());
    SqlParams params;
    params.reserve(values_.size());
    for (size_t i = 0; i < values_.size(); ++i)
        if (values_[i].isValid()) {
            named[i] = true;
            params.emplace_back(values_[i]);
        }
    QString &sql = columns_->inserts[named];
    if (sql.isEmpty()) {
        QStringList names;
        QStringList marks;
        for (size_t i = 0; i < values_.size(); ++i)
            if (named[i]) {
                names << columns_->list[i].name;
                marks << QStringLiteral("?");
            }
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table_, names.join(u','), marks.join(u','));
    }
    try {
        conn.execute(sql, params);
    } catch (const DbError &e) {
        if (e.duplicateKey())
            r.FailAt(line, TextInLanguage("planen har redan denna rad i %1",
                                          "the plan already has this row in %1")
                               .arg(table_));
        r.FailAt(line, TextInLanguage("raden kan inte skrivas i %1: %2",
                                      "the row cannot be written to %1: %2")
                           .arg(table_, e.message()));
    }
    return conn.lastInsertRowId();
}

} // namespace brumeo
