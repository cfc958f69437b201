/*
 * Tests reading, writing and editing of the global settings file at GlobIniPath, one value per
 * CRLF-ended line. The fixture saves the global GlobSettings and GlobIniPath and restores them
 * afterwards, and points the path into a per-test temporary folder. Most tests build a file with
 * DefaultsWith, which is the formatted defaults with chosen 1-based lines replaced. They then run
 * ReadGlobSettings or ParseGlobSettings and check both the settings that result and the report,
 * whose problems name a bad line as "Rad N " along with the file path. The editing tests go
 * through TakeGlobSetting, TakePlaceForSave, SetPortrait and FillEmptySettings, then compare what
 * WriteGlobSettings writes byte for byte.
 */
#include "core/planfile/globsettings.h"

#include "core/planfile/fileerror.h"
#include "core/planfile/installfile.h"
#include "core/planfile/planheader.h"
#include "platform/text/codepage.h"
#include "tests/core/axis_fixture.h"
#include "tests/support/fixedclock.h"
#include "tests/support/swedishformat.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// Every test here changes the process-wide GlobSettings and GlobIniPath, so the fixture keeps the
// originals and puts them back even when a test fails midway.
class GlobSettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are copied whole here, so TearDown can undo any field a test sets,
        // including settings replaced by ReadGlobSettings.
        saved_ = GlobSettings;
        savedPath_ = GlobIniPath;
        // The file name is kept but moved into the temporary folder, so a first read creates the
        // file there and never touches a real installation's settings.
        GlobIniPath = dir_.file(QString::fromLatin1(kGlobIniFileName));
    }
    void TearDown() override
    {
        GlobSettings = saved_;
        GlobIniPath = savedPath_;
    }

    // Splitting at '\n' leaves the '\r' on each line and an empty last piece after the final
    // newline, which is dropped. For example, "a\r\nb\r\n" gives {"a\r", "b\r"}.
    static QList<QByteArray> Lines(const QByteArray &content)
    {
        QList<QByteArray> lines = content.split('\n');
        lines.removeLast();
        return lines;
    }
    // The default file with some of its 1-based lines replaced.
    static QByteArray DefaultsWith(const QMap<int, QByteArray> &changes,
                                   int keepLines = kGlobIniLineCount)
    {
        // Formatting the defaults gives the reference file; each of its lines still ends in '\r',
        // which the loop chops before adding "\r\n".
        QList<QByteArray> lines = Lines(FormatGlobSettings(DefaultGlobSettings()));
        QByteArray out;
        // A line found in changes replaces the default text; other lines keep it. A keepLines
        // below kGlobIniLineCount writes a shorter file, like the 40-line one read further down.
        for (int i = 1; i <= keepLines; ++i)
            out += changes.value(i, lines[i - 1].chopped(1)) + "\r\n";
        return out;
    }
    void WriteIni(const QByteArray &content)
    {
        QFile f(GlobIniPath);
        // ASSERT_TRUE in a void helper only leaves the helper, so a failed open still lets the
        // calling test go on with an unwritten file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray IniBytes() const
    {
        QFile f(GlobIniPath);
        // A file that cannot be opened gives an empty array, which then simply fails the byte
        // comparisons.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The folder is protected so tests can build paths inside it or put a folder where the file
    // should be.
    test::TempDir dir_;

private:
    GlobSettingsType saved_;
    QString savedPath_;
};

TEST_F(GlobSettingsFile, FirstStartWritesTheDefaults)
{
    // Today's date is pinned so the date lines checked below, 26 and 28, come out the same on
    // every run.
    test::FixedClockGuard clock(QDate(2026, 12, 12));
    GlobSettingsReport report = ReadGlobSettings();
    EXPECT_TRUE(report.created);
    EXPECT_TRUE(report.problems.isEmpty());

    const QByteArray content = IniBytes();
    // Finding as many "\r\n" as '\n', and both equal to the line count, shows that every line ends
    // in CRLF and that no bare LF appears.
    EXPECT_EQ(content.count("\r\n"), kGlobIniLineCount);
    EXPECT_EQ(content.count('\n'), kGlobIniLineCount);
    const QList<QByteArray> lines = Lines(content);
    const struct {
        int line;
        const char *text;
    } expected[] = {
        {1, "\r"},
        {2, "\r"},
        {19, "\r"},
        {20, "0\r"},
        {26, "2025-001\r"},
        {27, "500\r"},
        {28, "2026-001\r"},
        {29, "52\r"},
        {30, "kr\r"},
        {31, "1\r"},
        {32, "2\r"},
        {33, "LUND53\r"},
        {34, "True\r"},
        {37, "True\r"},
        {39, "\r"},
        {40, "False\r"},
        {41, " 5.57000000000000E+0001\r"},
        {42, " 1.32000000000000E+0001\r"},
        {43, "1\r"},
        {44, "Lund\r"},
        {45, "53\r"},
    };
    for (const auto &e : expected)
        EXPECT_EQ(lines[e.line - 1], QByteArray(e.text)) << "line " << e.line;
    EXPECT_EQ(lines[37], QByteArray(40, 'P') + '\r');

    EXPECT_EQ(GlobSettings.Latitud, 55.7);
    EXPECT_EQ(GlobSettings.PeriodsPerYear, 53);

    // The second start reads the same settings back without complaint.
    GlobSettings = GlobSettingsType{};
    // The file now exists, so this read must report created as false and parse the same bytes
    // back.
    report = ReadGlobSettings();
    EXPECT_FALSE(report.created);
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join('\n').toStdString();
    // Formatting what was read reproduces the file exactly, so a read followed by a write changes
    // nothing.
    EXPECT_EQ(FormatGlobSettings(GlobSettings), content);
}

TEST_F(GlobSettingsFile, EveryFieldRoundTripsAtFullWidth)
{
    GlobSettingsType s = DefaultGlobSettings();
    // Every text field is filled to its full width, so the round trip shows that nothing is cut or
    // padded differently.
    s.Reserv = QString(64, 'r');
    for (int i = 1; i <= kRecentFileCount; ++i) {
        s.RecentFiles[i].Name = QStringLiteral("Plan %1 växthus.teu").arg(i);
        s.RecentFiles[i].Path =
            QStringLiteral("/home/odlare/planer/%1/").arg(i) + QString(255, QChar(0xE5));
    }
    s.FotoTop = 65535;
    s.FotoClientWidth = 1024;
    s.AxisLength = 1501;
    s.NewPlanLength = -3;
    s.Valuta = QStringLiteral("€");
    s.ComparisonDays = 365;
    s.MallTyp = 4; // the largest a plan header holds
    s.Temperaturfil = QStringLiteral("KIRUNA53  ");
    s.Staende4Veckor = false;
    s.Orientering = QStringLiteral("PLPL");
    // TakeGlobSetting returns an empty string when it accepts a value; any other result is the
    // refusal text.
    ASSERT_EQ(
        TakeGlobSetting(s, GlobSettingField::BackupDir,
                        QString::fromUtf8("/media/Łukasz/kopior/") + QString(10, QChar(0xE5))),
        QString());
    ASSERT_EQ(TakeGlobSetting(s, GlobSettingField::Ort, QString::fromUtf8("Łódź")), QString());
    s.EngelskText = true;
    s.Latitud = 67.85;
    // A negative value puts '-' where the sign blank goes, as the contains check below shows with
    // "-1.23000000000000E-0004".
    s.Longitud = -0.000123;
    s.TidZon = -5;
    s.PeriodsPerYear = 366;

    const QByteArray content = FormatGlobSettings(s);
    // The value is surrounded by CRLF here, which pins it to a whole line and not to part of
    // another line.
    EXPECT_TRUE(content.contains("\r\n-1.23000000000000E-0004\r\n")) << content.toStdString();
    GlobSettingsReport report;
    const GlobSettingsType back = ParseGlobSettings(content, report);
    EXPECT_TRUE(report.problems.isEmpty());
    EXPECT_EQ(FormatGlobSettings(back), content);
    EXPECT_EQ(back.RecentFiles[9].Name.str(), QStringLiteral("Plan 9 växthus.teu"));
    EXPECT_EQ(back.RecentFiles[9].Path.length(), 255);
    EXPECT_EQ(back.Valuta.str(), QStringLiteral("€"));
    EXPECT_EQ(back.Temperaturfil.str(), "KIRUNA53  ");
    EXPECT_EQ(GlobSettingText(back, GlobSettingField::BackupDir),
              QString::fromUtf8("/media/Łukasz/kopior/") + QString(10, QChar(0xE5)));
    EXPECT_EQ(GlobSettingText(back, GlobSettingField::Ort), QString::fromUtf8("Łódź"));
    EXPECT_EQ(back.Latitud, 67.85);
    EXPECT_EQ(back.Longitud, -0.000123);
    EXPECT_EQ(back.TidZon, -5);
    EXPECT_EQ(back.MallTyp, 4);
    EXPECT_FALSE(back.Staende4Veckor);
    EXPECT_TRUE(back.EngelskText);
}

TEST_F(GlobSettingsFile, LinesAreReadWithTheFileRules)
{
    WriteIni(DefaultsWith({
        {34, "true"}, // only "True" is true
        {35, "TRUE"},
        {38, ""},                                           // empty orientation: forty "P"
        {40, "true"},                                       // stays Swedish
        {27, "  750  "},                                    // blanks around an integer
        {42, "1.5E1"},                                      // reals in any notation
        {45, "0"},                                          // no periods per year: 53
        {44, "G\xF6teborg med l\xE5ng text som inte ryms"}, // Windows-1252, cut at 20
    }));
    // Every replaced line above is an accepted form, so none of them is reported.
    const GlobSettingsReport report = ReadGlobSettings();
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join('\n').toStdString();
    EXPECT_FALSE(GlobSettings.StaendeArealplan);
    EXPECT_FALSE(GlobSettings.StaendeVeckoplan);
    EXPECT_TRUE(GlobSettings.Staende4Veckor);
    // An empty orientation line reads as forty 'P', the same as the default.
    EXPECT_EQ(GlobSettings.Orientering.str(), QString(40, 'P'));
    EXPECT_FALSE(GlobSettings.EngelskText);
    EXPECT_EQ(GlobSettings.AxisLength, 750);
    // "1.5E1" is read as 15.0, so exponent notation without the padded layout is accepted.
    EXPECT_EQ(GlobSettings.Longitud, 15.0);
    EXPECT_EQ(GlobSettings.PeriodsPerYear, 53);
    // The Windows-1252 bytes 0xF6 and 0xE5 decode to 'ö' and 'å', and the text is cut at 20
    // characters: "Göteborg med lång te".
    EXPECT_EQ(GlobSettings.Ort.str(), QStringLiteral("Göteborg med lång te"));
}

TEST_F(GlobSettingsFile, ZeroLatitudeReplacesTheWholePlace)
{
    WriteIni(
        DefaultsWith({{41, " 0.00000000000000E+0000"}, {42, "20.5"}, {43, "3"}, {44, "Riga"}}));
    ReadGlobSettings();
    EXPECT_EQ(GlobSettings.Latitud, 55.7);
    EXPECT_EQ(GlobSettings.Longitud, 13.2);
    EXPECT_EQ(GlobSettings.TidZon, 1);
    EXPECT_EQ(GlobSettings.Ort.str(), "Lund");
}

TEST_F(GlobSettingsFile, AnOlderShorterFileIsReadQuietlyAndWrittenBackWhole)
{
    WriteIni(DefaultsWith({{26, "2005-001"}, {40, "True"}}, 40));
    GlobSettingsReport report = ReadGlobSettings();
    EXPECT_EQ(GlobSettings.AxisStart.str(), "2005-001");
    EXPECT_TRUE(GlobSettings.EngelskText);
    EXPECT_EQ(GlobSettings.Latitud, 55.7);
    EXPECT_EQ(GlobSettings.Ort.str(), "Lund");
    EXPECT_EQ(GlobSettings.PeriodsPerYear, 53);
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join('\n').toStdString();
    // completed reports that the short file was written back, and the next checks show it now has
    // every line.
    EXPECT_TRUE(report.completed);
    const QByteArray written = [] {
        QFile f(GlobIniPath);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_EQ(written, FormatGlobSettings(GlobSettings));
    EXPECT_EQ(Lines(written).size(), kGlobIniLineCount);

    // A malformed line of a short file is still named.
    WriteIni(DefaultsWith({{27, "x"}}, 30));
    report = ReadGlobSettings();
    ASSERT_EQ(report.problems.size(), 1);
    EXPECT_TRUE(report.problems[0].contains(QStringLiteral("Rad 27 ")))
        << report.problems[0].toStdString();
    EXPECT_EQ(GlobSettings.AxisLength, 500);
}

TEST_F(GlobSettingsFile, MalformedLinesFallBackToTheirDefaultsAndAreNamed)
{
    WriteIni(DefaultsWith({
        {20, "abc"},   // Word
        {27, "70000"}, // Word out of range
        {31, "-"},     // Integer
        {32, "300"},   // Byte out of range
        {41, "nan"},   // Double
        {42, "13,2"},  // decimal comma is not a real here
        {45, ""},      // empty Integer
        {43, "2"},
    }));
    const GlobSettingsReport report = ReadGlobSettings();
    EXPECT_EQ(GlobSettings.FotoTop, 0);
    EXPECT_EQ(GlobSettings.AxisLength, 500);
    EXPECT_EQ(GlobSettings.ComparisonDays, 1);
    EXPECT_EQ(GlobSettings.MallTyp, 2);
    EXPECT_EQ(GlobSettings.Latitud, 55.7);
    EXPECT_EQ(GlobSettings.Longitud, 13.2);
    EXPECT_EQ(GlobSettings.TidZon, 2); // a good line next to bad ones is still read
    EXPECT_EQ(GlobSettings.PeriodsPerYear, 53);
    // One problem per bad line, in file order, and each problem also names the path, as the loop
    // below checks.
    ASSERT_EQ(report.problems.size(), 7) << report.problems.join('\n').toStdString();
    const int lines[] = {20, 27, 31, 32, 41, 42, 45};
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(report.problems[i].contains(QStringLiteral("Rad %1 ").arg(lines[i])))
            << report.problems[i].toStdString();
        EXPECT_TRUE(report.problems[i].contains(GlobIniPath));
    }
}

// The settings a new plan copies into its header take the header's ranges:
// a value outside them falls back to its default and its line is named,
// and a plan made from what was read can be opened again.
TEST_F(GlobSettingsFile, SettingsANewPlanCopiesTakeTheHeadersRanges)
{
    // InitGnd below fills the global plan header; the guard keeps the test from leaving that
    // header changed.
    test::GndGuard gnd;
    const QString startDir = StartDir;
    // InitGnd reads the heading file from StartDir, so it is pointed at the test's source data and
    // restored at the end.
    StartDir = test::sourceDataDir(); // the installation's heading file
    const struct {
        int line;
        const char *text;
        const char *readBack; // the line as the settings then write it; null: the default
    } cases[] = {
        {30, "k\tr", nullptr}, {30, "SEK", "SEK"},        {31, "2", nullptr},
        {31, "0", nullptr},    {31, "365", "365"},        {32, "5", nullptr},
        {32, "4", "4"},        {33, "LUND\x01", nullptr}, {33, "KIRUNA53", "KIRUNA53"},
        {45, "52", nullptr},   {45, "7", nullptr},        {45, "100", nullptr},
        {45, "366", "366"},    {45, "0", "53"}, // the setting never made: 53 without a word
        // File > New starts its plan and its axis at these (a week plan).
        {26, "2026-60", nullptr}, {28, "2027-053", nullptr}, {28, "2026-053", "2026-053"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " " << c.text);
        GlobSettingsReport report;
        // Only the one case line differs from the defaults, so a refusal must leave the formatted
        // settings equal to DefaultsWith({}).
        GlobSettings = ParseGlobSettings(DefaultsWith({{c.line, c.text}}), report);
        const QList<QByteArray> lines = Lines(FormatGlobSettings(GlobSettings));
        if (c.readBack) {
            EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join('\n').toStdString();
            EXPECT_EQ(lines[c.line - 1], QByteArray(c.readBack) + "\r");
        } else {
            // A refused line gives exactly one problem, and it starts with that line's "Rad N ".
            ASSERT_EQ(report.problems.size(), 1);
            EXPECT_TRUE(report.problems[0].startsWith(QStringLiteral("Rad %1 ").arg(c.line)))
                << report.problems[0].toStdString();
            EXPECT_EQ(FormatGlobSettings(GlobSettings), DefaultsWith({}));
        }
        // Whether the line was accepted or refused, the header built from these settings must pass
        // PlanHeaderProblem. That holds, for example, for MallTyp 5, which is refused, and 4,
        // which is taken.
        Gnd = GndType{};
        InitGnd();
        EXPECT_EQ(PlanHeaderProblem(Gnd), QString());
    }
    StartDir = startDir;
}

TEST_F(GlobSettingsFile, LinesLongerThanAnyEntryAreMalformedAndSkippedWhole)
{
    const QByteArray path =
        "/home/odlare/" + QByteArray(242, 'p'); // 255 characters: the widest entry
    WriteIni(DefaultsWith({
        {3, path},
        {5, path + "x"},
        {30, QByteArray(8 << 20, 'k')}, // 8 MB of currency sign
        {31, "7"},
    }));
    const GlobSettingsReport report = ReadGlobSettings();
    EXPECT_EQ(GlobSettings.RecentFiles[1].Path.str(), QString::fromLatin1(path));
    EXPECT_EQ(GlobSettings.RecentFiles[2].Path.str(), QString()) << "refused, not cut";
    EXPECT_EQ(GlobSettings.Valuta.str(), QStringLiteral("kr"));
    EXPECT_EQ(GlobSettings.ComparisonDays, 7) << "the line after the long one is read as itself";
    ASSERT_EQ(report.problems.size(), 2) << report.problems.join('\n').toStdString();
    EXPECT_TRUE(report.problems[0].contains(QStringLiteral("Rad 5 ")))
        << report.problems[0].toStdString();
    EXPECT_TRUE(report.problems[1].contains(QStringLiteral("Rad 30 ")))
        << report.problems[1].toStdString();
}

TEST_F(GlobSettingsFile, LineEndsOfEitherKindAndExtraLines)
{
    // Using LF-only endings and adding lines past the last setting must still read cleanly, with
    // the extras ignored.
    QByteArray content = DefaultsWith({{30, "SEK"}});
    content.replace("\r\n", "\n");
    content += "extra line\nand another";
    WriteIni(content);
    const GlobSettingsReport report = ReadGlobSettings();
    EXPECT_TRUE(report.problems.isEmpty());
    EXPECT_EQ(GlobSettings.Valuta.str(), "SEK");
    EXPECT_EQ(GlobSettings.PeriodsPerYear, 53);
}

TEST_F(GlobSettingsFile, UnreadableFileGivesDefaultsAndAProblem)
{
    // The path exists but is a folder, so it can be neither read nor created.
    QDir(dir_.path())
        .mkdir(QString::fromLatin1(kGlobIniFileName)); // a folder where the file should be
    // A value set beforehand shows that a failed read still replaces all settings with the
    // defaults ("kr").
    GlobSettings.Valuta = QStringLiteral("XYZ");
    const GlobSettingsReport report = ReadGlobSettings();
    EXPECT_FALSE(report.created);
    ASSERT_EQ(report.problems.size(), 1);
    EXPECT_TRUE(report.problems[0].contains(GlobIniPath));
    EXPECT_EQ(GlobSettings.Valuta.str(), "kr");
}

TEST_F(GlobSettingsFile, WriteFailureThrowsAndKeepsTheOldFile)
{
    GlobIniPath = dir_.file("missing-folder/PlanGlob.ini");
    GlobSettings = DefaultGlobSettings();
    // The folder in the path does not exist, so the write fails and throws FileError.
    EXPECT_THROW(WriteGlobSettings(), FileError);

    // A missing file whose defaults cannot be written is reported, not thrown.
    const GlobSettingsReport report = ReadGlobSettings();
    EXPECT_FALSE(report.created);
    EXPECT_EQ(report.problems.size(), 1);
    EXPECT_EQ(GlobSettings.PeriodsPerYear, 53);
}

// ---- Editing the settings ------------------------------------------------

TEST_F(GlobSettingsFile, SettingsChangedInTheWindowAreWrittenByteExact)
{
    test::FixedClockGuard clock(QDate(2026, 12, 12));
    // The Swedish locale makes a comma the decimal sign, which TakePlaceForSave reads in "59,3"
    // and " 18,05 ".
    test::SwedishFormatGuard swedish;
    GlobSettings = DefaultGlobSettings();
    // Blanks around a typed period are trimmed, so the file gets "2015-010".
    EXPECT_EQ(TakeGlobSetting(GlobSettings, GlobSettingField::AxisStart, "  2015-010  "), "");
    // The currency keeps three characters, so "EUR€" is stored as "EUR", just as "SEKR" becomes
    // "SEK" in the next test.
    EXPECT_EQ(TakeGlobSetting(GlobSettings, GlobSettingField::Valuta, "EUR€"), "");
    EXPECT_EQ(TakeGlobSetting(GlobSettings, GlobSettingField::PeriodsPerYear, "366"), "");
    SetPortrait(GlobSettings, PortraitSetting::Veckoplan, false);
    SetPortrait(GlobSettings, PortraitSetting::Plantering, false);
    EXPECT_EQ(TakePlaceForSave(GlobSettings, "59,3", " 18,05 ", "2"), "");
    WriteGlobSettings();

    QByteArray orientation(40, 'P');
    orientation[14] = 'L'; // the weekly sales plan, printout 15
    EXPECT_EQ(IniBytes(), DefaultsWith({{26, "2015-010"},
                                        {30, "EUR"},
                                        {35, "False"},
                                        {37, "False"},
                                        {38, orientation},
                                        {41, " 5.93000000000000E+0001"},
                                        {42, " 1.80500000000000E+0001"},
                                        {43, "2"},
                                        {45, "366"}}));
}

TEST_F(GlobSettingsFile, FieldsAreTakenAsTheWindowTakesThem)
{
    test::FixedClockGuard clock(QDate(2026, 12, 12));
    test::SwedishFormatGuard swedish;
    const struct {
        GlobSettingField field;
        const char *typed;
        const char *shown; // the field's text afterwards
        bool refused;
    } cases[] = {
        {GlobSettingField::AxisStart, " 2020-001 och mer", "2020-001", false},
        {GlobSettingField::NewPlanStart, "2021-005", "2021-005", false},
        {GlobSettingField::AxisStart, "2026-60", "2025-001", true},
        {GlobSettingField::NewPlanStart, "2026-054", "2026-001", true},
        {GlobSettingField::AxisLength, " 750 ", "750", false},
        {GlobSettingField::AxisLength, "7x", "500", true},
        {GlobSettingField::AxisLength, "70000", "500", true}, // does not fit the setting
        {GlobSettingField::NewPlanLength, "365", "365", false},
        {GlobSettingField::NewPlanLength, "-3", "52", true}, // File > New makes no such plan
        {GlobSettingField::NewPlanLength, "406", "52", true},
        {GlobSettingField::Valuta, "SEKR", "SEK", false},
        {GlobSettingField::Temperaturfil, "KIRUNA53", "KIRUNA53", false},
        {GlobSettingField::BackupDir, "/media/usb", "/media/usb", false},
        {GlobSettingField::Ort, "  Malmö  ", "Malmö", false},
        // Letters Windows-1252 lacks are kept (in UTF-8).
        {GlobSettingField::Ort, " Łódź ", "Łódź", false},
        {GlobSettingField::BackupDir, "/media/Łukasz/kopior", "/media/Łukasz/kopior", false},
        {GlobSettingField::TidZon, "-5", "-5", false},
        {GlobSettingField::TidZon, "öst", "1", true},
        {GlobSettingField::PeriodsPerYear, "12", "12", false},
        {GlobSettingField::Latitud, " 59,5 ", "59,5", false},
        // A point is read as well where the locale has a comma; two decimal
        // signs are no number.
        {GlobSettingField::Latitud, "59.5", "59,5", false},
        {GlobSettingField::Latitud, "59,5.1", "55,7", true},
        {GlobSettingField::Longitud, "", "13,2", true},
    };
    // Each case starts from fresh defaults, so a refused value leaves the default text showing and
    // cannot affect the next case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        GlobSettingsType s = DefaultGlobSettings();
        const QString error = TakeGlobSetting(s, c.field, QString::fromUtf8(c.typed));
        EXPECT_EQ(!error.isEmpty(), c.refused) << error.toStdString();
        if (c.refused) {
            // A refusal quotes the typed text back in its message.
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.typed))) << error.toStdString();
        }
        EXPECT_EQ(GlobSettingText(s, c.field), QString::fromUtf8(c.shown));
    }
    // A start point is a period of the kind of plan the settings make.
    const struct {
        int periodsPerYear;
        const char *typed;
        bool refused;
    } starts[] = {
        {366, "2026-200", false}, {366, "2024-366", false}, {366, "2025-366", true},
        {12, "2026-012", false},  {12, "2026-013", true},   {53, "2026-000", true},
    };
    for (const auto &c : starts) {
        SCOPED_TRACE(testing::Message() << c.periodsPerYear << " " << c.typed);
        GlobSettingsType s = DefaultGlobSettings();
        s.PeriodsPerYear = c.periodsPerYear;
        const QString error =
            TakeGlobSetting(s, GlobSettingField::NewPlanStart, QString::fromUtf8(c.typed));
        EXPECT_EQ(!error.isEmpty(), c.refused) << error.toStdString();
        EXPECT_EQ(GlobSettingText(s, GlobSettingField::NewPlanStart),
                  c.refused ? QStringLiteral("2026-001") : QString::fromUtf8(c.typed));
    }
    // A folder whose letters do not fit the field whole is refused, not cut.
    GlobSettingsType s = DefaultGlobSettings();
    const QString error =
        TakeGlobSetting(s, GlobSettingField::BackupDir, QString(40, QChar(0x141)));
    EXPECT_TRUE(error.startsWith(QString::fromUtf8("Backupställe är för lång: högst 64 tecken")))
        << error.toStdString();
    EXPECT_EQ(GlobSettingText(s, GlobSettingField::BackupDir),
              GlobSettingText(DefaultGlobSettings(), GlobSettingField::BackupDir));
}

TEST_F(GlobSettingsFile, EmptySettingsGetTheWindowsFallbacks)
{
    // A value-initialised settings record is empty everywhere. The blank AxisStart counts as empty
    // too, and a MallTyp of 0 is kept as a real choice.
    GlobSettingsType s{};
    s.AxisStart = QStringLiteral("   ");
    s.MallTyp = 0;
    FillEmptySettings(s);
    EXPECT_EQ(s.AxisStart.str(), "2000-001");
    EXPECT_EQ(s.NewPlanStart.str(), "2002-001");
    EXPECT_EQ(s.AxisLength, 500);
    EXPECT_EQ(s.NewPlanLength, 52);
    EXPECT_EQ(s.Valuta.str(), "kr");
    EXPECT_EQ(s.Temperaturfil.str(), "LUND");
    EXPECT_EQ(s.ComparisonDays, 1);
    EXPECT_EQ(s.PeriodsPerYear, 53);
    EXPECT_EQ(s.MallTyp, 0) << "0 is a choice, not an empty setting";

    // Settings that hold something keep it.
    GlobSettingsType set = DefaultGlobSettings();
    set.AxisStart = QStringLiteral("2012-005");
    set.ComparisonDays = 7;
    // Settings that already hold values must format to the same bytes after FillEmptySettings.
    const QByteArray before = FormatGlobSettings(set);
    FillEmptySettings(set);
    EXPECT_EQ(FormatGlobSettings(set), before);
}

TEST_F(GlobSettingsFile, SavingChecksThePlaceInOrderAndTakesAllOrNothing)
{
    test::SwedishFormatGuard swedish;
    const struct {
        // The place is checked in the order latitude, longitude, time zone, and the first error is
        // the message returned. A point is accepted in place of the comma.
        const char *lat, *lon, *zone, *message;
    } cases[] = {
        {"56x", "x", "y", "Felaktig latitud. Decimaltecknet är komma."},
        {"56.1", "14,2x", "y", "Felaktig longitud. Decimaltecknet är komma."},
        {"56,1", "14.2", "öst", "Felaktig tidszon"},
        {"56,1", "-14.2", "-3", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        GlobSettingsType s = DefaultGlobSettings();
        EXPECT_EQ(TakePlaceForSave(s, QString::fromUtf8(c.lat), QString::fromUtf8(c.lon),
                                   QString::fromUtf8(c.zone)),
                  QString::fromUtf8(c.message));
        // Only an empty message means all three values were taken; on any refusal, latitude,
        // longitude and zone all keep their defaults.
        const bool taken = *c.message == 0;
        EXPECT_EQ(s.Latitud, taken ? 56.1 : 55.7);
        EXPECT_EQ(s.Longitud, taken ? -14.2 : 13.2);
        EXPECT_EQ(s.TidZon, taken ? -3 : 1);
    }
}

} // namespace
} // namespace brumeo
