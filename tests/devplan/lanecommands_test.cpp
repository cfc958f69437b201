// The lane family and the commands that carry a crop's work to the other
// crops of its family: same quantity, batches and development-time rows to
// other lanes, and batches fetched from another lane.
#include "devplan/rules/batchestolanes.h"
#include "devplan/rules/devrowstolanes.h"
#include "devplan/rules/hamtaomgangar.h"
#include "devplan/rules/lanefamily.h"
#include "devplan/rules/samequantity.h"
#include "tests/devplan/twolane_fixture.h"

namespace brumeo {
namespace {

using test::ColumnTexts;

// A checked target gets a trailing "+", so one list checks both which crops are offered and which
// are preselected.
QStringList Codes(const std::vector<LaneTarget> &Targets)
{
    QStringList codes;
    for (const LaneTarget &t : Targets)
        codes << t.Crop.IDK + (t.Checked ? QStringLiteral("+") : QString());
    return codes;
}

class LaneCommandTest : public test::TwoLanePlanTest {
protected:
    // The two crops of the fixture, one in lane 01 and one in lane 02.
    const CropKey tomat1{QStringLiteral("01"), QStringLiteral("TOMAT-1S")};
    const CropKey tomat2{QStringLiteral("02"), QStringLiteral("TOMAT-2S")};
};

// A code with a dash keeps everything up to the dash. Without one it keeps its first four
// characters. LIKE's "_" and "%" are escaped with a backslash, so "R_%S" gives "R\_\%S%".
TEST(LaneFamilyPatternTest, ACodeWithoutADashFormsItsFamilyFromItsFirstFourCharacters)
{
    EXPECT_EQ(LaneFamilyPattern(QStringLiteral("AB-12")), "AB-%");
    EXPECT_EQ(LaneFamilyPattern(QStringLiteral("ROS7X")), "ROS7%");
    EXPECT_EQ(LaneFamilyPattern(QStringLiteral("R_%S")), "R\\_\\%S%");
}

TEST_F(LaneCommandTest, TheFamilyHasTheCropsOfThePatternAndTheSameHolesPerGutter)
{
    // Pattern "ROS7%": ROS7X matches. ROS8 does not match. ROS7Y matches but has 12 holes per
    // gutter instead of 12.5, so the family holds only ROS7X.
    AddLaneCrop(QStringLiteral("01"), QStringLiteral("ROS7"), 12.5);
    AddLaneCrop(QStringLiteral("02"), QStringLiteral("ROS7X"), 12.5);
    AddLaneCrop(QStringLiteral("02"), QStringLiteral("ROS8"), 12.5);
    AddLaneCrop(QStringLiteral("03"), QStringLiteral("ROS7Y"), 12);
    // "_" and "%" of a code are its own characters, not wildcards.
    AddLaneCrop(QStringLiteral("01"), QStringLiteral("R_S1"), 12.5);
    // RXS1 would match an unescaped "R_S1%", so the empty result shows the underscore is taken as
    // a plain character.
    AddLaneCrop(QStringLiteral("02"), QStringLiteral("RXS1"), 12.5);
    const CropKey ros7{QStringLiteral("01"), QStringLiteral("ROS7")};
    EXPECT_EQ(Codes(LaneTargets(Conn(), ros7, LaneCommand::SameQuantity, QString())),
              QStringList({"ROS7X"}));
    EXPECT_TRUE(LaneTargets(Conn(), {QStringLiteral("01"), QStringLiteral("R_S1")},
                            LaneCommand::SameQuantity, QString())
                    .empty());
    // A HalPerRanna of 12,5 matches 12.5.
    EXPECT_EQ(Codes(LaneTargets(Conn(), tomat1, LaneCommand::SameQuantity, Period(4))),
              QStringList({"TOMAT-2S+"}));
    // The same target is preselected for SameQuantity at Period(4) but not for this command or for
    // DevRowsToLanes.
    EXPECT_EQ(Codes(LaneTargets(Conn(), tomat1, LaneCommand::BatchesToLanes, Period(14))),
              QStringList({"TOMAT-2S"}));
    EXPECT_EQ(Codes(LaneTargets(Conn(), tomat1, LaneCommand::DevRowsToLanes, "2011-10")),
              QStringList({"TOMAT-2S"}));
    // The range points are the end periods of TOMAT-1S's batches, 20, 22 and 24.
    EXPECT_EQ(LaneRangePoints(Conn(), tomat1, LaneCommand::BatchesToLanes),
              QStringList({Period(20), Period(22), Period(24)}));
}

TEST_F(LaneCommandTest, SameQuantityGoesToTheFirstBatchOfTheDayAndNamesTheMissingOnes)
{
    // Lane 02 has two batches starting on day 12 and none on day 14.
    const int first = AddLaneBatch(QStringLiteral("02"), QStringLiteral("TOMAT-2S"), 12, 30, 1);
    const int second = AddLaneBatch(QStringLiteral("02"), QStringLiteral("TOMAT-2S"), 12, 32, 1);
    // The different ID tells the second day-12 batch apart from the first, which is the only one
    // expected to take the quantity.
    Conn().execute(QStringLiteral("UPDATE Omg SET ID='2011-012b' WHERE Recnum=?"), {second});
    const QStringList before = Everything();
    // The range 12 to 14 covers the source's batches starting on those days. The one of day 14 has
    // no counterpart in lane 02, so it is listed as missing.
    const SameQuantityResult r =
        LaggSammaAntal(Conn(), {tomat1, Period(12), Period(14), {tomat2}});
    EXPECT_EQ(r.Changed, 1);
    ASSERT_EQ(r.Missing.size(), 1);
    EXPECT_TRUE(r.Missing[0].startsWith(QStringLiteral("Omgången TOMAT-1S")));
    EXPECT_TRUE(r.Missing[0].endsWith(QStringLiteral(" saknas i TOMAT-2S (bana 02)")));
    // The first day-12 batch takes 101; the second keeps its 1.
    EXPECT_EQ(Value("SELECT Antal FROM Omg WHERE Recnum=?", {first}).toDouble(), 101);
    EXPECT_EQ(Value("SELECT Antal FROM Omg WHERE Recnum=?", {second}).toDouble(), 1);
    // Only Antal of that one batch changed.
    QStringList after = Everything();
    int differing = 0;
    // Compares the snapshots row by row, so one differing row means nothing else was written.
    for (qsizetype i = 0; i < after.size(); ++i)
        differing += after[i] != before[i];
    EXPECT_EQ(differing, 1);
}

TEST_F(LaneCommandTest, BatchesToTwoLanesTakeEachLanesNextNumbersAndReplaceTheRange)
{
    // Lane 02's batch outside the range is number 1; lane 03 keeps its
    // number 7 and loses its number 8 with the range.
    Conn().execute(QStringLiteral("UPDATE Omg SET OmgNr=1 WHERE IDK='TOMAT-2S'"));
    // TOMAT-3S's batch ending 22 lies in the range 20–22 and is replaced; the batch ending 8 is
    // kept.
    AddLaneCrop(QStringLiteral("03"), QStringLiteral("TOMAT-3S"), 12.5);
    const int inRange = AddLaneBatch(QStringLiteral("03"), QStringLiteral("TOMAT-3S"), 6, 22, 7);
    const int kept = AddLaneBatch(QStringLiteral("03"), QStringLiteral("TOMAT-3S"), 2, 8, 7);
    // The CASE sets the in-range batch to number 8 and the kept one to 7. The lane values L3 and 3
    // are what the copies must take over.
    Conn().execute(QStringLiteral("UPDATE Omg SET HusVal0='L3', KNr=3, Kommentar='',"
                                  " OmgNr=CASE Recnum WHEN ? THEN 8 WHEN ? THEN 7 END"
                                  " WHERE IDK='TOMAT-3S'"),
                   {inRange, kept});
    const CropKey tomat3{QStringLiteral("03"), QStringLiteral("TOMAT-3S")};
    const BatchesToLanesResult r =
        KopieraOmgangarTill(Conn(), {tomat1, Period(20), Period(22), {tomat2, tomat3}});
    // Four copies: the two source batches ending 20 and 22, for each of the two lanes.
    EXPECT_EQ(r.Copied, 4);
    EXPECT_TRUE(r.Skipped.isEmpty());
    EXPECT_EQ(ColumnTexts(Conn(), QStringLiteral("SELECT IFNULL(OmgNr,'-')||':'||TmSSlut||':'||Antal FROM Omg"
                                                 " WHERE IDK='TOMAT-2S' ORDER BY Rnum")),
              QStringList({"1:2011-014:50.0", "2:2011-020:100.0", "3:2011-022:101.0"}));
    // The third lane: its batch in the range is gone, its numbers go on
    // from the batch it keeps, the pattern's lane values and a blank
    // comment.
    EXPECT_EQ(ColumnTexts(Conn(), QStringLiteral("SELECT IFNULL(OmgNr,'-')||':'||TmSSlut||':'||HusVal0||':'"
                                                 "||KNr||':'||Kommentar FROM Omg"
                                                 " WHERE IDK='TOMAT-3S' ORDER BY Rnum")),
              QStringList({"7:2011-008:L3:3:", "8:2011-020:L3:3: ", "9:2011-022:L3:3: "}));
    // Each copy has its source's rows, under its own number; the order is
    // dense again.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OmgRad r JOIN Omg o ON o.Recnum=r.OmgRnum"
                    " WHERE o.IDK='TOMAT-3S' AND o.OmgNr>7 AND r.IDK='TOMAT-3S'"
                    " AND r.OmgNr=o.OmgNr")
                  .toInt(),
              4);
    // Maximum, distinct count and row count all being 19 means the places run 1 to 19 with no gap
    // and no repeat.
    EXPECT_EQ(Value("SELECT MAX(Rnum)||':'||COUNT(DISTINCT Rnum)||':'||COUNT(*) FROM Omg").toString(),
              "19:19:19");
}

TEST_F(LaneCommandTest, ALaneWithoutBatchesIsSkippedWithItsMessage)
{
    AddLaneCrop(QStringLiteral("03"), QStringLiteral("TOMAT-3S"), 12.5);
    const CropKey tomat3{QStringLiteral("03"), QStringLiteral("TOMAT-3S")};
    const QStringList before = Everything();
    const BatchesToLanesResult r =
        KopieraOmgangarTill(Conn(), {tomat1, Period(20), Period(20), {tomat3}});
    EXPECT_EQ(r.Skipped, QStringList({QStringLiteral("TOMAT-3S (bana 03)")}));
    // TOMAT-2S has batches, so adding it to the targets does not change the list.
    EXPECT_EQ(LanesWithoutBatches(Conn(), {tomat1, Period(20), Period(20), {tomat2, tomat3}}),
              r.Skipped);
    EXPECT_EQ(Everything(), before);
    // A range in which the crop has no batch replaces nothing.
    EXPECT_FALSE(KopieraOmgangarTill(Conn(), {tomat1, Period(13), Period(19), {tomat2}}).Done);
    EXPECT_EQ(Everything(), before);
}

TEST_F(LaneCommandTest, DevRowsKeepTheLanesOutcomeAndAddMissingWeeksUnderTheLanesKey)
{
    // Lane 02 gets an UtvTid row and its own week-11 row with outcome 9; lane 03 has neither.
    Conn().execute(QStringLiteral("INSERT INTO UtvTid(HGrupp, IDK) VALUES ('02','TOMAT-2S')"));
    AddDevRow(QStringLiteral("02"), QStringLiteral("TOMAT-2S"), 11, 1, 9);
    AddLaneCrop(QStringLiteral("03"), QStringLiteral("TOMAT-3S"), 12.5); // no table at all
    const CropKey tomat3{QStringLiteral("03"), QStringLiteral("TOMAT-3S")};
    const DevRowsToLanesResult r =
        KopieraMallTill(Conn(), {tomat1, "2011-11", "2011-12", {tomat2, tomat3}});
    // One row updated (lane 02's week 11) and three added (lane 02's week 12 and both of lane 03's
    // weeks). Times 51 and 52 come from the source, and the outcome 5 is the value each added row
    // shows.
    EXPECT_EQ(r.Updated, 1);
    EXPECT_EQ(r.Added, 3);
    EXPECT_EQ(ColumnTexts(Conn(), QStringLiteral("SELECT HGrupp||':'||TmSTPkt||':'||UtvTid||':'"
                                                 "||UtvTidUtfall FROM UtvTidRad WHERE IDK<>"
                                                 "'TOMAT-1S' ORDER BY IDK, TmSTPkt")),
              QStringList({"02:2011-11:51:9", "02:2011-12:52:5", "03:2011-11:51:5",
                           "03:2011-12:52:5"}));
}

TEST_F(LaneCommandTest, FetchingTakesOnlyNewerBatchesToThePlaceChosen)
{
    // TOMAT-2S's last batch ends on day 14; TOMAT-1S's are all newer but
    // one, which is given an older identifier.
    Conn().execute(QStringLiteral("UPDATE Omg SET ID='00001' WHERE Recnum=?"), {tomatBatches[0]});
    // HamtaSources offers only TOMAT-1S, the one family crop with newer batches.
    EXPECT_EQ(HamtaSources(Conn(), tomat2).size(), 1u);
    HamtaRequest request;
    request.Source = tomat1;
    request.Target = tomat2;
    request.HusVal = {QStringLiteral("GK"), QStringLiteral("2B BS"), QStringLiteral("2R S")};
    request.HVal = QStringLiteral("1 2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 ");
    request.Place = 1; // "Först"
    // Place 1 puts the two fetched batches at places 1 and 2, numbered 1 and 2 under lane 02, with
    // the request's house rows and HVal. TOMAT-2S's own batch moves to 16 and keeps its empty
    // number and its own values.
    EXPECT_EQ(HamtaOmgangar(Conn(), request), 2);
    EXPECT_EQ(ColumnTexts(Conn(), QStringLiteral("SELECT Rnum||':'||IFNULL(OmgNr,'-')||':'||HGrupp||':'||"
                                                 "IFNULL(HusVal2,'')||':'||TRIM(HVal) FROM Omg WHERE "
                                                 "IDK='TOMAT-2S' ORDER BY Rnum")),
              QStringList({"1:1:02:2R S:1 2 3 0 0 0 0 0 0 0 0 0 0 0 0 0",
                           "2:2:02:2R S:1 2 3 0 0 0 0 0 0 0 0 0 0 0 0 0", "16:-:02::0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"}));
    // Six rows: those of the two fetched batches and of TOMAT-2S's own batch.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OmgRad WHERE IDK='TOMAT-2S'").toInt(), 6);
    // A second fetch finds nothing newer.
    EXPECT_TRUE(HamtaSources(Conn(), tomat2).empty());
}

} // namespace
} // namespace brumeo
