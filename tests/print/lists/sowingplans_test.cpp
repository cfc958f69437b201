// The sowing plans per day and their text file: blocks of crop columns,
// the day labels, the note before a sowing and the file's bytes.

#include "core/planfile/planheader.h"
#include "platform/text/codepage.h"
#include "print/lists/sowingplans.h"
#include "tests/print/lists/listfixture.h"
#include "tests/print/printchecks.h"
#include "tests/support/fulldisk.h"
#include "tests/support/scriptedmessages.h"

#include <QFile>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::ListFixture;

// A day plan from 2011-001; the plan starts on Monday 2011-010 and runs 60
// days. Crops hold 100 plants a tray.
class SowingPlan : public ::testing::Test {
protected:
    // Each test starts from a time axis of its own: the old axis rows are deleted before the new
    // axis is added, so the rows of the printouts come only from the axis added here.
    SowingPlan()
    {
        l.f.plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
        l.f.plan.AddTimeAxis(2011, 1, 400, 366, 10);
        // The plan length is set on the header and then written back, so the printout reads a
        // 60-day plan.
        l.f.plan.Header().PlanLength = 60;
        l.f.plan.WriteHeader();
    }

    // Adds a crop named by its code and sets its AntPerBratt. With the default of 100, a batch of
    // Antal 1 comes out as 10 trays in the tests below, and as 20 trays at 50 a tray.
    void Crop(const QString &IDK, const QString &group = QStringLiteral("0"), double trays = 100)
    {
        l.AddCrop({.IDK = IDK, .Namn = IDK, .HGrupp = group});
        l.f.plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt = ? WHERE IDK = ?"),
                                {trays, IDK});
    }

    // Books a batch that starts on the given day and is always sold on 2011-040. The identifier's
    // two five-digit parts are what SowingNote reads for the note.
    void Sow(const QString &IDK, const char *day, double Antal, const char *ID,
             const QString &group = QStringLiteral("0"))
    {
        l.AddBatch({.IDK = IDK, .Start = QString::fromLatin1(day), .Sale = "2011-040",
                    .Antal = Antal, .HGrupp = group, .ID = QString::fromLatin1(ID)});
    }

    // A missing file yields the marker text instead of empty bytes, so a test that expects an
    // empty file fails when no file was written at all.
    QByteArray File() const
    {
        QFile file(l.f.programFolder.file(QLatin1String(SowingListFileName)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }

    ListFixture l;
};

// For each simulated full-disk moment, the old file must survive untouched and exactly one message
// must name its path.
TEST_F(SowingPlan, TheFileOnAFullDiskStaysAsItWasAndIsTold)
{
    Crop(QStringLiteral("ROS"));
    Sow(QStringLiteral("ROS"), "2011-012", 1, "11012-11030");
    const QString path = l.f.programFolder.file(QLatin1String(SowingListFileName));
    test::ScriptedMessages messages;
    for (const test::FullDiskMoment &moment : test::FullDiskMoments()) {
        SCOPED_TRACE(moment.name);
        const test::OldFiles old({path});
        // Messages are cleared on each pass, so the count of one is per moment and not summed over
        // all moments.
        messages.Clear();
        {
            // The simulated disk ends with this scope, so the checks below run on a normal disk.
            const SimulatedFullDisk disk(moment.failing, moment.room);
            PlanteringsLista2(*l.f.form, "2011-010", "2011-012", 0, true);
        }
        // The preview is closed so that the next moment opens a new document.
        l.f.form->VPEngine1.CloseDoc(); // the preview of this printout
        EXPECT_TRUE(old.Unchanged());
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_TRUE(test::ToldDiskFull({messages.Last().text}, path));
    }
}

// Two batches sown on the same day add up: (1 + 0.5) × 1000 plants at 100 a tray give 15 trays.
// The row of the day before carries the note of the batch booked last, which differs from the
// first batch's "v.5-18".
TEST_F(SowingPlan, DaysListTheTraysSownAndTheNoteOfTheBatchSownNextInTextAndFile)
{
    Crop(QStringLiteral("ROS"));
    Sow(QStringLiteral("ROS"), "2011-012", 1, "11012-11030");
    Sow(QStringLiteral("ROS"), "2011-012", 0.5, "11012-11031"); // booked last: its note
    PlanteringsLista2(*l.f.form, "2011-010", "2011-012", 0, true);

    EXPECT_TRUE(l.Texts().contains(QStringLiteral("Sålista per Kultur")));
    // Only the plan's first Monday, 2011-010, carries the week label "v. 2". Days without a sowing
    // leave the crop cell empty.
    EXPECT_EQ(l.FlatRows(), (QStringList{"Sådag | ROS | Datum",
                                               "2011-010 mån v. 2 | 10 jan",
                                               "2011-011 tis | v.5-19 | 11 jan",
                                               "2011-012 ons | 15 | 12 jan | 11012-11031"}));
    EXPECT_EQ(l.Cut(), QStringList());
    // The file holds no heading line. Each row is written in code page 1252 with fields separated
    // by ";" and each line ends with ";" and CRLF. The day label and the date are padded with two
    // spaces.
    const QByteArray expected = ToCp1252(QStringLiteral("2011-010  mån v. 2;;10 jan  ;\r\n"
                                                        "2011-011  tis;;11 jan  ;\r\n"
                                                        "2011-012  ons;15;12 jan  ;11012-11031;\r\n"));
    EXPECT_EQ(File(), expected);
}

// A note needs two readable dates. Day 000, day 366 of 2011 (a 365-day year) and non-digit text
// all give an empty note, and a span across a new year still gives one.
TEST_F(SowingPlan, NotesNeedTwoDatesInTheBatchIdentifier)
{
    const struct {
        const char *ID;
        const char *note;
    } cases[] = {
        // Sunday 30 January 2011 is harvested in week 5, as every window
        // names a Sunday harvest.
        {"11012-11030", "v.5-18"}, {"11000-11030", ""},       {"11012-11366", ""},
        {"ab012-11030", ""},       {"12360-13010", "v.2-16"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SowingNote(QString::fromLatin1(c.ID)), QString::fromLatin1(c.note)) << c.ID;
}

// Each row is a period of the plan, on its first day: a day plan's day, a
// week plan's Monday, a month plan's 1st, over the 2026/27 new year (2026
// has a week 53: Monday 28 December to Sunday 3 January). A sowing stands
// on its period's row, its note on the row before with the harvest week.
TEST(SowingPlanKinds, RowsAreThePlansPeriodsOnTheirFirstDays)
{
    const struct {
        int perYear, axisFirst;
        const char *from, *to, *start, *end, *id;
        QStringList rows;
        const char *fileStart;
    } kinds[] = {
        {366,
         355,
         "2026-362",
         "2027-004",
         "2027-003",
         "2027-010",
         "27003-27010",
         {"Sådag | ROS | Datum", "2026-362 mån v. 53 | 28 dec", "2026-363 tis | 29 dec",
          "2026-364 ons | 30 dec", "2026-365 tor | 31 dec", "2027-001 fre | 1 jan",
          "2027-002 lör | v.2-7 | 2 jan", "2027-003 sön | 10 | 3 jan | 27003-27010",
          "2027-004 mån v. 1 | 4 jan"},
         "2026-362  mån v. 53;;28 dec  ;"},
        {53,
         50,
         "2026-052",
         "2027-002",
         "2026-053",
         "2027-002",
         "26053-27002",
         {"Sådag | ROS | Datum", "2026-052 mån v. 52 | v.2-14 | 21 dec",
          "2026-053 mån v. 53 | 10 | 28 dec | 26053-27002", "2027-001 mån v. 1 | 4 jan",
          "2027-002 mån v. 2 | 11 jan"},
         "2026-052  mån v. 52;;21 dec  ;"},
        {12,
         10,
         "2026-010",
         "2027-001",
         "2026-011",
         "2027-001",
         "26011-27001",
         {"Sådag | ROS | Datum", "2026-010 tor | v.53-61 | 1 okt",
          "2026-011 sön | 10 | 1 nov | 26011-27001", "2026-012 tis | 1 dec",
          "2027-001 fre | 1 jan"},
         "2026-010  tor;; 1 okt  ;"},
    };
    // The month kind's file starts with " 1 okt": the day of the month is padded to two
    // characters.
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.perYear);
        ListFixture l;
        l.f.plan.Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
        l.f.plan.AddTimeAxis(2026, k.axisFirst, 40, k.perYear, 1);
        l.f.plan.Header().PlanLength = 40;
        l.f.plan.WriteHeader();
        l.AddCrop({.IDK = QStringLiteral("ROS"), .Namn = QStringLiteral("ROS")});
        l.f.plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt = 100"));
        l.AddBatch({.IDK = QStringLiteral("ROS"),
                    .Start = QString::fromLatin1(k.start),
                    .Sale = QString::fromLatin1(k.end),
                    .Antal = 1,
                    .ID = QString::fromLatin1(k.id)});
        PlanteringsLista2(*l.f.form, QString::fromLatin1(k.from), QString::fromLatin1(k.to), 0,
                          true);
        EXPECT_EQ(l.FlatRows(), k.rows);
        QFile file(l.f.programFolder.file(QLatin1String(SowingListFileName)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The file is decoded from code page 1252 before the comparison, so the å in "mån"
        // matches.
        EXPECT_TRUE(FromCp1252(file.readAll()).startsWith(QString::fromUtf8(k.fileStart)));
    }
}

// Nine crops overflow a block of eight columns. K9 is the only crop sown on 2011-010, so that
// day's row in the first block shows no trays, and its identifier b9 appears only on the second
// page. Crop k has Antal k, which gives 10·k trays.
TEST_F(SowingPlan, NineCropsMakeTwoBlocksAndTheSecondShowsOnlyItsOwnColumn)
{
    for (int k = 1; k <= 9; ++k) {
        const QString crop = QStringLiteral("K%1").arg(k);
        Crop(crop);
        Sow(crop, k == 9 ? "2011-010" : "2011-011", k, qPrintable(QStringLiteral("b%1").arg(k)));
    }
    PlanteringsLista2(*l.f.form, "2011-010", "2011-011", 0, true);
    ASSERT_EQ(l.Doc().pages.size(), 2u);
    const QStringList first = l.FlatRows(0);
    EXPECT_EQ(first[0], QStringLiteral("Sådag | K1 | K2 | K3 | K4 | K5 | K6 | K7 | K8 | Datum"));
    // The identifier column lists only b1 to b8, the batches of this block's own columns.
    EXPECT_EQ(first[2], QStringLiteral("2011-011 tis | 10 | 20 | 30 | 40 | 50 | 60 | 70 | 80 | "
                                       "11 jan | b1 b2 b3 b4 b5 b6 b7 b8"));
    EXPECT_EQ(l.FlatRows(1),
              (QStringList{"Sådag | K9 | Datum", "2011-010 mån v. 2 | 90 | 10 jan | b9",
                           "2011-011 tis | 11 jan"}));
    EXPECT_EQ(l.Cut(), QStringList());
}

// The whole-plan list shows crop TVA of group 2 even though group 1 is chosen. At 50 a tray, its
// Antal 1 gives 20 trays where ETT gives 10.
TEST_F(SowingPlan, TheWholePlanListListsEveryCropAndEndsEachRowInTheFile)
{
    l.f.plan.AddHouseGroup(QStringLiteral("1"));
    l.f.plan.AddHouseGroup(QStringLiteral("2"));
    Crop(QStringLiteral("ETT"), QStringLiteral("1"));
    Crop(QStringLiteral("TVA"), QStringLiteral("2"), 50);
    Sow(QStringLiteral("ETT"), "2011-011", 1, "11011-11040", QStringLiteral("1"));
    Sow(QStringLiteral("TVA"), "2011-011", 1, "11011-11040", QStringLiteral("2"));
    l.ChooseGroup(QStringLiteral("1"));
    test::ScriptedMessages boxes;
    PlanteringsLista3(*l.f.form, "2011-010", "2011-011", 0, true);

    EXPECT_EQ(l.Doc().pages[0].orientation, PrintOrientation::Landscape);
    EXPECT_EQ(l.FlatRows(), (QStringList{"Sådag | ETT | TVA", "10 jan | mån v. 2 | v.6-29 | v.6-29",
                                               "11 jan | tis | 10 | 20"}));
    // The file rows start with the weekday label and have no day code, and each crop has a column
    // of its own.
    EXPECT_EQ(File(), ToCp1252(QStringLiteral("mån v. 2;;;10 jan  ;\r\ntis;10;20;11 jan  ;\r\n")));
    // No shown message may mention the file name or missing trays.
    for (const MessageRequest &m : boxes.Shown())
        EXPECT_FALSE(m.text.contains(QStringLiteral("SALISTA")) || m.text.contains("bricka"))
            << m.text.toStdString();
}

// A crop with 0 plants a tray has its cells left blank. ProgramFolder points at a folder that does
// not exist, so the file cannot be written. Both problems must come in a single message, which
// names the path and ends with the crop.
TEST_F(SowingPlan, MissingTraysAndAnUnwritableFileAreNamedAfterThePrintout)
{
    Crop(QStringLiteral("ROS"), QStringLiteral("0"), 0);
    Sow(QStringLiteral("ROS"), "2011-010", 1, "11010-11040");
    Sow(QStringLiteral("ROS"), "2011-011", 1, "11011-11040");
    l.f.form->ProgramFolder = l.f.programFolder.file(QStringLiteral("saknas"));
    test::ScriptedMessages boxes;
    PlanteringsLista2(*l.f.form, "2011-010", "2011-011", 0, true);

    EXPECT_EQ(l.FlatRows(),
              (QStringList{"Sådag | ROS | Datum", "2011-010 mån v. 2 | 10 jan | 11010-11040",
                           "2011-011 tis | 11 jan | 11011-11040"}))
        << "the printout shows, the cells blank";
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("saknas/SALISTA.TXT")))
        << boxes.Last().text.toStdString();
    EXPECT_TRUE(boxes.Last().text.endsWith(QStringLiteral("per bricka saknas för ROS")));
}

// The only sowing, on 2011-030, falls outside the span, so the page keeps just its heading and the
// file is written empty rather than left out.
TEST_F(SowingPlan, NoSowingInTheSpanGivesTheHeadingPage)
{
    Crop(QStringLiteral("ROS"));
    Sow(QStringLiteral("ROS"), "2011-030", 1, "11030-11040");
    PlanteringsLista2(*l.f.form, "2011-010", "2011-012", 0, true);
    ASSERT_EQ(l.Doc().pages.size(), 1u);
    EXPECT_EQ(l.FlatRows(), QStringList{"Sådag | Datum"});
    EXPECT_EQ(File(), QByteArray());
}

TEST_F(SowingPlan, PdfShowsTheDayPlan)
{
    Crop(QStringLiteral("ROS"));
    Sow(QStringLiteral("ROS"), "2011-011", 2, "11011-11040");
    PlanteringsLista2(*l.f.form, "2011-010", "2011-012", 0, true);
    // The document is rendered to a PDF, and its extracted text must still hold the title, the
    // week label and the batch identifier.
    const QString text = test::PdfText(l.Doc(), l.f.programFolder.file("saplan.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Sålista per Kultur"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("mån v. 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("11011-11040")));
}

} // namespace
} // namespace brumeo
