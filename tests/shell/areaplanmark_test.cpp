// Every window, command, import and transfer that changes the batches or
// the houses leaves the mark "area planning done" clear, in memory and in
// the header file, whatever path its writes take; those that change nothing
// the area planning goes by leave it set.
#include "core/db/maindatamodule.h"
#include "core/dosimport/dosplanimport.h"
#include "core/planfile/planheader.h"
#include "core/rules/houserules.h"
#include "crops/rules/batchbuilder.h"
#include "crops/rules/batchcommands.h"
#include "crops/rules/batchstate.h"
#include "crops/rules/cropcopy.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/data/planningform.h"
#include "devplan/rules/batchestolanes.h"
#include "devplan/rules/batchrangeupdates.h"
#include "devplan/rules/cropfilereader.h"
#include "devplan/rules/cropfilewriter.h"
#include "devplan/rules/devplanrules.h"
#include "devplan/rules/devtimerealign.h"
#include "devplan/rules/hamtaomgangar.h"
#include "devplan/rules/kltcopy.h"
#include "devplan/rules/lanesort.h"
#include "devplan/rules/samequantity.h"
#include "economy/calc/gmcalc.h"
#include "economy/sales/salesimport.h"
#include "lp/import/lpimport.h"
#include "lp/import/plantransfers.h"
#include "tests/core/dossampleplan.h"
#include "tests/devplan/twolane_fixture.h"
#include "tests/lp/lpkeyfixture.h"

#include <QFile>

#include <functional>
#include <memory>

namespace brumeo::test {
namespace {

// The planning window's questions, answered: a new batch at the harvest
// week 30, placed first.
class AnsweredPlanningForm : public PlanningFormQuestions {
public:
    // Both arguments are ignored, so every new batch the lane grid asks about gets the same
    // accepted answer whatever row or data it starts from.
    NewBatchAnswer AskNewLaneBatch(TDevData &, Dataset &) override
    {
        return {true, QStringLiteral("2011-030"), 2.5};
    }
    // Accepted with place 1 whatever mode and count are passed, so neither place question ever
    // stops a command.
    OrderAnswer AskBatchPlace(OrderMode, int) override { return {true, 1}; }
    OrderAnswer AskCropPlace(OrderMode, int) override { return {true, 1}; }
};

// The using-declarations make the base fixture's members public, so the lambdas in the case table,
// which get only an AreaMarkPaths reference, can reach them.
class AreaMarkPaths : public TwoLanePlanTest {
public:
    using TwoLanePlanTest::AddDevRow;
    using TwoLanePlanTest::AddLaneBatch;
    using TwoLanePlanTest::Conn;
    using TwoLanePlanTest::messages;
    using TwoLanePlanTest::Period;
    using TwoLanePlanTest::plan;
    using TwoLanePlanTest::tomatBatches;

    void SetUp() override
    {
        // The houses are added after the base plan exists and before ReadAccessData runs; the
        // messages are cleared last, so boxes from setup do not count towards a case's queued
        // answers.
        TwoLanePlanTest::SetUp();
        plan.AddHouse({.ID = QStringLiteral("A"), .YtaN = 100});
        plan.AddHouse({.ID = QStringLiteral("S"), .YtaN = 50});
        DataModule3->ReadAccessData();
        messages.Clear();
    }
    void TearDown() override
    {
        // The lane module goes first, and the global KData is nulled because it points into kdata,
        // which is destroyed with the fixture.
        lane.reset();
        KData = nullptr;
    }

    // The mark set, as a finished area planning leaves it.
    void SetMark()
    {
        // The flag is set in memory and then written to the header, so both copies start set and
        // each expectation can see its own copy cleared.
        SetCalcFlag(kAreaPlanDone);
        plan.WriteHeader();
    }
    static bool MarkInFile()
    {
        // Reads the header file again rather than memory, so a path that clears only the in-memory
        // flag still fails here.
        return ReadPlanHeaderFile(PlanFile).CalcFlags.contains(kAreaPlanDone);
    }

    // The planning window's module on lane 02, its rules attached.
    Dataset &LaneGrid()
    {
        // Each call makes a new module and drops the last one. The rules are attached and the form
        // set before OpenLane, so every edit to TBHusOmg goes through the planning rules and their
        // questions.
        lane = std::make_unique<TMarvoData>(plan.Mast());
        AttachDevPlanRules(*lane);
        lane->SetForm(&questions);
        lane->OpenLane(QStringLiteral("02"));
        return lane->TBHusOmg;
    }
    TKData &K()
    {
        // The new module is also published in the global KData, which the K series case relies on;
        // TearDown clears it again.
        kdata = std::make_unique<TKData>(plan.Mast());
        KData = kdata.get();
        return *kdata;
    }

    // Lane 01's tomato crop and lane 02's tomato crop, the source and the target of the commands
    // between lanes.
    const CropKey tomat1{QStringLiteral("01"), QStringLiteral("TOMAT-1S")};
    const CropKey tomat2{QStringLiteral("02"), QStringLiteral("TOMAT-2S")};
    // Declared before lane, so it is destroyed after the module that holds a pointer to it.
    AnsweredPlanningForm questions;
    std::unique_ptr<TMarvoData> lane;
    std::unique_ptr<TKData> kdata;
    TempDir files;
};

struct PathCase {
    const char *name;
    // True when the path must clear the mark; false when the mark must still be set afterwards in
    // memory and in the file.
    bool clears;
    // What to arrange before the mark is set (may be empty).
    std::function<void(AreaMarkPaths &)> arrange;
    std::function<void(AreaMarkPaths &)> run;
};

// Gives gtest the case's name in its failure output instead of the struct's raw bytes.
void PrintTo(const PathCase &Case, std::ostream *Out)
{
    *Out << Case.name;
}

class AreaMarkPathTest : public AreaMarkPaths, public ::testing::WithParamInterface<PathCase> {};

TEST_P(AreaMarkPathTest, LeavesTheMarkAsItsChangeDecides)
{
    const PathCase &c = GetParam();
    // Arrangement runs before the mark is set, so its own writes, which may clear the mark, never
    // decide the result.
    if (c.arrange)
        c.arrange(*this);
    SetMark();
    c.run(*this);
    // Both copies are checked: for example, a case with clears false passes only if the flag is
    // still set in memory and in the header file.
    EXPECT_EQ(IsCalcFlag(kAreaPlanDone), !c.clears);
    EXPECT_EQ(MarkInFile(), !c.clears);
}

using P = AreaMarkPaths;

// Each entry is run once by the parameterised test, on a fresh fixture.
const PathCase kPaths[] = {
    // The planning window.
    {"a quantity stored in the lane grid", true, {},
     [](P &p) {
         Dataset &grid = p.LaneGrid();
         grid.Edit();
         grid.FieldByName(QStringLiteral("Antal")).SetAsFloat(60);
         grid.Post();
     }},
    {"a batch added in the lane grid", true, {},
     [](P &p) {
         Dataset &grid = p.LaneGrid();
         // Set before Append, so the module takes the new row as an insert from its navigator.
         p.lane->NavigatorInsert = true;
         grid.Append();
     }},
    {"a batch deleted in the lane grid", true, {}, [](P &p) { p.LaneGrid().Delete(); }},
    {"a comment stored in the lane grid", false, {},
     [](P &p) {
         Dataset &grid = p.LaneGrid();
         grid.Edit();
         grid.FieldByName(QStringLiteral("Kommentar")).SetAsString(QStringLiteral("x"));
         grid.Post();
     }},
    // The core data module's batch dataset, as the crop window's grid posts.
    {"a quantity stored in the batch grid", true, {},
     [](P &p) {
         Dataset &batches = p.plan.Mast().TbAllaOmg;
         // The dataset is opened and closed around the post, so the write is its own and nothing
         // stays open for the later steps of the case.
         batches.Open();
         batches.Edit();
         batches.FieldByName(QStringLiteral("Antal")).SetAsFloat(7);
         batches.Post();
         batches.Close();
     }},
    // The commands on a crop's batches.
    {"the K series", true, {},
     [](P &p) {
         // K() comes first, so the series is made with KData set, and OmgSeqPos is set before the
         // call.
         p.K();
         OmgSeqPos = 1;
         const BatchSeriesResult r = MakeBatchSeries(
             p.plan.Mast(), {.Source = p.tomatBatches[0],
                             .First = P::Period(30),
                             .Last = P::Period(32),
                             .Interval = 1,
                             .Place = 2,
                             .DataView = QStringLiteral("LpData")});
         // Stops here if no batch was made, so a failure names the command instead of showing up
         // as a mark left set.
         ASSERT_GT(r.Made, 0);
     }},
    {"\"Hämta omgångar från annan bana\"", true, {},
     [](P &p) {
         HamtaRequest request;
         request.Source = p.tomat1;
         request.Target = p.tomat2;
         // A count of 0 would mean nothing was fetched, and the case would prove nothing about the
         // mark.
         ASSERT_GT(HamtaOmgangar(p.Conn(), request), 0);
     }},
    {"\"Kopiera omgångar till andra banor\"", true, {},
     [](P &p) {
         ASSERT_GT(
             KopieraOmgangarTill(p.Conn(), {p.tomat1, P::Period(20), P::Period(22), {p.tomat2}})
                 .Copied,
             0);
     }},
    {"\"Lägg samma antal på andra banor\"", true,
     [](P &p) { p.AddLaneBatch(QStringLiteral("02"), QStringLiteral("TOMAT-2S"), 10, 30, 1); },
     [](P &p) {
         // The arranged lane 02 batch at period 10 is the one batch the command can change, so
         // exactly 1 is expected.
         ASSERT_EQ(
             LaggSammaAntal(p.Conn(), {p.tomat1, P::Period(10), P::Period(10), {p.tomat2}}).Changed,
             1);
     }},
    {"planting moved over a range", true,
     [](P &p) {
         // Copies each TOMAT-1S batch's start and end into TmSDel1 and TmSDel2, so the range move
         // has planting to move.
         p.Conn().execute(QStringLiteral("UPDATE Omg SET TmSDel1 = TmSStart, TmSDel2 = TmSSlut"
                                         " WHERE IDK='TOMAT-1S'"));
     },
     [](P &p) {
         const auto r = MoveRangePlanting(p.Conn(), p.tomat1, P::Period(20), P::Period(24), -1, false);
         // The result is checked for presence first and then for a positive moved count.
         ASSERT_TRUE(r && r->Moved > 0);
     }},
    {"a batch realigned to the development-time table", true,
     [](P &p) { p.AddDevRow(QStringLiteral("01"), QStringLiteral("TOMAT-1S"), 20, 42, 5); },
     [](P &p) { RealignBatch(p.Conn(), p.tomatBatches[0], false); }},
    {"the lane's batches sorted", false, {},
     [](P &p) { SortLaneBatches(p.Conn(), QStringLiteral("01"), LaneSortOrder::Chronological); }},
    {"a crop copied with its batches", true, {},
     [](P &p) {
         CropCopyParams s;
         s.HGrupp = QStringLiteral("01");
         s.IDK = QStringLiteral("TOMAT-1S");
         s.NewHGrupp = QStringLiteral("02");
         s.NewIDK = QStringLiteral("TOMAT-2X");
         // The copy goes to lane 02 under the new code TOMAT-2X and takes the batches with it, so
         // batches are added there.
         s.CopyBatches = true;
         ASSERT_TRUE(CopyKlt(p.Conn(), s, true).Done);
     }},
    {"a crop's batches deleted over a range", true, {},
     [](P &p) {
         // Yes is queued before the call because the range delete asks for confirmation before it
         // deletes.
         p.messages.Answer(ModalResult::Yes);
         ASSERT_TRUE(DeleteBatchRange(p.Conn(), {QStringLiteral("01"), QStringLiteral("GURKA"),
                                                 P::Period(5), P::Period(6), 1}));
     }},
    {"every batch shifted", true, {},
     [](P &p) {
         p.plan.Header().AktHusGrupp = QStringLiteral("0");
         ASSERT_TRUE(ShiftAllBatches(p.plan.Mast(), 1));
     }},
    // Imports.
    {"a crop data file read into another lane", true, {},
     [](P &p) {
         // A round trip: TOMAT-1S is written as file text in the Lp form, parsed with this plan's
         // own layout and read into lane 07.
         const QByteArray file = CropFileText(p.Conn(), p.tomat1, CropFileForm::Lp, true);
         const CropFileLayout layout = CropFileLayoutOf(p.Conn());
         const CropFileContent content = ParseCropFile(file, layout, CropFilePlanOf(p.Conn()));
         ASSERT_TRUE(content.Ok());
         ReadWinKultData(p.Conn(), layout, content, {QStringLiteral("07"), 1, 1});
     }},
    {"an old DOS plan's crop data", true, {},
     [](P &p) {
         DosPlan dos;
         // The sample DOS plan is saved in the temporary folder, which gives gnd.txt a file to
         // read.
         dos.Save(p.files);
         ReadDosKultData(p.Conn(), p.files.file(QStringLiteral("gnd.txt")));
     }},
    {"the plan synchronised with the sales file", true,
     [](P &p) { p.Conn().execute(QStringLiteral("UPDATE Omg SET ResR4 = 7 WHERE IDK='GURKA'")); },
     [](P &p) { RunSalesPlanUpdate(p.Conn(), SalesPlanUpdate::Synchronise); }},
    // The transfers between the plan versions.
    {"the LP optimum made the current plan", true,
     [](P &p) {
         // Each LPAntal is made one more than Antal, so the transfer really changes the
         // quantities; the header is written with group 0 before the run.
         p.Conn().execute(QStringLiteral("UPDATE Omg SET LPAntal = Antal + 1"));
         p.plan.Header().AktHusGrupp = QStringLiteral("0");
         p.plan.WriteHeader();
     },
     [](P &p) {
         p.messages.Answer(ModalResult::Yes);
         ASSERT_TRUE(RunPlanTransfer(p.Conn(), PlanTransfer::LPtoAntal));
     }},
    {"the LP solution read into the current plan", true, {},
     [](P &p) {
         // The solver's report: lane 02's batch (place 14) gets 7.
         WriteLpKeyOfPlan(p.Conn(), p.files.path());
         const QString path = p.files.file(QStringLiteral("WINLINDO.OUT"));
         QFile report(path);
         ASSERT_TRUE(report.open(QIODevice::WriteOnly));
         report.write("LP OPTIMUM FOUND AFTER 3 ITERATIONS\r\n\r\n        OBJECTIVE VALUE  1.0"
                      "\r\n        VARIABLES 1\r\n        ITERATIONS 3\r\n\r\n"
                      "VARIABLE   VALUE   COST\r\nOMG14        7.0   0.000000\r\n\r\n");
         report.close();
         // Exactly one batch is written from the report.
         ASSERT_EQ(ReadLP(p.Conn(), LpImportInFolder(p.files.path(), true)).Written, 1);
     }},
    {"the current plan kept in the archive", false, {},
     [](P &p) {
         // Lane 02's crop has no plants per tray: its batch is passed over,
         // as a second question says.
         p.messages.Answer(ModalResult::Yes).Answer(ModalResult::Yes);
         // Expected not to clear: keeping the plan in the archive leaves the batches the area
         // planning reads as they were.
         ASSERT_TRUE(RunPlanTransfer(p.Conn(), PlanTransfer::AntalToMem));
     }},
    // Calculations store results only.
    {"a gross-margin run", false,
     [](P &p) {
         // Two work rows for lane 02's crop, with a yield only on row 2, so the gross-margin run
         // has something to compute.
         for (int r = 1; r <= 2; ++r)
             p.plan.AddWorkRow({.HGrupp = QStringLiteral("02"),
                                .IDK = QStringLiteral("TOMAT-2S"),
                                .RadNr = r,
                                .Skord = r == 2 ? 100.0 : 0.0});
     },
     [](P &p) {
         TGMCalc1(p.plan.Mast().Calc()).InKalk(false);
         // The run must really store results in TB; otherwise the mark left set would prove
         // nothing.
         ASSERT_NE(p.Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg WHERE TB IS NOT NULL"))
                       .toInt(),
                   0);
     }},
    // Houses.
    {"a house deleted that a batch stood in", true,
     [](P &p) {
         // Gives GURKA's batches an HVal, so a batch stands in a house when the house is deleted.
         p.Conn().execute(QStringLiteral("UPDATE Omg SET HVal = '1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 '"
                                         " WHERE IDK = 'GURKA'"));
     },
     [](P &p) {
         // The house rules are attached before the delete and Yes is queued for their question;
         // one house left proves that A was deleted.
         AttachHouseRules(p.plan.Mast());
         Dataset &hus = p.plan.Mast().TbHus;
         hus.Open();
         ASSERT_TRUE(hus.Locate(QStringLiteral("ID"), QStringLiteral("A")));
         p.messages.Answer(ModalResult::Yes);
         hus.Delete();
         hus.Close();
         ASSERT_EQ(p.Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM Hus")).toInt(), 1);
     }},
    {"a house made smaller", true, {},
     [](P &p) {
         Dataset &hus = p.plan.Mast().TbHus;
         hus.Open();
         hus.Locate(QStringLiteral("ID"), QStringLiteral("A"));
         hus.Edit();
         // House A shrinks from the 100 given in SetUp to 90.
         hus.FieldByName(QStringLiteral("YtaN")).SetAsFloat(90);
         hus.Post();
         hus.Close();
     }},
};

INSTANTIATE_TEST_SUITE_P(Paths, AreaMarkPathTest, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<PathCase> &info) {
                             // The index is the test name because case names hold spaces, quotes
                             // and non-ASCII letters, which gtest does not allow in names; PrintTo
                             // still shows the name.
                             return std::to_string(info.index);
                         });

} // namespace
} // namespace brumeo::test

