#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace brumeo {

class Connection;
class DosLineReader;

// One row of a plan table built from the lines of a DOS record and the
// values the import gives itself, then inserted with every value bound.
// Columns are named as the table names them; naming a column the table does
// not have is a programming error (std::logic_error).
class DosRow {
public:
    explicit DosRow(const QString &table);

    const QString &Table() const { return table_; }

    // Reads the next lines, one per named column, each by its column's type:
    // INTEGER and SMALLINT a number rounded to a whole one in the column's
    // range, REAL and FLOAT a real, BIT a Boolean, CHAR and TEXT the text
    // without trailing blanks, one a CHAR (n) column can hold
    // (platform/db/storedtext.h: its width, a period text's form). "-"
    // passes one line over. A value that does not fit refuses its line.
    void Read(DosLineReader &r, std::initializer_list<const char *> columns);
    // Reads one line into column (as Read).
    QVariant ReadOne(DosLineReader &r, const QString &column);
    // The same, the value then given to the rule of its kind of row, which
    // refuses the line by what it answers (the value as read and the
    // line's text, trimmed; an empty answer takes it).
    using DosValueRule = std::function<QString(const QVariant &value, const QString &text)>;
    QVariant ReadOne(DosLineReader &r, const QString &column, const DosValueRule &rule);

    DosRow &Set(const QString &column, const QVariant &value);
    // Sets a text taken from the line last read; a text wider than its
    // column refuses that line.
    DosRow &SetRead(const DosLineReader &r, const QString &column, const QString &text);
    // Sets every named column to the same value.
    DosRow &SetAll(std::initializer_list<const char *> columns, const QVariant &value);
    QVariant Value(const QString &column) const;

    // INSERT INTO the table with the columns set so far in the table's
    // column order; returns the new row's Recnum. A text wider than its
    // column or a refused insert (a repeated key, a missing parent row)
    // throws DosFileError naming the reader's file and line, the first line
    // of the record.
    qint64 Insert(Connection &conn, const DosLineReader &r, int line) const;

    struct Columns;

private:
    // The index of a column by its name, as a text or as Latin-1.
    template <class Name> int ColumnIndex(const Name &column) const;
    QVariant ReadAt(DosLineReader &r, int index);
    void SetAt(int index, const QVariant &value);

    QString table_;
    const Columns *columns_;
    std::vector<QVariant> values_; // by column; invalid: not set
};

// Text of a DOS text line as the plan stores it: trailing blanks removed.
QString DosText(const QString &line);

// The next line as a period code: a whole number from 0 (no period) up.
int ReadPeriodCode(DosLineReader &r);
// The whole number of the line last read (a record's first line), within
// the range of an INTEGER column.
int CurrentWhole(const DosLineReader &r);
// The period text of a code as the plan stores it (empty for 0).
QString DosPeriodText(int code);
// Its five-character short text (empty for 0).
QString DosPeriodShort(int code);

} // namespace brumeo
