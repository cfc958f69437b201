#pragma once

// Builds the text files of an old DOS plan for tests, from the record
// layouts of the row files: one value per line, code page 850, CR LF.
//
//   test::DosRecord house(test::DosLayout::House(), {{"ID", "A"}, {"Namn", "Hus A"}});
//   test::DosFile husf;
//   husf.Add(house).Add(test::DosRecord(test::DosLayout::House())); // empty slot
//   husf.Save(dir.file("HUSF.TXT"));
//
//   test::DosCrop crop{test::DosRecord(test::DosLayout::Crop(), {{"IDK", "ROS"}})};
//   crop.Work.push_back(test::DosRecord(test::DosLayout::WorkRow(),
//                       {{"IDK", "ROS"}, {"RadNr", 1}, {"Mom", "Start"}}));
//   test::DosFile kltf;
//   kltf.Add(crop.Lines());
//
// A layout names each line of a record by the column it fills (the table's
// column names; "-" is a line the readers do not use). A record's lines
// start at their defaults: "0" for numbers and unused lines, "false" for
// flags, empty for texts; so a record with nothing set is an empty slot.
// Values: a QString is written as it stands, an int as its decimal digits,
// a double in the shortest form that reads back exactly, a bool as
// "true"/"false".

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <utility>
#include <vector>

namespace brumeo::test {

// The period code of a period number within a year, as the DOS files and
// the plan's codes write it (year shifted left by 16 bits).
constexpr int DosPeriod(int year, int number)
{
    return (year << 16) + number;
}

// The lines of one record kind. Each entry is a line's name with a prefix
// saying its kind: "$" text, "?" flag, none a number.
struct DosLayout {
    QStringList Lines;

    int Size() const { return static_cast<int>(Lines.size()); }

    // "HUSF.TXT": a house, 13 lines.
    static const DosLayout &House();
    // "TIDF.TXT": a time-axis period, 12 lines (W and M are period codes).
    static const DosLayout &TimeAxis();
    // "EACF.TXT": energy and labour prices, 11 lines (Period is a code).
    static const DosLayout &EAPrice();
    // "KltF.TXT": the 39 crop lines (work and lighting rows follow them).
    static const DosLayout &Crop();
    // A work row, 25 lines ("KltF.TXT" and "ArbRadF.TXT").
    static const DosLayout &WorkRow();
    // A lighting row, 7 lines (an empty one has Vecka "0").
    static const DosLayout &LightRow();
    // "OmgF.TXT": the 92 batch lines. TmSStart .. TmSDel2 are period
    // codes; Slot0 .. Slot15 the house numbers of the 16 house slots,
    // Till0 .. Till15 their in-use flags.
    static const DosLayout &Batch();
    // A batch row, 4 lines; TmSTPkt is a period code (empty: RadNr "0").
    static const DosLayout &BatchRow();
    // "OmgRadF.TXT": a group of 6 lines naming a batch and one of its rows.
    static const DosLayout &BatchRowGroup();
    // "OdlF.TXT": the 42 template lines (Slot0 .. Slot15 as for batches).
    static const DosLayout &Template();
    // A template row, 125 lines: RadNr, RefRad, "-", Frm1, Tom1, Vec1 ..
    // Frm40, Tom40, Vec40, Tid, Svinn (empty: RadNr "0").
    static const DosLayout &TemplateRow();
};

class DosRecord {
public:
    explicit DosRecord(const DosLayout &layout,
                       std::initializer_list<std::pair<QString, QVariant>> values = {});

    // Sets the line of that name; a name not in the layout fails the test.
    DosRecord &Set(const QString &name, const QVariant &value);
    // Sets a line by its number (from 1), whatever its name.
    DosRecord &SetLine(int line, const QString &text);
    const QStringList &Lines() const { return lines_; }

private:
    const DosLayout *layout_;
    QStringList lines_;
};

// A crop record of "KltF.TXT": 39 crop lines, 10 work rows, 12 lighting
// rows; rows not given are empty slots.
struct DosCrop {
    DosRecord Crop;
    std::vector<DosRecord> Work{};
    std::vector<DosRecord> Lights{};
    QStringList Lines() const;
};

// A batch record of "OmgF.TXT": 92 batch lines and 10 batch rows.
struct DosBatch {
    DosRecord Batch;
    std::vector<DosRecord> Rows{};
    QStringList Lines() const;
};

// A template record of "OdlF.TXT": 42 template lines and 10 rows.
struct DosTemplate {
    DosRecord Template;
    std::vector<DosRecord> Rows{};
    QStringList Lines() const;
};

// An empty slot of any of the three: the whole record with an empty first
// line.
QStringList EmptyCrop();
QStringList EmptyBatch();
QStringList EmptyTemplate();

// One price line of a "*.PPN" product file.
struct DosPriceLine {
    int Year = 2011;
    int Period = 1;
    double P1 = 0, P2 = 0, Mgd1 = 0, Mgd2 = 0, MinRes = 0, MaxRes = 0;
};

// A "*.PPN" file: code, name, unit, market penalty and stock time (as the
// lines hold them), then the price lines.
struct DosProduct {
    QString Kod{};
    QString Namn{};
    QString Enhet{};
    QString MarketPenalty = QStringLiteral("0");
    QString StickLagerTid = QStringLiteral("0");
    std::vector<DosPriceLine> Prices{};
    QStringList Lines() const;
};

// The lines of one file.
class DosFile {
public:
    DosFile &Add(const QString &line);
    DosFile &Add(const QStringList &lines);
    DosFile &Add(const DosRecord &record) { return Add(record.Lines()); }
    // Keeps only the first count lines (a file that ends too early).
    DosFile &Truncate(int count);
    const QStringList &Lines() const { return lines_; }

    // Code page 850, every line ended by CR LF.
    QByteArray Bytes() const;
    // Writes the bytes; fails the test when the file cannot be written.
    void Save(const QString &path) const;

private:
    QStringList lines_;
};

// The text a value is written as (see the file comment).
QString DosValueText(const QVariant &value);

} // namespace brumeo::test
