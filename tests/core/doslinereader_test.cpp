/*
 * Tests the DOS line reader and its number parsers. ParseDosWhole and ParseDosReal take a number
 * that stands alone at the start of a line and refuse anything else. The reader turns code page
 * 850 bytes into lines with any line end and stops at the end mark. It reads texts, flags,
 * Booleans, bounded numbers and slotted records while counting lines. Every failure is a
 * DosFileError carrying the file name, the line number (0 for the file as a whole) and a problem
 * text. A line holding a control character is refused whatever is read from it.
 */
#include "core/dosimport/doslinereader.h"

#include "tests/support/dosplanfiles.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <functional>

#include <QFile>

#include <optional>

namespace brumeo {
namespace {

using Mark = DosLineReader::SlotMark;

// One line and what each parser should make of it; nullopt means the parser refuses the line.
struct NumberCase {
    const char *line;
    std::optional<qint64> whole;
    std::optional<double> real;
};

TEST(DosNumbers, AreReadFromTheStartOfTheLine)
{
    // A number may be followed by a blank and more text, but not by letters, and a comma is no
    // decimal point. 9223372036854775807 is the largest whole; one more is read only as a real.
    // 1e999, which overflows a double, is refused, and so are nan and words.
    const NumberCase cases[] = {
        {"12", 12, 12.0},
        {"  -3  ", -3, -3.0},
        {"\t+7", 7, 7.0},
        {"12 rest of line", 12, 12.0},
        {"1.5", std::nullopt, 1.5},
        {" 1.2345000000E+01", std::nullopt, 12.345},
        {"-2.5e-1", std::nullopt, -0.25},
        {".5", std::nullopt, 0.5},
        {"3.", std::nullopt, 3.0},
        {"9223372036854775807", 9223372036854775807LL, 9223372036854775807.0},
        {"9223372036854775808", std::nullopt, 9223372036854775808.0},
        {"", std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"1,5", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {"1e", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt},
    };
    for (const NumberCase &c : cases) {
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(ParseDosWhole(line), c.whole) << c.line;
        EXPECT_EQ(ParseDosReal(line), c.real) << c.line;
    }
}

TEST(DosLineReader, ReadsCodePage850LinesWithAnyLineEndUpToTheEndMark)
{
    // "Växthus" and "Örtå" in code page 850; the mark 0x1A ends the file.
    DosLineReader r(QStringLiteral("X.TXT"), QByteArray("V\x84xthus\r\n\x99rt\x86\nthird\rtrue\r\n"
                                                        "\x1a"
                                                        "ignored\r\n"));
    EXPECT_EQ(r.Line(), QStringLiteral("Växthus"));
    // Text(3) keeps at most three characters of the line and drops the rest.
    EXPECT_EQ(r.Text(3), QStringLiteral("Ört"));
    EXPECT_EQ(r.Line(), QStringLiteral("third"));
    EXPECT_EQ(r.LineNo(), 3);
    EXPECT_TRUE(r.Flag());
    // After the fourth line the reader is at its end, although bytes follow the end mark.
    EXPECT_TRUE(r.AtEnd());
    EXPECT_THROW(r.Line(), DosFileError) << "nothing after the end mark is read";
}

TEST(DosLineReader, FlagsAndBooleans)
{
    DosLineReader r(QStringLiteral("X.TXT"),
                    QByteArray("true\nTRUE\nfalse\nTRUE\nFalse\n-1\n0\nja\n"));
    EXPECT_TRUE(r.Flag());
    EXPECT_FALSE(r.Flag()); // only "true" sets a flag
    EXPECT_FALSE(r.Flag());
    // Boolean takes TRUE and -1 as true and False and 0 as false. Anything else, such as "ja",
    // throws.
    EXPECT_TRUE(r.Boolean());
    EXPECT_FALSE(r.Boolean());
    EXPECT_TRUE(r.Boolean());
    EXPECT_FALSE(r.Boolean());
    EXPECT_THROW(r.Boolean(), DosFileError);
}

TEST(DosLineReader, ShortFileIsReportedWithTheMissingLine)
{
    DosLineReader r(QStringLiteral("/plan/HUSF.TXT"), QByteArray("A\r\n5\r\n"));
    r.Line();
    r.Skip(1);
    try {
        r.Skip(2);
        FAIL() << "read past the end";
    } catch (const DosFileError &e) {
        EXPECT_EQ(e.line(), 3);
        // fileName keeps the full path as given, while the message names the file.
        EXPECT_EQ(e.fileName(), QStringLiteral("/plan/HUSF.TXT"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("HUSF.TXT")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("3")));
    }
}

TEST(DosLineReader, WrongValuesAreReportedWithTheirLine)
{
    DosLineReader r(QStringLiteral("TIDF.TXT"), QByteArray("12\nx\n7\n300\n"));
    EXPECT_EQ(r.Whole(), 12);
    try {
        r.Real();
        FAIL() << "read a number from \"x\"";
    } catch (const DosFileError &e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_TRUE(e.problem().contains(QStringLiteral("\"x\"")));
    }
    // Whole(min, max) bounds the value. 7 lies in 0..10, but 300 exceeds 255 and throws, and the
    // line still counts as read.
    EXPECT_EQ(r.Whole(0, 10), 7);
    EXPECT_THROW(r.Whole(0, 255), DosFileError);
    EXPECT_EQ(r.LineNo(), 4);

    // A damaged file's field of megabytes is quoted by its start.
    DosLineReader damaged(QStringLiteral("TIDF.TXT"), "1\n" + QByteArray(5 << 20, 'x') + "\n");
    damaged.Whole();
    try {
        damaged.Whole();
        FAIL() << "read a number from the long field";
    } catch (const DosFileError &e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_TRUE(e.problem().startsWith(QStringLiteral("\"xxxx"))) << qPrintable(e.problem());
        // The quote is cut short, so the message stays under 200 characters.
        EXPECT_LT(e.message().size(), 200);
    }
}

// A line holding a NUL or another control character is refused by every
// read, never read up to the character.
TEST(DosLineReader, ALineWithAControlCharacterIsRefusedByEveryRead)
{
    using Read = std::function<void(DosLineReader &)>;
    // A line spoilt with a control character and the read that must refuse it.
    const struct Case {
        const char *name;
        QByteArray line;
        Read read;
    } cases[] = {
        {"a name", QByteArray("ROS\0KRUKA", 9), [](DosLineReader &r) { r.Text(16); }},
        {"a whole line", QByteArray("ROS\x01"), [](DosLineReader &r) { r.Line(); }},
        {"a number", QByteArray("12\x7f"), [](DosLineReader &r) { r.Whole(); }},
        {"a real", QByteArray("1.5\x1b"), [](DosLineReader &r) { r.Real(); }},
        {"a flag", QByteArray("true\0", 5), [](DosLineReader &r) { r.Flag(); }},
        {"a Boolean", QByteArray("1\x02"), [](DosLineReader &r) { r.Boolean(); }},
        {"a record's first line", QByteArray("A\0", 2),
         [](DosLineReader &r) { r.StartRecord(2, DosLineReader::SlotMark::EmptyLine); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DosLineReader r(QStringLiteral("KLTF.TXT"), "7\r\n" + c.line + "\r\nx\r\n");
        EXPECT_EQ(r.Whole(), 7);
        try {
            c.read(r);
            ADD_FAILURE() << "read";
        } catch (const DosFileError &e) {
            EXPECT_EQ(e.line(), 2);
            // The problem text starts with a fixed phrase naming the code of the character.
            EXPECT_TRUE(e.problem().startsWith(QStringLiteral("raden har ett styrtecken (kod ")))
                << e.problem().toStdString();
        }
    }
    // A tab is a blank, as in the other readers.
    DosLineReader tab(QStringLiteral("KLTF.TXT"), "\t12\r\n");
    EXPECT_EQ(tab.Whole(), 12);
}

TEST(DosLineReader, AMissingOrFarTooLargeFileIsReportedWithoutLine)
{
    test::TempDir dir;
    {
        // Sparse: it takes no room, and the reader must not read it.
        QFile huge(dir.file(QStringLiteral("OMGF.TXT")));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // One byte over kDosFileLimit; the expected message states the limit as 67108864.
        ASSERT_TRUE(huge.resize(kDosFileLimit + 1));
    }
    const struct {
        const char *file;
        const char *said;
    } cases[] = {{"GND.TXT", "GND.TXT: "}, {"OMGF.TXT", "OMGF.TXT: filen är större än 67108864"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        try {
            DosLineReader r(dir.file(QString::fromLatin1(c.file)));
            FAIL() << "opened the file";
        } catch (const DosFileError &e) {
            EXPECT_EQ(e.line(), 0);
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.said)))
                << qPrintable(e.message());
        }
    }
}

// A record's first line, the mark of an empty slot, and whether StartRecord should see a record.
struct SlotCase {
    const char *first;
    Mark mark;
    bool record;
};

TEST(DosLineReader, EmptySlotsArePassedOverWhole)
{
    const SlotCase cases[] = {
        {"", Mark::EmptyLine, false},     {"  ", Mark::EmptyLine, false},
        {"A", Mark::EmptyLine, true},     {"0", Mark::NotPositive, false},
        {"-5", Mark::NotPositive, false}, {"1", Mark::NotPositive, true},
        {"", Mark::AtOrBelowZero, false}, {"0", Mark::AtOrBelowZero, false},
        {"1", Mark::AtOrBelowZero, true}, {"10", Mark::AtOrBelowZero, true},
    };
    for (const SlotCase &c : cases) {
        // A record of three lines, then the next record's first line.
        test::DosFile f;
        f.Add(QString::fromUtf8(c.first)).Add(QStringLiteral("x")).Add(QStringLiteral("y"));
        f.Add(QStringLiteral("next"));
        DosLineReader r(QStringLiteral("F.TXT"), f.Bytes());
        // StartRecord reads the first line of a three-line slot. For an empty slot it passes over
        // all three lines and returns false, so in either case the next read after them is "next".
        EXPECT_EQ(r.StartRecord(3, c.mark), c.record) << c.first;
        // When a record is reported, only its first line has been used; Current holds it, and the
        // caller skips the other two.
        if (c.record) {
            EXPECT_EQ(r.Current(), QString::fromUtf8(c.first));
            r.Skip(2);
        }
        EXPECT_EQ(r.Line(), QStringLiteral("next")) << c.first;
    }
    // NotPositive needs a number on the first line, so "x" throws.
    DosLineReader notNumber(QStringLiteral("F.TXT"), QByteArray("x\n1\n"));
    EXPECT_THROW(notNumber.StartRecord(2, Mark::NotPositive), DosFileError);
    // An empty first line starts a three-line slot, but the file has only two lines, so passing
    // over it runs past the end.
    DosLineReader shortSlot(QStringLiteral("F.TXT"), QByteArray("\n1\n"));
    EXPECT_THROW(shortSlot.StartRecord(3, Mark::EmptyLine), DosFileError);
}

TEST(DosLineReader, TrailingBlankLinesAreNoRecord)
{
    DosLineReader r(QStringLiteral("F.TXT"), QByteArray("1\r\n\r\n  \r\n"));
    // Blank lines after the last line count for nothing, so once "1" is read the reader is at its
    // end.
    EXPECT_FALSE(r.AtEnd());
    r.Line();
    EXPECT_TRUE(r.AtEnd());
}

} // namespace
} // namespace brumeo
