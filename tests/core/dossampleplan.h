#pragma once

// A small DOS plan for the tests: the three settings files, every number
// line holding its own line number (so that a value read from the wrong
// line shows), texts "T" and their line number, a few flags "true", single
// lines given other texts where a test needs them; and the row files of a
// few houses, crops, batches and a template.

#include "core/dosimport/dosrow.h"
#include "tests/support/dosplanfiles.h"
#include "tests/support/tempdir.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>

namespace brumeo::test {

// The lines of a settings file in which every number line holds its own
// line number, so that a value read from the wrong line shows; texts are
// "T" and the line number, flags "true" on the lines named.
inline QStringList NumberedLines(int count, const std::set<int> &texts, const std::set<int> &flags,
                                 const std::set<int> &trueFlags,
                                 const std::map<int, QString> &fixed = {})
{
    QStringList lines;
    for (int n = 1; n <= count; ++n) {
        if (fixed.count(n))
            lines << fixed.at(n);
        else if (texts.count(n))
            lines << QStringLiteral("T%1").arg(n);
        else if (flags.count(n))
            lines << QString::fromLatin1(trueFlags.count(n) ? "true" : "false");
        else
            lines << QString::number(n);
    }
    return lines;
}

inline std::set<int> Range(int first, int last)
{
    std::set<int> s;
    for (int n = first; n <= last; ++n)
        s.insert(n);
    return s;
}

inline std::set<int> Join(std::initializer_list<std::set<int>> sets)
{
    std::set<int> out;
    for (const auto &s : sets)
        out.insert(s.begin(), s.end());
    return out;
}

inline QStringList GndLines(const std::map<int, QString> &fixed = {})
{
    const std::set<int> texts = Join({Range(1, 7), {110, 111, 128, 129, 190}});
    const std::set<int> flags = Join({Range(8, 28), Range(138, 153), Range(197, 238)});
    return NumberedLines(256, texts, flags,
                         {8 + 1, 8 + 3, 8 + 15, 25, 28, 138 + 2, 197, 217, 218 + 20}, fixed);
}

inline QStringList GndNyLines()
{
    return NumberedLines(25, Range(1, 7), Join({Range(14, 21), Range(23, 25)}), {14, 21, 23, 25});
}

inline QStringList GndRLines()
{
    QStringList lines;
    for (int i = 1; i <= 64; ++i)
        lines << QStringLiteral("Rubrik %1").arg(i);
    lines[0] = QStringLiteral("Försäljning \"växter\" 'A' ");
    for (int i = 1; i <= 38; ++i)
        lines << QStringLiteral("Del1 %1").arg(i);
    for (int i = 1; i <= 38; ++i)
        lines << (i == 2 ? QString() : QStringLiteral("D2-%1").arg(i));
    for (int i = 1; i <= 63; ++i)
        lines << QString::number(100 + i);
    for (int i = 1; i <= 63; ++i)
        lines << QString::number(200 + i);
    return lines;
}

// Settings of a week plan of 2011 that the program can open: the axis,
// plan and budget periods, the counters empty, one move, 53 periods a year;
// lines in Fixed override them.
inline QStringList LoadableGndLines(std::map<int, QString> Fixed = {})
{
    const QString first = QString::number(DosPeriod(2011, 1));
    const std::map<int, QString> plain = {{29, first},
                                          {30, QString::number(DosPeriod(2013, 53))},
                                          {31, first},
                                          {32, first},
                                          {33, first},
                                          {36, "52"},
                                          {37, "104"},
                                          {38, "60"},
                                          {39, "4"},
                                          {156, first},
                                          {157, QString::number(DosPeriod(2011, 52))},
                                          {158, first},
                                          {168, "0"},
                                          {191, "7"},
                                          {239, "2"},
                                          {255, "0"},
                                          {256, "53"}};
    Fixed.insert(plain.begin(), plain.end()); // keeps the lines given
    for (int line = 40; line <= 109; ++line)
        Fixed.insert({line, QStringLiteral("0")});
    for (int line = 240; line <= 254; ++line)
        Fixed.insert({line, QStringLiteral("0")});
    return GndLines(Fixed);
}

// The further settings of that plan: its climate file is the installation's.
inline QStringList LoadableGndNyLines()
{
    QStringList lines = GndNyLines();
    lines[5] = QStringLiteral("LUND53");
    return lines;
}

// Writes the lines as a DOS file (code page 850, CR LF).
inline void Save(const QString &path, const QStringList &lines)
{
    DosFile file;
    file.Add(lines);
    file.Save(path);
}

inline QString Period(int number)
{
    return DosPeriodText(DosPeriod(2011, number));
}

// The files of a small DOS plan: three houses, a time axis of three years,
// two products with prices, two crops with work and lighting rows, a batch
// of each (the first with rows, one of them from the separate row file), a
// template with rows, a separate work row and energy prices. Every record
// file has an empty slot among its records.
struct DosPlan {
    DosFile Husf, Tidf, Kltf, Omgf, OmgRadf, Odlf, ArbRadf, Eacf;
    QStringList GndNy = LoadableGndNyLines();
    DosProduct Ros{QStringLiteral("ROS"), QStringLiteral("Rosor 'Röda'"), QStringLiteral("st")};
    DosProduct Tul{QStringLiteral("TUL"), QStringLiteral("Tulpaner"), QStringLiteral("st")};
    DosRecord RosBatch{DosLayout::Batch()};
    // The rows of the first batch, at weeks 10 and 20 of 2011.
    std::vector<DosRecord> RosRows{
        DosRecord(DosLayout::BatchRow(), {{"RadNr", 1}, {"TmSTPkt", DosPeriod(2011, 10)}}),
        DosRecord(DosLayout::BatchRow(), {{"RadNr", 2}, {"TmSTPkt", DosPeriod(2011, 20)}})};

    DosPlan()
    {
        Husf.Add(DosRecord(DosLayout::House(), {{"ID", "A"}, {"Namn", "Norrhus"}, {"YtaN", 500}}))
            .Add(DosRecord(DosLayout::House()))
            .Add(DosRecord(DosLayout::House(), {{"ID", "B"}, {"Namn", "Sydhus"}, {"YtaN", 300}}))
            .Add(DosRecord(DosLayout::House(), {{"ID", "C"}, {"Namn", "Glashus"}, {"YtaN", 200}}));
        // The weeks of 2011 to 2013, each in its month.
        for (int year : {2011, 2012, 2013})
            for (int w = 1; w <= 53; ++w)
                Tidf.Add(DosRecord(DosLayout::TimeAxis(),
                                   {{"W", DosPeriod(year, w)},
                                    {"M", DosPeriod(year, std::min(12, (w - 1) * 12 / 52 + 1))},
                                    {"PerLgd", 7}}));
        Ros.Prices = {{2011, 10, 5.5, 6}, {2011, 20, 7, 8}};
        Tul.Prices = {{2011, 12, 3}};

        DosCrop ros{DosRecord(DosLayout::Crop(), {{"IDK", "ROS"}, {"Namn", "Rosor"}})};
        ros.Work = {
            DosRecord(DosLayout::WorkRow(), {{"IDK", "ROS"}, {"RadNr", 1}, {"Mom", "Start"}}),
            DosRecord(DosLayout::WorkRow(), {{"IDK", "ROS"}, {"RadNr", 2}, {"Mom", "Putsning"}})};
        ros.Lights = {DosRecord(DosLayout::LightRow(), {{"Vecka", 5}, {"tim1", 8}}),
                      DosRecord(DosLayout::LightRow(), {{"Vecka", 10}, {"tim1", 6}})};
        DosCrop tul{DosRecord(DosLayout::Crop(), {{"IDK", "TUL"}, {"Namn", "Tulpaner"}})};
        tul.Work = {DosRecord(DosLayout::WorkRow(),
                              {{"IDK", "TUL"}, {"RadNr", 1}, {"Mom", "Försäljning"}})};
        Kltf.Add(ros.Lines()).Add(EmptyCrop()).Add(tul.Lines());

        // Two phases (one move point): slots 0-3 hold houses 1 and 3, slot 4
        // house 2.
        RosBatch = DosRecord(DosLayout::Batch(), {{"IDK", "ROS"},
                                                  {"ID", "10-20"},
                                                  {"OmgNr", 1},
                                                  {"IDP", "ROS"},
                                                  {"TmSStart", DosPeriod(2011, 10)},
                                                  {"TmSSlut", DosPeriod(2011, 20)},
                                                  {"TmSDel1", DosPeriod(2011, 15)},
                                                  {"Slot0", 1},
                                                  {"Slot1", 3},
                                                  {"Slot4", 2},
                                                  {"Till0", true},
                                                  {"Till1", true},
                                                  {"Till4", true},
                                                  {"Antal", 1000}});
        SetBatches(RosBatch);
        OmgRadf.Add(DosRecord(DosLayout::BatchRowGroup(), {{"IDK", "ROS"},
                                                           {"ID", "10-20"},
                                                           {"OmgNr", 1},
                                                           {"RadNr", 3},
                                                           {"RefRad", 1},
                                                           {"TmSTPkt", DosPeriod(2011, 18)}}));

        DosTemplate odl{DosRecord(DosLayout::Template(), {{"IDK", "ROS"},
                                                          {"ID", "mall"},
                                                          {"OmgNr", 1},
                                                          {"IDP", "ROS"},
                                                          {"Start", 1},
                                                          {"Slut", 2},
                                                          {"Slot0", 1},
                                                          {"Slot1", 2},
                                                          {"Antal", 500}})};
        odl.Rows = {DosRecord(DosLayout::TemplateRow(), {{"RadNr", 1}, {"Frm1", 1}, {"Tom1", 53}}),
                    DosRecord(DosLayout::TemplateRow(), {{"RadNr", 2}, {"Frm1", 1}, {"Tom1", 53}})};
        Odlf.Add(EmptyTemplate()).Add(odl.Lines());

        ArbRadf.Add(
            DosRecord(DosLayout::WorkRow(), {{"IDK", "TUL"}, {"RadNr", 2}, {"Mom", "Putsning"}}));
        Eacf.Add(DosRecord(DosLayout::EAPrice(), {{"Period", DosPeriod(2011, 1)}, {"Bransle", 2}}))
            .Add(DosRecord(DosLayout::EAPrice()))
            .Add(DosRecord(DosLayout::EAPrice(), {{"Period", DosPeriod(2011, 2)}, {"Bransle", 3}}));
    }

    // The batch file with this first batch and RosRows, an empty slot and
    // the tulip batch.
    void SetBatches(const DosRecord &first)
    {
        DosBatch ros{first};
        ros.Rows = RosRows;
        DosBatch tul{DosRecord(DosLayout::Batch(), {{"IDK", "TUL"},
                                                    {"ID", "12-16"},
                                                    {"OmgNr", 1},
                                                    {"IDP", "TUL"},
                                                    {"TmSStart", DosPeriod(2011, 12)},
                                                    {"TmSSlut", DosPeriod(2011, 16)},
                                                    {"Slot0", 2}})};
        Omgf = DosFile();
        Omgf.Add(ros.Lines()).Add(EmptyBatch()).Add(tul.Lines());
    }

    // The settings are those of a plan the program can open.
    void Save(const TempDir &dir) const
    {
        // The names in the cases a copied folder may have them.
        test::Save(dir.file(QStringLiteral("gnd.txt")), LoadableGndLines());
        test::Save(dir.file(QStringLiteral("GNDNY.TXT")), GndNy);
        test::Save(dir.file(QStringLiteral("GNDR.TXT")), GndRLines());
        Husf.Save(dir.file(QStringLiteral("HUSF.TXT")));
        Tidf.Save(dir.file(QStringLiteral("TIDF.TXT")));
        DosFile().Add(Ros.Lines()).Save(dir.file(QStringLiteral("ROS.PPN")));
        DosFile().Add(Tul.Lines()).Save(dir.file(QStringLiteral("tul.ppn")));
        Kltf.Save(dir.file(QStringLiteral("KltF.TXT")));
        Omgf.Save(dir.file(QStringLiteral("OmgF.TXT")));
        OmgRadf.Save(dir.file(QStringLiteral("OmgRadF.TXT")));
        Odlf.Save(dir.file(QStringLiteral("OdlF.TXT")));
        ArbRadf.Save(dir.file(QStringLiteral("ArbRadF.TXT")));
        Eacf.Save(dir.file(QStringLiteral("EACF.TXT")));
    }
};

} // namespace brumeo::test
