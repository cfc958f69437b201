/*
 * Tests the lighting table's file commands and its parser on the fixture's crop ROS. The fixture
 * replaces the file dialog with a handler that records each request and answers with `chosen`, so
 * WriteLightingFile and ReadLightingFile run without a window. ScriptedMessages records the
 * message boxes and gives the queued answers to the questions. Weeks turns a house group's rows
 * into comparable texts, so each test checks a table against a copy taken before the command.
 * Reading is checked to replace a group's weeks whole or leave them alone: after No, after a
 * refused file, after a cancelled dialog, and for the other group.
 */
#include "crops/lightingfilecommands.h"
#include "crops/rules/lightingfile.h"
#include "platform/ui/filedialogs.h"
#include "tests/crops/cropplan_fixture.h"
#include "tests/support/fulldisk.h"
#include "tests/support/swedishformat.h"
#include "tests/support/tempdir.h"

#include <QFile>

namespace brumeo::test {
namespace {

// The fixture's crop ROS has weeks 10 and 12 in both house groups; the
// file commands work on ROS of group 1.
class LightingFileTest : public CropPlanTest {
protected:
    // The handler is installed for the fixture's life and the previous one is put back by the
    // destructor. Each request is kept for inspection and answered with whatever `chosen` holds at
    // that moment, so clearing `chosen` makes the dialog come back empty.
    LightingFileTest()
    {
        previousDialog = SetFileDialogHandler([this](const FileDialogRequest &r) {
            requests.push_back(r);
            return chosen;
        });
    }
    ~LightingFileTest() override { SetFileDialogHandler(previousDialog); }

    // Builds one text per row as Vecka:tim1:tim2:CO2tim1:ppm1, with NULL shown as '-' and numbers
    // through printf('%g'). For example, week 6 with tim1 10.5, no tim2, CO2tim1 8 and ppm1 800
    // reads "6:10.5:-:8:800".
    QStringList Weeks(const QString &group)
    {
        QStringList values{QStringLiteral("Vecka")};
        for (const char *c : {"tim1", "tim2", "CO2tim1", "ppm1"})
            values << QStringLiteral("CASE WHEN %1 IS NULL THEN '-' ELSE printf('%g', %1) END")
                          .arg(QLatin1String(c));
        return ColumnTexts(
            Conn(),
            QStringLiteral("SELECT %1 FROM Belysn WHERE HGrupp=? AND IDK='ROS' ORDER BY Vecka")
                .arg(values.join(QStringLiteral("||':'||"))),
            {group});
    }
    // Opening WriteOnly truncates the file, so each call leaves exactly the given bytes. A failed
    // open ends only this helper, not the test.
    void WriteFile(const QByteArray &bytes)
    {
        QFile f(chosen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    SwedishFormatGuard swedish;
    ScriptedMessages messages;
    // `dir` must be declared before `chosen`, because members are initialised in declaration order
    // and `chosen` is built from `dir.file`.
    TempDir dir;
    QString chosen = dir.file(QStringLiteral("ros.bel"));
    std::vector<FileDialogRequest> requests;
    FileDialogHandler previousDialog;
};

TEST_F(LightingFileTest, ATableWrittenAndReadBackIsTheSame)
{
    // Week 12 gets a fraction and a NULL, so the written file must carry a decimal comma and an
    // empty field.
    Conn().execute(
        QStringLiteral("UPDATE Belysn SET tim2=12.5, CO2tim1=NULL WHERE HGrupp='1' AND Vecka=12"));
    const QStringList before = Weeks(QStringLiteral("1"));
    WriteLightingFile(nullptr);
    ASSERT_EQ(requests.size(), 1u);
    // Both house groups grow ROS: the proposal names the group.
    EXPECT_TRUE(requests[0].fileName.endsWith(QStringLiteral("/ROS (husgrupp 1).bel")))
        << qPrintable(requests[0].fileName);
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each row has the week and nine fields in table order (tim1..tim3, CO2tim1..CO2tim3,
    // ppm1..ppm3), separated by ';' and ended by CRLF. NULL is written as an empty field, and 12.5
    // as "12,5" under the Swedish number format.
    EXPECT_EQ(f.readAll(), QByteArray("10;14;;;;;;800;;\r\n12;16;12,5;;;;;800;;\r\n"));
    EXPECT_TRUE(messages.Last().text.endsWith(QStringLiteral("ros.bel")));

    // Read back into the other house group's crop of the same code.
    Conn().execute(QStringLiteral("DELETE FROM Belysn WHERE HGrupp='1'"));
    // Group 2's weeks are made different first, so the equality below shows they were replaced by
    // the file rather than kept.
    Conn().execute(QStringLiteral("UPDATE Belysn SET tim1=99 WHERE HGrupp='2'"));
    GoToCrop(QStringLiteral("2"), QStringLiteral("ROS"));
    messages.Answer(ModalResult::Yes);
    ReadLightingFile(nullptr);
    EXPECT_EQ(Weeks(QStringLiteral("2")), before);
    EXPECT_TRUE(Weeks(QStringLiteral("1")).isEmpty()) << "the other group is left alone";
    // The crop form's lighting dataset shows the two weeks just read.
    EXPECT_EQ(Mast().TbBel.RecordCount(), 2) << "the shown weeks are re-read";
}

// Hours typed to more digits than fifteen, and the widest hours and CO2
// levels the lighting grid takes, read back equal.
TEST_F(LightingFileTest, EveryValueTheGridTakesReadsBackEqual)
{
    // 1/3 and 0.1+0.2 are bound as parameters, so they keep every bit. Each needs 16 or 17
    // significant digits to survive a round trip through text.
    Conn().execute(
        QStringLiteral("UPDATE Belysn SET tim1=24, tim2=?, tim3=0, CO2tim1=?, ppm1=65535,"
                       " ppm2=0 WHERE HGrupp='1' AND Vecka=12"),
        {1.0 / 3, 0.1 + 0.2});
    const CropKey ros{QStringLiteral("1"), QStringLiteral("ROS")};
    const auto exact = [&] {
        QStringList rows;
        Statement q =
            Conn().prepare(QStringLiteral("SELECT Vecka, tim1, tim2, tim3, CO2tim1, CO2tim2, "
                                          "CO2tim3, ppm1, ppm2, ppm3 FROM Belysn"
                                          " WHERE HGrupp='1' AND IDK='ROS' ORDER BY Vecka"));
        while (q.step()) {
            QStringList cells;
            // Seventeen significant digits are printed, so a change in the last bit of any stored
            // double shows up as a different text.
            for (int c = 0; c < 10; ++c)
                cells << (q.isNull(c) ? QStringLiteral("-")
                                      : QString::number(q.columnDouble(c), 'g', 17));
            rows << cells.join(u';');
        }
        return rows;
    };
    const QStringList before = exact();
    const QByteArray text = LightingFileText(Conn(), ros);
    // The expected text holds each value at the fewest digits that read back to the same double.
    // This is why 0.1+0.2 appears as 0,30000000000000004.
    EXPECT_TRUE(text.contains(";24;0,3333333333333333;0;0,30000000000000004;"))
        << text.toStdString();
    const LightingFileContent content = ParseLightingFile(text);
    ASSERT_TRUE(content.Ok()) << content.Problem.toStdString();
    // The weeks are stored directly from the parsed content, without the dialog or the replace
    // question.
    ReplaceLightingWeeks(Conn(), ros, content.Weeks);
    EXPECT_EQ(exact(), before);
}

// A disk that fills up at any moment of the write leaves the file it was
// to replace as it was, and the grower is told.
TEST_F(LightingFileTest, OnAFullDiskTheOldFileStaysAndTheGrowerIsTold)
{
    // Each moment is a different point in the write where the disk runs out. OldFiles records the
    // file before the write, and the simulated disk exists only in the inner block, so checks run
    // on a normal disk.
    for (const FullDiskMoment &moment : FullDiskMoments()) {
        SCOPED_TRACE(moment.name);
        const OldFiles old({chosen});
        messages.Clear();
        {
            const SimulatedFullDisk disk(moment.failing, moment.room);
            WriteLightingFile(nullptr);
        }
        EXPECT_TRUE(old.Unchanged());
        // Exactly one message per failure: the grower is told once, naming the chosen file.
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_TRUE(ToldDiskFull({messages.Last().text}, chosen));
    }
}

TEST_F(LightingFileTest, ReadingReplacesOnlyAfterYesAndRefusesABadFileWhole)
{
    const QStringList group1 = Weeks(QStringLiteral("1"));
    const QStringList group2 = Weeks(QStringLiteral("2"));
    // The file holds weeks 5 and 6. Answering No to the replace question must leave group 1 as it
    // was.
    WriteFile("5;16;0;0;8;0;0;800;0;0\r\n6;10,5;0;0;8;0;0;800;0;0\r\n");
    messages.Answer(ModalResult::No);
    ReadLightingFile(nullptr);
    EXPECT_EQ(Weeks(QStringLiteral("1")), group1) << "No keeps the table";

    WriteFile("5;16;0;0;8;0;0;800;0;0\r\n6;1x;0;0;8;0;0;800;0;0\r\n");
    messages.Clear();
    ReadLightingFile(nullptr);
    ASSERT_EQ(messages.Count(), 1) << "refused before any question";
    EXPECT_TRUE(messages.Last().text.contains(QStringLiteral("Rad 2")))
        << qPrintable(messages.Last().text);
    EXPECT_EQ(Weeks(QStringLiteral("1")), group1);

    // The blank line is skipped, the last line has no line end, "10.5" with a point is accepted,
    // and the empty tim2 is stored as NULL.
    WriteFile("5;16;0;0;8;0;0;800;0;0\r\n\r\n6;10.5;;0;8;0;0;800;0;0");
    messages.Answer(ModalResult::Yes);
    ReadLightingFile(nullptr);
    EXPECT_EQ(Weeks(QStringLiteral("1")).join(u' '), QStringLiteral("5:16:0:8:800 6:10.5:-:8:800"));
    EXPECT_EQ(Weeks(QStringLiteral("2")), group2);

    // A crop without weeks is not asked; a cancelled dialog does nothing.
    Conn().execute(QStringLiteral("DELETE FROM Belysn WHERE HGrupp='1'"));
    messages.Clear();
    ReadLightingFile(nullptr);
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_EQ(Weeks(QStringLiteral("1")).size(), 2);
    // An empty `chosen` is the dialog's cancelled answer, and the read must leave the two weeks
    // untouched.
    chosen.clear();
    ReadLightingFile(nullptr);
    EXPECT_EQ(Weeks(QStringLiteral("1")).size(), 2);
}

TEST_F(LightingFileTest, ATableTheCropCouldNotLoadIsRefusedWithNothingStored)
{
    // The nine fields after the week, so each case only has to vary the week or one value.
    const QByteArray rest = ";16;0;0;8;0;0;800;0;0\r\n";
    QByteArray tooManyWeeks;
    // Weeks 1..37 are one more than a crop can hold, so the refusal names row 37.
    for (int w = 1; w <= 37; ++w)
        tooManyWeeks += QByteArray::number(w) + rest;
    // Each case is a file the crop could not load, with the text its refusal must quote.
    const struct {
        const char *name;
        QByteArray bytes;
        const char *said; // in the message
    } cases[] = {
        {"a week past 32 bits", "4294967308" + rest, "4294967308"},
        {"a negative week", "5" + rest + "-3" + rest, "Rad 2: vecka -3"},
        {"week 0", "0" + rest, "vecka 0"},
        {"week 54", "54" + rest, "vecka 54"},
        {"a CO2 level past a word", "5;16;0;0;8;0;0;70000;0;0\r\n", "70000"},
        {"a CO2 level that is not whole", "5;16;0;0;8;0;0;800,5;0;0\r\n", "CO2-halten 800,5"},
        {"a NUL byte in a field", "5" + rest + QByteArray("6;16\0;0;0;8;0;0;800;0;0\r\n", 25),
         "Rad 2: raden har ett styrtecken (kod 0)"},
        // Hours per day lie in 0..24.
        {"99999 lighting hours", "5" + rest + "6;99999;0;0;8;0;0;800;0;0\r\n",
         "Rad 2: 99999 timmar"},
        {"-5 CO2 hours", "5;16;0;0;8;-5;0;800;0;0\r\n", "-5 timmar"},
        {"1e300 lighting hours", "5;16;0;1e300;8;0;0;800;0;0\r\n", "1e300 timmar"},
        {"37 weeks", tooManyWeeks, "Rad 37"},
        {"a field of most of what a file may hold",
         "5;" + QByteArray(60 * 1024, '7') + "x;0;0;8;0;0;800;0;0\r\n", "\"7777777"},
        {"a file far too large", QByteArray(kLightingFileLimit + 1, '\n'), "65536 byte"},
    };
    const QStringList before = Weeks(QStringLiteral("1"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.bytes);
        messages.Clear();
        // Yes is queued, so if a question were asked the file would be stored. The unchanged table
        // therefore shows the refusal came before any question.
        messages.Answer(ModalResult::Yes);
        ReadLightingFile(nullptr);
        ASSERT_EQ(messages.Count(), 1);
        const QString text = messages.Last().text;
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.said))) << qPrintable(text);
        // Even the case with a field of about 60 KiB must give a short message, so a bad text is
        // quoted only by its start.
        EXPECT_LT(text.size(), 300) << "a bad text is quoted by its start";
        EXPECT_EQ(Weeks(QStringLiteral("1")), before);
    }
}

TEST(LightingFileParse, ReadsWeeksAndNamesTheFirstBadLine)
{
    // The second line shows that fields are trimmed (" 12,5 "), that a bare LF also ends a line,
    // that an empty field has no value, and that "1e2" reads as 100.
    const LightingFileContent ok =
        ParseLightingFile("12;16;0;0;8;0;0;800;0;0\r\n13; 12,5 ;;0;8;0;0;800;0;1e2\n"
                          "14;24;0;0;24;0;0;0;0;0\r\n");
    ASSERT_TRUE(ok.Ok()) << ok.Problem.toStdString();
    ASSERT_EQ(ok.Weeks.size(), 3u);
    EXPECT_EQ(ok.Weeks[0].Vecka, 12);
    EXPECT_EQ(ok.Weeks[0].Values[0], 16.0);
    EXPECT_EQ(ok.Weeks[0].Values[3], 8.0);
    EXPECT_EQ(ok.Weeks[0].Values[6], 800.0);
    EXPECT_EQ(ok.Weeks[1].Values[0], 12.5);
    EXPECT_FALSE(ok.Weeks[1].Values[1].has_value());
    EXPECT_EQ(ok.Weeks[1].Values[8], 100.0);

    const struct {
        const char *text;
        int badLine;
    } bad[] = {
        {"12;16;0;0;8;0;0;800;0\r\n", 1},                                // nine fields
        {"12;16;0;0;8;0;0;800;0;0;1\r\n", 1},                            // eleven
        {"1;0;0;0;0;0;0;0;0;0\r\n\r\n12,5;16;0;0;8;0;0;800;0;0\r\n", 3}, // week not whole
        {"1;0;0;0;0;0;0;0;0;0\r\n;0;0;0;0;0;0;0;0;0\r\n", 2},            // no week
        {"1;0;0;0;0;0;0;0;0;0\r\n2;0;0;0;0;0;0;0;0;1,2,3\r\n", 2},       // not a number
        {"1;0;0;0;0;0;0;0;0;0\r\n1;0;0;0;0;0;0;0;0;0\r\n", 2},           // week twice
    };
    for (const auto &c : bad) {
        const LightingFileContent r = ParseLightingFile(c.text);
        EXPECT_EQ(r.BadLine, c.badLine) << c.text;
        EXPECT_TRUE(r.Weeks.empty()) << c.text;
        EXPECT_FALSE(r.Problem.isEmpty()) << c.text;
    }
}

} // namespace
} // namespace brumeo::test
