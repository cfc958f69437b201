// The crop copy of the planning forms: the dialog's proposals and the copy
// of a crop of another lane into the current lane.
#include "devplan/rules/kltcopy.h"
#include "devplan/rules/lanesetup.h"
#include "core/db/maindatamodule.h"
#include "core/model/planloader.h"
#include "tests/devplan/twolane_fixture.h"

namespace brumeo {
namespace {

using test::ColumnTexts;

// ProposeKltCopy replaces the digits after the source's dash with the lane number, leading zero
// dropped: "TOMAT-1S" in lane "02" gives "TOMAT-2S", and in lane "0" "X-3G" gives "X-G". The name
// joins the code's part before the dash, "bana", the lane number and a word for the letter suffix
// (S gives "sommar", G "glest"), so an empty lane number leaves two spaces.
TEST(KltCopyProposalTest, ASourceWithADashProposesTheLanesCodeNameAndHouseRows)
{
    // current is what the dialog's fields hold before the proposal; expected is the proposal the
    // case must get back.
    struct Case {
        const char *source, *lane;
        KltCopyProposal current, expected;
    };
    // The lane's own house rows, as LaneHouseRows gives them.
    const std::array<QString, 3> laneRows = {"GK", "2B BS", "2R S"};
    const Case cases[] = {
        {"TOMAT-1S", "02", {"A", "B", {}}, {"TOMAT-2S", "TOMAT bana 2 sommar", laneRows}},
        {"X-3G", "0", {}, {"X-G", "X bana  glest", laneRows}},
        {"ROS-1", "12", {}, {"ROS-12", "ROS bana 12", laneRows}},
        // Without a dash code and name stay; typed rows are kept.
        {"ROS7", "03", {"K", "N", {"7A", "", "X"}}, {"K", "N", {"7A", "2B BS", "X"}}},
    };
    // SCOPED_TRACE names the source in a failure, since all cases share one body.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        const KltCopyProposal p = ProposeKltCopy(
            QString::fromUtf8(c.source), QString::fromLatin1(c.lane), c.current, laneRows);
        EXPECT_EQ(p.Code, c.expected.Code);
        EXPECT_EQ(p.Name, c.expected.Name);
        EXPECT_EQ(p.Rows, c.expected.Rows);
    }
}

// The rows proposed for a crop new to a lane name the lane's own houses by
// their roles, and the plan's germination chamber GK where it has one
// (else the nursery): never a house the plan lacks.
using LaneHouseRowsTest = test::TwoLanePlanTest;

// The houses' fields give their roles: RannAnt makes 2R a gutter house, BrickorIBK makes 2B a
// nursery, and YtaB of 0 marks S and BS as the houses written after them.
TEST_F(LaneHouseRowsTest, TheProposedHouseRowsAreTheLanesOwnHouses)
{
    const int gutter = plan.AddHouse({.ID = QStringLiteral("2R"), .RannAnt = 20});
    const int nursery = plan.AddHouse({.ID = QStringLiteral("2B"), .BrickorIBK = 300});
    const int spill = plan.AddHouse({.ID = QStringLiteral("S"), .YtaB = 0});
    const int nurserySpill = plan.AddHouse({.ID = QStringLiteral("BS"), .YtaB = 0});
    // Only lane 02 gets these houses, so lane 01 has none of its own.
    for (int h : {gutter, nursery, spill, nurserySpill})
        plan.AddGroupMember(QStringLiteral("02"), h, 1);
    // The houses are loaded again after the inserts; the expectations below are checked against
    // the reloaded set.
    plan.Mast().Loader().LoadHus();
    using Rows = std::array<QString, 3>;
    // Without GK the first row is the nursery 2B. Lane 01 has no houses, so all three rows are
    // empty.
    EXPECT_EQ(LaneHouseRows(Conn(), QStringLiteral("02")), (Rows{"2B", "2B BS", "2R S"}));
    EXPECT_EQ(LaneHouseRows(Conn(), QStringLiteral("01")), (Rows{"", "", ""}));
    // GK belongs to no lane, yet it becomes the first row of both lanes, lane 01 included.
    plan.AddHouse({.ID = QStringLiteral("GK")});
    plan.Mast().Loader().LoadHus();
    EXPECT_EQ(LaneHouseRows(Conn(), QStringLiteral("02")), (Rows{"GK", "2B BS", "2R S"}));
    EXPECT_EQ(LaneHouseRows(Conn(), QStringLiteral("01")), (Rows{"GK", "", ""}));
}

class KltCopyTest : public test::TwoLanePlanTest {
protected:
    // Copies TOMAT-1S of lane 01 to lane 02 as TOMAT-2X at crop place 2, with its batches placed
    // from 10 on and shifted two periods later.
    CropCopyParams Params()
    {
        CropCopyParams s;
        s.HGrupp = QStringLiteral("01");
        s.IDK = QStringLiteral("TOMAT-1S");
        s.NewHGrupp = QStringLiteral("02");
        s.NewIDK = QStringLiteral("TOMAT-2X");
        s.NewNamn = QStringLiteral("TOMAT bana 2");
        s.Place = 2;
        s.CopyBatches = true;
        s.BatchPlace = 10;
        s.Shift = 2;
        // LaneHouses is optional; the test outside line production resets it, and the copy then
        // keeps the source template's house rows.
        s.LaneHouses = CropCopyParams::Houses{{QStringLiteral("GK"), QStringLiteral("2B BS"),
                                             QStringLiteral("2R S")},
                                            QStringLiteral("1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ")};
        return s;
    }
};

// Values are checked as text, so a real that had drifted would not read "2.5" or "3.5".
TEST_F(KltCopyTest, ShiftedBatchesGoBeforePlaceTenAndTemplateRealsStayExact)
{
    const CropCopyResult r = CopyKlt(Conn(), Params(), true);
    ASSERT_TRUE(r.Done);
    EXPECT_EQ(r.Batches, 3);
    const QString copy = QStringLiteral(" WHERE HGrupp='02' AND IDK='TOMAT-2X'");
    EXPECT_EQ(ColumnTexts(Conn(), "SELECT Tid FROM OdlRad" + copy + " ORDER BY RadNr"),
              QStringList({"2.5", "3.5"}));
    // Counts the copy's OdlRad rows that point to any record other than the copy's own Odl row;
    // zero means each of them was tied to the new Odl.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OdlRad" + copy
                    + " AND OdlRnum<>(SELECT Recnum FROM Odl" + copy + ")")
                  .toInt(),
              0);
    // Rnum 2 is the Place given, and the comment is a single blank.
    EXPECT_EQ(Value("SELECT Lista||'|'||Rnum||'|'||Kommentar FROM Klt" + copy).toString(),
              "eko|2| ");
    // Three copies at 10, 11, 12 in source order, two periods later; the
    // batches from place 10 on move down by three.
    EXPECT_EQ(ColumnTexts(Conn(), "SELECT Rnum||':'||OmgNr||':'||TmSStart||':'||HusVal0 FROM Omg"
                                      + copy + " ORDER BY Rnum"),
              QStringList({"10:1:2011-012:GK", "11:2:2011-014:GK", "12:3:2011-016:GK"}));
    // The source's rows at 10/20, 12/22 and 14/24 are each moved by the shift of 2.
    EXPECT_EQ(ColumnTexts(Conn(), "SELECT TmSTPkt FROM OmgRad" + copy + " ORDER BY OmgRnum, RadNr"),
              QStringList({"2011-012", "2011-022", "2011-014", "2011-024", "2011-016",
                           "2011-026"}));
    // TOMAT-2S's batch was at place 14; the three copies inserted at 10 push it to 17.
    EXPECT_EQ(ColumnTexts(Conn(), QStringLiteral("SELECT Rnum FROM Omg WHERE IDK='TOMAT-2S'")),
              QStringList({"17"}));
    // Seventeen distinct places show that no two batches share a place after the insert.
    EXPECT_EQ(Value("SELECT COUNT(DISTINCT Rnum) FROM Omg").toInt(), 17);
}

TEST_F(KltCopyTest, OutsideLineProductionTheBatchesTakeTheSourceTemplatesHouseRows)
{
    CropCopyParams params = Params();
    params.LaneHouses.reset();
    params.Shift = 0;
    // With Shift 0 and no lane houses, the batches keep the template's rows A, B, C, and no Lista
    // is written.
    ASSERT_TRUE(CopyKlt(Conn(), params, false).Done);
    EXPECT_EQ(ColumnTexts(Conn(), QStringLiteral("SELECT HusVal0||HusVal1||HusVal2 FROM Omg"
                                                 " WHERE IDK='TOMAT-2X'")),
              QStringList({"ABC", "ABC", "ABC"}));
    EXPECT_TRUE(Value(QStringLiteral("SELECT Lista FROM Klt WHERE IDK='TOMAT-2X'")).isNull());
}

// A shift of 127 moves the third end from 24 to 151, past period 150. The axis runs 52 periods in
// 2011, 52 in 2012 and 46 in 2013, which is why the last period is 2013-046.
TEST_F(KltCopyTest, ARefusedOrFailingCopyLeavesThePlanAsItWas)
{
    // The source's batches start in periods 10, 12, 14 and end in 20, 22,
    // 24 of an axis of 150: a shift of 127 takes only the third's end off.
    struct Case {
        const char *name;
        std::function<void(CropCopyParams &)> change;
        const char *sql;  // run before the copy
        bool throws;      // the database refuses a write
        const char *says; // the refusal's text
    };
    // The first case shows that the code check ignores case, since "tomat-2s" clashes with the
    // lane's TOMAT-2S.
    const Case cases[] = {
        {"a code the lane has", [](CropCopyParams &s) { s.NewIDK = "tomat-2s"; }, nullptr, false,
         "Kulturkoden tomat-2s finns redan i husgrupp 02."},
        {"an empty code", [](CropCopyParams &s) { s.NewIDK = " "; }, nullptr, false,
         "Kopian måste ha en kulturkod."},
        {"a source that does not exist", [](CropCopyParams &s) { s.IDK = "TOMAT-9"; }, nullptr,
         false, "Kulturen som skulle kopieras finns inte."},
        {"a failing batch row in the middle", [](CropCopyParams &) {},
         "CREATE TRIGGER Fail BEFORE INSERT ON OmgRad WHEN NEW.IDK='TOMAT-2X' AND NEW.OmgNr=2"
         " BEGIN SELECT RAISE(ABORT, 'no'); END",
         true, nullptr},
        {"a shift taking the last batch off the axis",
         [](CropCopyParams &s) { s.Shift = 127; },
         "UPDATE Omg SET OmgNr=Rnum WHERE IDK='TOMAT-1S'", false,
         "Omgång TOMAT-1S 11014·11024 (nummer 3) kan inte kopieras med förskjutningen.\n"
         "Förskjutningen skulle flytta omgången utanför tidsaxeln. Inget har ändrats.\n"
         "Slut 2011-024 skulle hamna efter tidsaxelns sista period 2013-046."},
        {"a shift taking the first batch before the axis, its code in two lanes",
         [](CropCopyParams &s) { s.Shift = -10; },
         "INSERT INTO Klt(HGrupp, IDK, Namn, Rnum) VALUES ('02', 'TOMAT-1S', 'x', 99)", false,
         "Omgång TOMAT-1S (bana 01) 11010·11020 (nummer 1) kan inte kopieras med"
         " förskjutningen.\n"
         "Förskjutningen skulle flytta omgången utanför tidsaxeln. Inget har ändrats.\n"
         "Start 2011-010 skulle hamna före tidsaxelns första period 2011-001."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping the trigger first keeps the failing case's trigger from reaching the cases
        // after it.
        Conn().execute(QStringLiteral("DROP TRIGGER IF EXISTS Fail"));
        if (c.sql)
            Conn().execute(QString::fromLatin1(c.sql));
        // The snapshot is taken after the case's own SQL, so only the copy's writes are compared.
        const QStringList before = Everything();
        CropCopyParams params = Params();
        c.change(params);
        // The message count is cleared so that the single message checked belongs to this case.
        messages.Clear();
        if (c.throws) {
            // A throwing copy is checked for no message; what matters is that the plan is
            // unchanged.
            EXPECT_ANY_THROW(CopyKlt(Conn(), params, true));
        } else {
            EXPECT_FALSE(CopyKlt(Conn(), params, true).Done);
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_EQ(messages.Last().text, QString::fromUtf8(c.says));
        }
        EXPECT_EQ(Everything(), before);
    }
}

} // namespace
} // namespace brumeo
