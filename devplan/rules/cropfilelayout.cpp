#include "devplan/rules/cropfilelayout.h"

#include "core/db/planschema.h"
#include "platform/db/columntype.h"
#include "platform/db/connection.h"
#include "platform/text/codepage.h"
#include "platform/text/numformat.h"

#include <algorithm>

#include <cmath>
#include <limits>

namespace brumeo {

namespace {

CropFileColumn::Kind CropFileKindOfType(const QString &DeclaredType)
{
    // Text is tested first and by substring, so "VARCHAR(40)" and "LONGTEXT" become Text before
    // the LONG test; "SMALLINT" gives Integer, "NUMERIC(10,2)" gives Real, and an unknown or empty
    // type falls back to Text.
    const QString t = DeclaredType.trimmed().toUpper();
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT"))
        || t.contains(QLatin1String("MEMO")))
        return CropFileColumn::Kind::Text;
    if (t.startsWith(QLatin1String("INT")) || t.startsWith(QLatin1String("SMALLINT"))
        || t.startsWith(QLatin1String("COUNTER")) || t.startsWith(QLatin1String("BYTE"))
        || t == QLatin1String("LONG"))
        return CropFileColumn::Kind::Integer;
    if (t.startsWith(QLatin1String("FLOAT")) || t.startsWith(QLatin1String("REAL"))
        || t.startsWith(QLatin1String("DOUBLE")) || t.startsWith(QLatin1String("NUMERIC")))
        return CropFileColumn::Kind::Real;
    if (t.startsWith(QLatin1String("BIT")) || t.startsWith(QLatin1String("BOOL")))
        return CropFileColumn::Kind::Bool;
    return CropFileColumn::Kind::Text;
}

// Indexes 0 to 8 here must name the same tables as the array in CropFileTableOf; the loops below
// run i from 0 to 8.
const char *const kCropFileTables[] = {"Klt",    "ArbRad",    "Belysn", "Odl",   "OdlRad",
                                       "UtvTid", "UtvTidRad", "Omg",    "OmgRad"};

CropFileTable *CropFileTableOf(CropFileLayout &L, int I)
{
    CropFileTable *tables[] = {&L.Klt,    &L.ArbRad,    &L.Belysn, &L.Odl,   &L.OdlRad,
                               &L.UtvTid, &L.UtvTidRad, &L.Omg,    &L.OmgRad};
    return tables[I];
}

// The width of a "CHAR (n)" column ("VARCHAR(n)" in the database); a
// memo's bound for other texts.
int CropFileWidthOfType(const QString &DeclaredType)
{
    int width = 0;
    // A string declaration with a width below the memo bound keeps that width, so "VARCHAR(40)"
    // gives 40; a plain TEXT or a width of 65536 or more gets kCropFileMemoWidth.
    if (FieldTypeFromDeclaration(DeclaredType, &width) == FieldType::String && width > 0
        && width < kCropFileMemoWidth)
        return width;
    return kCropFileMemoWidth;
}

bool NameStarts(const QString &Name, const char *Start)
{
    return Name.startsWith(QLatin1String(Start), Qt::CaseInsensitive);
}

// Batches and their rows hold time points of the plan's axis and the
// houses they use; templates their houses; lighting and development-time
// rows what their rules take.
CropFileColumn::Use CropFileUseOf(int Table, const QString &Name)
{
    using Use = CropFileColumn::Use;
    const QLatin1String table(kCropFileTables[Table]);
    if (table == QLatin1String("Omg") || table == QLatin1String("OmgRad")) {
        // Tested before "TmS" because these names also start with "TmS" and would otherwise count
        // as full time points.
        if (NameStarts(Name, "TmSSdel"))
            return Use::ShortTimePoint;
        if (NameStarts(Name, "TmS")
            || Name.compare(QLatin1String("UTmSTPkt"), Qt::CaseInsensitive) == 0)
            return Use::TimePoint;
    }
    // "HVal" does not start with "TmS", so an Omg column of that name reaches this test.
    if ((table == QLatin1String("Omg") || table == QLatin1String("Odl"))
        && Name.compare(QLatin1String("HVal"), Qt::CaseInsensitive) == 0)
        return Use::HouseChoice;
    // Every column of Belysn is a lighting-row column; which rule applies is told by its Lighting
    // value.
    if (table == QLatin1String("Belysn"))
        return Use::LightingRow;
    if (table == QLatin1String("UtvTidRad"))
        return Use::DevTimeRow;
    return Use::Any;
}

void CropFileAddColumn(CropFileTable &Table, int TableIndex, const QString &Name,
                       const QString &Type)
{
    // Recnum is left out, so column positions line up with the values a file holds after it.
    if (Name.compare(QLatin1String("Recnum"), Qt::CaseInsensitive) == 0)
        return;
    CropFileColumn c;
    c.Name = Name;
    c.kind = CropFileKindOfType(Type);
    if (c.kind == CropFileColumn::Kind::Text) {
        // Only text columns get a width; other kinds keep Width 0.
        c.Width = CropFileWidthOfType(Type);
        // A memo keeps its line breaks.
        c.Stored =
            c.Width < kCropFileMemoWidth ? TextColumnRuleOf(Name, c.Width) : MemoColumnRule();
    }
    if (c.kind == CropFileColumn::Kind::Integer) {
        // SMALLINT gets -32768..32767; every other integer type gets the 32-bit range.
        const bool small = FieldTypeFromDeclaration(Type) == FieldType::SmallInt;
        c.Low = small ? std::numeric_limits<qint16>::min() : std::numeric_limits<qint32>::min();
        c.High = small ? std::numeric_limits<qint16>::max() : std::numeric_limits<qint32>::max();
    }
    c.use = CropFileUseOf(TableIndex, Name);
    // Both values are set for every column, but only a Belysn or UtvTidRad use makes them matter.
    c.Lighting = LightingValueOf(Name);
    c.DevTime = DevTimeValueOf(Name);
    Table.push_back(c);
}

} // namespace

CropFileLayout CropFileLayoutOf(Connection &Conn)
{
    CropFileLayout layout;
    // ORDER BY cid keeps the table's column order, which the file depends on because it matches
    // values by position.
    for (int i = 0; i < 9; ++i) {
        Statement q = Conn.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"
                                                  " ORDER BY cid"));
        q.bind({QString::fromLatin1(kCropFileTables[i])});
        while (q.step())
            CropFileAddColumn(*CropFileTableOf(layout, i), i, q.columnText(0), q.columnText(1));
    }
    return layout;
}

CropFileLayout PlanCropFileLayout()
{
    CropFileLayout layout;
    for (int i = 0; i < 9; ++i) {
        // A table without a declaration keeps an empty column list.
        const TableLayout *t = FindTableLayout(QString::fromLatin1(kCropFileTables[i]));
        if (!t)
            continue;
        // Each comma-separated item is "name type", split at its first blank: "HVal CHAR (40)"
        // gives "HVal" and "CHAR (40)". An item without a blank passes the whole item as the name
        // with an empty type, which makes a Text column.
        for (const QString &item : t->Columns.split(QLatin1Char(','))) {
            const QString c = item.trimmed();
            const qsizetype blank = c.indexOf(QLatin1Char(' '));
            CropFileAddColumn(*CropFileTableOf(layout, i), i, c.left(blank),
                              blank < 0 ? QString() : c.mid(blank + 1));
        }
    }
    // Upgrade-added columns go after the declared ones, and only when no column of that name
    // exists, compared without case.
    for (const AddedColumn &a : UpgradeAddedColumns())
        for (int i = 0; i < 9; ++i)
            if (QLatin1String(a.Table) == QLatin1String(kCropFileTables[i])) {
                CropFileTable &table = *CropFileTableOf(layout, i);
                bool there = false;
                for (const CropFileColumn &c : table)
                    there =
                        there || c.Name.compare(QLatin1String(a.Name), Qt::CaseInsensitive) == 0;
                if (!there)
                    CropFileAddColumn(table, i, QString::fromLatin1(a.Name),
                                      QString::fromLatin1(a.Type));
            }
    return layout;
}

QString CropFileValueText(const QVariant &Value, CropFileColumn::Kind Kind,
                          const FormatSettings &Fs)
{
    // Null is written the same for every kind; a text that is itself "Null" gets escaped, so the
    // two stay apart.
    if (Value.isNull())
        return QStringLiteral("Null");
    switch (Kind) {
    case CropFileColumn::Kind::Bool:
        // Any nonzero number is written True.
        return Value.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case CropFileColumn::Kind::Integer:
        return QString::number(Value.toLongLong());
    case CropFileColumn::Kind::Real:
        return FloatToStrExact(Value.toDouble(), Fs);
    case CropFileColumn::Kind::Text:
        break;
    }
    return EscapedCropFileText(Value.toString());
}

namespace {

bool InCp1252(QChar C)
{
    // '?' stands in the code page itself; any other character counts as missing when CharToCp1252
    // maps it to '?'.
    return C == QLatin1Char('?') || CharToCp1252(C) != '?';
}

} // namespace

QString EscapedCropFileText(const QString &Text)
{
    // A single ';' may stay plain, but once a text needs escaping every ';' is escaped. For
    // example, "a;;b" becomes the marker followed by "a", "s", "s" escapes and "b".
    const bool plain = Text != QLatin1String("Null") && !Text.contains(QLatin1String(";;"))
                       && std::all_of(Text.cbegin(), Text.cend(), [](QChar c) {
                              return c != QLatin1Char('\r') && c != QLatin1Char('\n')
                                     && c != kCropFileEscape && InCp1252(c);
                          });
    if (plain)
        return Text;
    // The leading marker tells the reader the text is escaped; UnescapedCropFileText skips it.
    QString out(kCropFileEscape);
    const auto escape = [&out](char Code) {
        out += kCropFileEscape;
        out += QLatin1Char(Code);
    };
    for (const QChar c : Text) {
        if (c == QLatin1Char('\n')) {
            escape('n');
        } else if (c == QLatin1Char('\r')) {
            escape('r');
        } else if (c == QLatin1Char(';')) {
            escape('s');
        } else if (c == kCropFileEscape || !InCp1252(c)) {
            escape('u');
            // One UTF-16 unit is written as four hex digits, so the marker itself becomes "u0010"
            // and a surrogate pair becomes two escapes.
            out += QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// The text of an escaped value (EscapedCropFileText); false when an
// escape is not one the writer makes.
bool UnescapedCropFileText(QStringView Escaped, QString &Text)
{
    Text.clear();
    // Starts at 1 to skip the leading marker.
    for (qsizetype i = 1; i < Escaped.size(); ++i) {
        if (Escaped[i] != kCropFileEscape) {
            Text += Escaped[i];
            continue;
        }
        // An escape character at the very end has no code to follow it.
        if (++i == Escaped.size())
            return false;
        const char16_t code = Escaped[i].unicode();
        if (code == u'n') {
            Text += QLatin1Char('\n');
        } else if (code == u'r') {
            Text += QLatin1Char('\r');
        } else if (code == u's') {
            Text += QLatin1Char(';');
        } else if (code == u'u' && i + 4 < Escaped.size()) {
            bool ok = false;
            const uint unit = Escaped.mid(i + 1, 4).toUInt(&ok, 16);
            if (!ok)
                return false;
            Text += QChar(static_cast<char16_t>(unit));
            // Moves onto the last hex digit; the loop's ++i steps past it.
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

bool ReadCropFileValue(const QString &Text, CropFileColumn::Kind Kind, QVariant &Value)
{
    // Matched before trimming, so " Null" is not the missing value.
    if (Text == QLatin1String("Null")) {
        Value = QVariant();
        return true;
    }
    const QString t = Text.trimmed();
    switch (Kind) {
    case CropFileColumn::Kind::Text:
        // Text values stay untrimmed; only the other kinds read the trimmed t.
        if (!Text.startsWith(kCropFileEscape)) {
            Value = Text;
            return true;
        }
        {
            QString text;
            if (!UnescapedCropFileText(Text, text))
                return false;
            Value = text;
        }
        return true;
    case CropFileColumn::Kind::Bool:
        // -1 is accepted as true alongside 1.
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1")
            || t == QLatin1String("1"))
            Value = true;
        else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
                 || t == QLatin1String("0"))
            Value = false;
        else
            return false;
        return true;
    case CropFileColumn::Kind::Integer: {
        // A blank integer reads as no value rather than as a failure.
        if (t.isEmpty()) {
            Value = QVariant();
            return true;
        }
        std::int64_t n = 0;
        if (!TryReadIntegerText(t, n))
            return false;
        Value = static_cast<qlonglong>(n);
        return true;
    }
    case CropFileColumn::Kind::Real:
        break;
    }
    if (t.isEmpty()) {
        Value = QVariant();
        return true;
    }
    QString number = t;
    // A decimal comma is read as a point, so "2,5" gives 2.5.
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    double v = 0;
    // Infinities and NaN are refused even when the text parses.
    if (!TryReadRealText(number, v) || !std::isfinite(v))
        return false;
    Value = v;
    return true;
}

} // namespace brumeo
