#include "core/dosimport/dosrow.h"

#include "core/db/planschema.h"
#include "core/dosimport/doslinereader.h"
#include "core/time/periods.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/text/language.h"
#include "platform/text/rounding.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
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

struct TableColumns {
    std::vector<Column> list;
    QHash<QString, int> index; // by the name in small letters
};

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
        columns.index.insert(name.toLower(), static_cast<int>(columns.list.size()));
        columns.list.push_back({name, KindOf(trimmed.mid(blank + 1))});
    }
    return cache.emplace(table, std::move(columns)).first->second;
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

DosRow::DosRow(const QString &table) : table_(table)
{
    ColumnsOf(table_);
}

int DosRow::ColumnIndex(const QString &column) const
{
    const auto &columns = ColumnsOf(table_).index;
    const auto it = columns.constFind(column.toLower());
    if (it != columns.constEnd())
        return it.value();
    throw std::logic_error("no column " + column.toStdString() + " in " + table_.toStdString());
}

QVariant DosRow::ReadOne(DosLineReader &r, const QString &column)
{
    const QVariant value = ReadValue(r, ColumnsOf(table_).list[ColumnIndex(column)].kind);
    Set(column, value);
    return value;
}

void DosRow::Read(DosLineReader &r, std::initializer_list<const char *> columns)
{
    for (const char *column : columns) {
        if (QLatin1StringView(column) == QLatin1StringView("-"))
            r.Skip(1);
        else
            ReadOne(r, QString::fromLatin1(column));
    }
}

DosRow &DosRow::Set(const QString &column, const QVariant &value)
{
    const int index = ColumnIndex(column);
    for (auto &entry : values_)
        if (entry.first == index) {
            entry.second = value;
            return *this;
        }
    values_.emplace_back(index, value);
    return *this;
}

DosRow &DosRow::SetAll(std::initializer_list<const char *> columns, const QVariant &value)
{
    for (const char *column : columns)
        Set(QString::fromLatin1(column), value);
    return *this;
}

QVariant DosRow::Value(const QString &column) const
{
    const int index = ColumnIndex(column);
    for (const auto &entry : values_)
        if (entry.first == index)
            return entry.second;
    return QVariant();
}

qint64 DosRow::Insert(Connection &conn, const DosLineReader &r, int line) const
{
    auto ordered = values_;
    std::sort(ordered.begin(), ordered.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    const auto &columns = ColumnsOf(table_).list;
    QStringList names;
    QStringList marks;
    SqlParams params;
    for (const auto &[index, value] : ordered) {
        names << columns[index].name;
        marks << QStringLiteral("?");
        params.emplace_back(value);
    }
    try {
        conn.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table_, names.join(u','), marks.join(u',')),
                     params);
    } catch (const DbError &e) {
        r.FailAt(line, TextInLanguage("raden kan inte skrivas i %1: %2",
                                      "the row cannot be written to %1: %2")
                           .arg(table_, e.message()));
    }
    return conn.lastInsertRowId();
}

} // namespace brumeo
