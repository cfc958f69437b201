/*
 * Tests the functions that work on a crop's development-time rows straight through the connection:
 * CopyDevRows shifts a range of weeks to a new first week, DevCopyDestinations lists the weeks a
 * copy may go to, DeleteDevRowsUpTo trims the front, and UtvFileText, ParseUtvFile and
 * ReplaceDevRowsFrom write a crop's rows from a week on as semicolon-separated lines and read them
 * back. The fixture gives lanes 1 and 2 the same four weeks with different times, and TearDown
 * compares lane 2 with its state after SetUp, so each test also shows that work on lane 1 left
 * lane 2 alone.
 */
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "crops/rules/cropfilename.h"
#include "devplan/data/devtimeformulas.h"
#include "devplan/rules/devtimetabletools.h"
#include "devplan/rules/utvfile.h"

#include "platform/files/wholefile.h"
#include "platform/text/boundedfile.h"
#include "platform/text/rounding.h"
#include "tests/devplan/rangelanes_fixture.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brumeo::test {
namespace {

class DevTableTest : public RangeLanesTest {
protected:
    void SetUp() override
    {
        RangeLanesTest::SetUp();
        for (const char *week : {"2019-05", "2019-06", "2019-07", "2019-08"}) {
            AddDevRow("1", week, 70, 7, 28);
            AddDevRow("2", week, 50, 5, 20);
        }
        lane2 = LaneState("2");
    }
    void TearDown() override { EXPECT_EQ(LaneState("2"), lane2); }

    // Lists lane 1's rows from From on as the week, a colon and twelve columns joined by commas,
    // with '-' for NULL so an empty column is told apart from 0; the first ten columns follow the
    // order of the file's fields.
    QStringList Rows(const QString &From)
    {
        return ColumnTexts(
            plan.Conn(),
            QStringLiteral("SELECT TmSTPkt||':'||ifnull(SkordeDag,'-')||','||ifnull(SkordeVecka,'-')"
                           "||','||ifnull(UtvTid,'-')||','||ifnull(StartVecka,'-')||','||"
                           "ifnull(TidIGro,'-')||','||ifnull(UtstVecka,'-')||','||"
                           "ifnull(UtvInnanRannor,'-')||','||ifnull(TidIBK,'-')||','||"
                           "ifnull(PlantVecka,'-')||','||ifnull(TidIRannor,'-')||','||"
                           "ifnull(UtvTidUtfall,'-')||','||ifnull(PlanteringUtfall,'-')"
                           " FROM UtvTidRad WHERE HGrupp='1' AND IDK='ROS' AND TmSTPkt >= ?"
                           " ORDER BY TmSTPkt"),
            {From});
    }

    QStringList lane2;
};

TEST_F(DevTableTest, ACopyShiftsTheRowsByWholeWeeksAndDerivesTheirWeeksAgain)
{
    const DevCopyResult r = CopyDevRows(plan.Conn(), Lane1, "2019-05", "2019-08", "2019-20");
    // The copy keeps each row's times, derives its weeks again from the new week, and leaves the
    // two outcome columns empty.
    EXPECT_EQ(r.Outcome, DevCopyOutcome::Copied);
    EXPECT_EQ(r.Rows, 4);
    // Week 20 of 2019 begins on Monday 13 May, day 133; 70 days back is
    // week 10, 7 days later week 11, 35 days later week 15.
    EXPECT_EQ(Rows("2019-20"), QStringList({"2019-20:133,20,70,10,7,11,28,21,15,42,-,-",
                                            "2019-21:140,21,70,11,7,12,28,21,16,42,-,-",
                                            "2019-22:147,22,70,12,7,13,28,21,17,42,-,-",
                                            "2019-23:154,23,70,13,7,14,28,21,18,42,-,-"}));
}

TEST_F(DevTableTest, ACopyOntoExistingRowsOrFromNoWeekWritesNothing)
{
    // A row already in week 22, inside the destination 20 to 23, gets the copy refused with
    // nothing written.
    AddDevRow("1", "2019-22", 1, 1, 1);
    const QStringList before = LaneState("1");
    EXPECT_EQ(CopyDevRows(plan.Conn(), Lane1, "2019-05", "2019-08", "2019-20").Outcome,
              DevCopyOutcome::Refused);
    EXPECT_TRUE(messages.Last().text.startsWith(
        QStringLiteral("Utvecklingstidsrader finns i den period som du")));
    // A source week not written as YYYY-WW is refused and quoted in the message.
    EXPECT_EQ(CopyDevRows(plan.Conn(), Lane1, "2019-5", "2019-08", "2019-30").Outcome,
              DevCopyOutcome::Refused);
    EXPECT_EQ(messages.Last().text, QStringLiteral("\"2019-5\" är ingen vecka (ÅÅÅÅ-VV)."));
    // A destination before the source shifts forward too and meets the
    // source's own rows.
    EXPECT_EQ(CopyDevRows(plan.Conn(), Lane1, "2019-06", "2019-07", "2019-05").Outcome,
              DevCopyOutcome::Refused);
    EXPECT_EQ(LaneState("1"), before);
}

TEST_F(DevTableTest, ACopyAcrossTheYearEndGoesThroughWeek53OfAYearThatHasIt)
{
    AddDevRow("1", "2019-51", 70, 7, 28);
    AddDevRow("1", "2019-52", 70, 7, 28);
    // Weeks 51 and 52 of 2019 shifted to start at 2020-52 land on 2020-52 and 2020-53, since 2020
    // has 53 weeks.
    ASSERT_EQ(CopyDevRows(plan.Conn(), Lane1, "2019-51", "2019-52", "2020-52").Rows, 2);
    EXPECT_EQ(ColumnTexts(plan.Conn(), QStringLiteral("SELECT TmSTPkt FROM UtvTidRad WHERE"
                                                      " HGrupp='1' AND TmSTPkt >= '2020'")),
              QStringList({"2020-52", "2020-53"}));
    // The axis ends on day 2020-035, in week 2020-06.
    const QStringList destinations = DevCopyDestinations(QStringLiteral("2019-51"));
    ASSERT_FALSE(destinations.isEmpty());
    EXPECT_EQ(destinations.first(), "2019-52");
    EXPECT_EQ(destinations.last(), "2020-05");
}

// A week plan's axis ending in week 2028-20 offers the weeks before it, not
// those before "day 20" of 2028.
TEST_F(DevTableTest, CopyDestinationsReachTheWeekOfTheAxisEndInAWeekPlan)
{
    // The entry at index TimeAxisCount() holds the axis end; it and PeriodsPerYear are set for a
    // week plan ending in 2028-20, with the year shifted into the high 16 bits of W, and both are
    // put back before any assertion so a failing ASSERT cannot leave them changed.
    const int n = TimeAxisCount();
    const TimeAxisType last = TimeAxis[static_cast<std::size_t>(n)];
    const std::uint16_t perYear = Gnd.PeriodsPerYear;
    TimeAxis[static_cast<std::size_t>(n)].W = (2028 << 16) + 20;
    TimeAxis[static_cast<std::size_t>(n)].TmSW = QStringLiteral("2028-020");
    Gnd.PeriodsPerYear = 53;
    const QStringList destinations = DevCopyDestinations(QStringLiteral("2027-50"));
    Gnd.PeriodsPerYear = perYear;
    TimeAxis[static_cast<std::size_t>(n)] = last;
    ASSERT_FALSE(destinations.isEmpty());
    EXPECT_EQ(destinations.first(), "2027-51");
    EXPECT_EQ(destinations.last(), "2028-19");
    EXPECT_EQ(destinations.size(), 21); // 2027-51, 52 and 2028-01 .. 19
}

TEST_F(DevTableTest, DeletingUpToTheFirstWeekRemovesOnlyThatRow)
{
    // Deleting up to the first week removes just that row and returns the count 1; a malformed
    // week deletes nothing and returns 0.
    EXPECT_EQ(DeleteDevRowsUpTo(plan.Conn(), Lane1, "2019-05"), 1);
    EXPECT_EQ(CropDevWeeks(plan.Conn(), Lane1), QStringList({"2019-06", "2019-07", "2019-08"}));
    EXPECT_EQ(DeleteDevRowsUpTo(plan.Conn(), Lane1, "2019-x"), 0);
}

class UtvFileTest : public DevTableTest {};

TEST_F(UtvFileTest, ARoundTripKeepsEmptyFieldsAndTheFileNameItsLetters)
{
    plan.Conn().execute(QStringLiteral("UPDATE UtvTidRad SET SkordeDag=NULL, StartVecka=12"
                                       " WHERE HGrupp='1' AND TmSTPkt='2019-06'"));
    const QByteArray text = UtvFileText(plan.Conn(), Lane1, QStringLiteral("2019-06"));
    // NULL columns come out as nothing between the semicolons and each line ends in CR LF; the 34
    // bytes are the first line's 26 and the next week's label with its semicolon.
    EXPECT_EQ(text.left(34), QByteArray("2019-06;;;70;12;7;;28;;;\r\n2019-07;"));
    TempDir dir;
    const QString path =
        QDir(dir.path())
            .filePath(CropFileName(plan.Conn(), {QStringLiteral("1"), QStringLiteral(" GRÖN ")},
                                   QStringLiteral(".utv")));
    // The surrounding spaces of the crop code are dropped and its letters, Ö included, kept.
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("GRÖN.utv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    QByteArray bytes;
    QString problem;
    ASSERT_TRUE(ReadBoundedFile(path, kUtvFileLimit, bytes, problem));
    const UtvFileContent content = ParseUtvFile(bytes);
    ASSERT_TRUE(content.Ok()) << content.Problem.toStdString();
    ASSERT_EQ(content.Rows.size(), 3u);
    // The emptied SkordeDag of 2019-06 reads back as no value, not as 0.
    EXPECT_FALSE(content.Rows[0].Values[0]);
    // Into another crop of the lane, whose rows before the week stay.
    plan.AddCrop({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("GRÖN")});
    const CropKey gron{QStringLiteral("1"), QStringLiteral("GRÖN")};
    plan.Insert(QStringLiteral("UtvTid"), {{"HGrupp", gron.HGrupp}, {"IDK", gron.IDK}});
    AddDevRow("1", "2019-02", 1, 1, 1, gron.IDK);
    // Replacing from 2019-03 keeps GRÖN's earlier 2019-02 and writes the file's rows at their own
    // weeks, 06 to 08; an empty result means no problem.
    EXPECT_TRUE(ReplaceDevRowsFrom(plan.Conn(), gron, QStringLiteral("2019-03"), content.Rows)
                    .isEmpty());
    EXPECT_EQ(UtvFileText(plan.Conn(), gron, QStringLiteral("2019-03")), text);
    EXPECT_EQ(CropDevWeeks(plan.Conn(), gron),
              QStringList({"2019-02", "2019-06", "2019-07", "2019-08"}));
}

// Every row the development-time grid stores goes through the file and
// reads back equal, negative nursery and gutter times included (14 days to
// harvest, 7 in germination, "Plantering" at 21 gives 14 and -7).
TEST_F(UtvFileTest, EveryRowTheGridStoresReadsBackEqual)
{
    const struct {
        const char *week;
        int U, G, R;
    } rows[] = {
        {"2011-10", 14, 7, 21}, // gutters -7
        {"2011-11", 70, 28, 7}, // nursery -21
        {"2011-12", 0, 0, 0},
        {"2015-53", 2147483647, -2147483647, 0}, // the widest the columns hold
        {"2016-01", -2147483647, 0, 0},
    };
    for (const auto &r : rows) {
        const QString week = QString::fromLatin1(r.week);
        // Each row's derived weeks and times come from DeriveDevRow rounded to whole numbers, and
        // its harvest day is the day of its week's Monday.
        const DevRowWeeks d =
            DeriveDevRow(week.left(4).toInt(), week.mid(5).toInt(), r.U, r.G, r.R);
        plan.Insert(QStringLiteral("UtvTidRad"),
                    {{"HGrupp", Lane1.HGrupp},
                     {"IDK", Lane1.IDK},
                     {"TmSTPkt", week},
                     {"SkordeDag", IsoMondayDayOfYear(week.left(4).toInt(), week.mid(5).toInt())},
                     {"SkordeVecka", week.mid(5).toInt()},
                     {"UtvTid", r.U},
                     {"TidIGro", r.G},
                     {"UtvInnanRannor", r.R},
                     {"StartVecka", qlonglong(Round(d.StartVecka))},
                     {"UtstVecka", qlonglong(Round(d.UtstVecka))},
                     {"TidIBK", qlonglong(Round(d.TidIBK))},
                     {"PlantVecka", qlonglong(Round(d.PlantVecka))},
                     {"TidIRannor", qlonglong(Round(d.TidIRannor))}});
    }
    const QByteArray text = UtvFileText(plan.Conn(), Lane1, QStringLiteral("2011-01"));
    // Week 2011-10 gives harvest day 66 and week 10, start 8, setting out 9, nursery 14, planting
    // 12 and gutters -7, in the file's field order.
    EXPECT_TRUE(text.startsWith("2011-10;66;10;14;8;7;9;21;14;12;-7\r\n")) << text.toStdString();
    const UtvFileContent content = ParseUtvFile(text);
    ASSERT_TRUE(content.Ok()) << content.BadLine << " " << content.Problem.toStdString();
    plan.AddCrop({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("GRÖN")});
    const CropKey gron{QStringLiteral("1"), QStringLiteral("GRÖN")};
    // Read into another crop and written out again, the text comes back byte for byte, the widest
    // values of 2015-53 and 2016-01 included.
    ASSERT_EQ(ReplaceDevRowsFrom(plan.Conn(), gron, QStringLiteral("2011-01"), content.Rows), "");
    EXPECT_EQ(UtvFileText(plan.Conn(), gron, QStringLiteral("2011-01")), text);
}

// Lanes 1 and 2 both grow ROS: each lane's development times go to a file
// of its own, and each file read back into its lane gives that lane's rows.
TEST_F(UtvFileTest, TwoLanesOfOneCodeEachWriteAndReadBackTheirOwnFile)
{
    TempDir dir;
    const CropKey lane2{QStringLiteral("2"), QStringLiteral("ROS")};
    const QStringList before1 = LaneState("1");
    QStringList names;
    for (const CropKey &crop : {Lane1, lane2}) {
        const QString path =
            QDir(dir.path()).filePath(CropFileName(plan.Conn(), crop, QStringLiteral(".utv")));
        names << QFileInfo(path).fileName();
        ASSERT_EQ(WriteWholeFile(path, UtvFileText(plan.Conn(), crop, QStringLiteral("2019-01"))),
                  QString());
    }
    EXPECT_EQ(names, QStringList({"ROS (bana 1).utv", "ROS (bana 2).utv"}));
    // Every lane's rows are deleted, so lane 2 matches its snapshot at teardown only if its own
    // file restores it.
    plan.Conn().execute(QStringLiteral("DELETE FROM UtvTidRad"));
    for (const CropKey &crop : {Lane1, lane2}) {
        QByteArray bytes;
        QString problem;
        ASSERT_TRUE(ReadBoundedFile(
            QDir(dir.path()).filePath(CropFileName(plan.Conn(), crop, QStringLiteral(".utv"))),
            kUtvFileLimit, bytes, problem));
        const UtvFileContent content = ParseUtvFile(bytes);
        ASSERT_TRUE(content.Ok()) << content.Problem.toStdString();
        EXPECT_EQ(ReplaceDevRowsFrom(plan.Conn(), crop, QStringLiteral("2019-01"), content.Rows),
                  QString());
    }
    EXPECT_EQ(LaneState("1"), before1);
    // Lane 2's rows are checked as they were when the test ends.
}

TEST_F(UtvFileTest, ABadLineIsRefusedWithItsNumberAndTheTableStaysAsItWas)
{
    // In the overflow cases fields 4, 6 and 8 are UtvTid, TidIGro and UtvInnanRannor: gutters
    // 2147483647-(-1)=2147483648 and nursery -2-2147483647=-2147483649 do not fit in 32 bits. The
    // NUL follows the 9 characters of 2019-10;7, so it is character 10.
    struct Case {
        QByteArray text;
        int line;
        const char *problem;
    } cases[] = {
        {"2019-10;1;2;3;4;5;6;7;8;9;10\r\n\r\n2019-11;x;2;3;4;5;6;7;8;9;10\r\n", 3,
         "\"x\" är inget heltal"},
        {"2019-10;1;2;3;4;5;6;7;8;9", 1, "raden har 10 fält i stället för 11"},
        {"2019-54;1;2;3;4;5;6;7;8;9;10", 1, "\"2019-54\" är ingen vecka (ÅÅÅÅ-VV)"},
        {"2019-10;1,5;2;3;4;5;6;7;8;9;10", 1, "\"1,5\" är inget heltal"},
        {"2019-10;;;;;;;;;;\n2019-10;;;;;;;;;;", 2, "vecka 2019-10 finns redan"},
        // Times whose nursery or gutter time the row could not store.
        {"2019-10;;;2147483647;;;;-1;;;", 1, "tiden i rännorna 2147483648 ryms inte i ett heltal"},
        {"2019-10;;;;;;;;;;\r\n2019-11;;;;;2147483647;;-2;;;", 2,
         "tiden i barnkammaren -2147483649 ryms inte i ett heltal"},
        {"2019-10;;;99999999999;;;;;;;", 1, "\"99999999999\" är inget heltal"},
        // The harvest day is a day of the year.
        {"2019-10;-5;;;;;;;;;", 1, "skördedagen -5 ryms inte (0..366)"},
        {"2019-10;367;;;;;;;;;", 1, "skördedagen 367 ryms inte (0..366)"},
        {"2011-99;;;;;;;;;;", 1, "\"2011-99\" är ingen vecka (ÅÅÅÅ-VV)"},
        {"+019-10;;;;;;;;;;", 1, "\"+019-10\" är ingen vecka (ÅÅÅÅ-VV)"},
        {QByteArray("2019-10;7\0;;;;;;;;;", 19), 1,
         "raden har ett styrtecken (kod 0) vid tecken 10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const UtvFileContent content = ParseUtvFile(c.text);
        EXPECT_EQ(content.BadLine, c.line);
        EXPECT_EQ(content.Problem, QString::fromUtf8(c.problem));
        EXPECT_TRUE(content.Rows.empty());
    }
    // A long bad field is quoted by its start only.
    const UtvFileContent longField =
        ParseUtvFile(QByteArray("2019-10;") + QByteArray(5000, '9') + QByteArray(";;;;;;;;;"));
    EXPECT_LT(longField.Problem.size(), 80);
    // Decimal forms of whole numbers are taken.
    EXPECT_TRUE(ParseUtvFile("2019-10;70,0;70.0;;;;;;;;").Ok());
    // A week the crop keeps before the replaced weeks refuses the file.
    const UtvFileContent clash = ParseUtvFile("2019-20;;;;;;;;;;\r\n2019-05;;;;;;;;;;\r\n");
    // The file alone is valid: its weeks differ, whatever their order.
    ASSERT_TRUE(clash.Ok());
    const QStringList before = LaneState("1");
    // The kept week 2019-05 lies before the replacement start 2019-06, so the file's second line
    // clashes with it and the whole replacement is refused.
    EXPECT_EQ(ReplaceDevRowsFrom(plan.Conn(), Lane1, QStringLiteral("2019-06"), clash.Rows),
              QStringLiteral("rad 2: vecka 2019-05 finns redan i tabellen"));
    EXPECT_EQ(LaneState("1"), before);
}

} // namespace
} // namespace brumeo::test
