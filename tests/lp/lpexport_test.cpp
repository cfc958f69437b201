// The LP export on a small plan: the model read through the gross-margin
// engine, the scripts in the program folder, the starting sizes, the
// refusals that leave nothing behind, and a solve of the written script.

#include "core/messages.h"
#include "core/model/calcstate.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/installfile.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "lp/lpcommands.h"
#include "lp/lpexportcommand.h"
#include "lp/model/lperrors.h"
#include "lp/model/lpexport.h"
#include "lp/model/lpsolverrun.h"
#include "platform/db/transaction.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/fulldisk.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace brumeo {
namespace {

// The test's folder as the program folder, with the solver program in it,
// while the object lives.
class SolverInProgramFolder {
public:
    explicit SolverInProgramFolder(const test::TempDir &Dir) : startDir_(StartDir)
    {
        EXPECT_TRUE(QFile::link(QStringLiteral(BRUMEO_APP_DIR "/brumeo-lpsolver"),
                                Dir.file(QStringLiteral("brumeo-lpsolver"))));
        StartDir = Dir.path();
    }
    ~SolverInProgramFolder() { StartDir = startDir_; }

private:
    QString startDir_;
};

// Crop K of three rows, 10, 20 and 30 plants a m² (100, 50 and 33.33 m²
// a thousand plants) and 2 hours a thousand plants each, the last row
// harvesting.
void AddCropK(test::FixturePlan &plan)
{
    plan.AddCrop({.IDK = QStringLiteral("K"), .KulturTyp = 1});
    for (int r = 1; r <= 3; ++r)
        plan.Insert(QStringLiteral("ArbRad"), {{"HGrupp", "0"},
                                               {"IDK", "K"},
                                               {"RadNr", r},
                                               {"Yta", 10.0 * r},
                                               {"Timmar", 2.0},
                                               {"ArealTyp", "1"},
                                               {"AktAntal", 1000.0},
                                               {"Skord", r == 3 ? 100.0 : 0.0},
                                               {"Ettor", 100.0}});
}

// A week plan from 2011-001 over 200 periods, the plan starting at slot 20
// (linear, 52 plan and 104 screen periods); one house of 1000 m² of area
// type 1; crop K of three rows, the last harvesting; product P priced 5.
// Batch 1 runs at the plan start, batches 2 and 3 start in the plan.
class LpExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plan.AddTimeAxis(2011, 1, 200, 53, 20);
        plan.AddHouse({.ID = QStringLiteral("H1"), .YtaN = 1000, .YtaB = 1100});
        plan.AddProduct(QStringLiteral("P"));
        {
            Transaction tx(plan.Conn());
            for (int p = 1; p <= 200; ++p) {
                plan.AddPrice(QStringLiteral("P"), T(p), 5);
                TimeAxis[p].EgetArbete = 30;
            }
            plan.Conn().execute(QStringLiteral("UPDATE TidAxel SET EgetArbete = 30"));
            tx.commit();
        }
        AddCropK(plan);
        Batch(1, 15);
        Batch(2, 25);
        Batch(3, 30);
        Gnd.Linjar = true;
        Gnd.LPArbete = true;
        SetCalcFlag(kAreaPlanDone);
        plan.WriteHeader();
    }

    static QString T(int slot) { return TimeAxis[slot].TmSW; }

    void Batch(int rnum, int start)
    {
        plan.AddBatch({.IDK = QStringLiteral("K"),
                       .Rnum = rnum,
                       .IDP = QStringLiteral("P"),
                       .TmSStart = T(start),
                       .TmSSlut = T(start + 8),
                       .RowTimes = {T(start), T(start + 3), T(start + 6)}});
    }

    LpExportOutcome Export()
    {
        return MakeLPMatrix(*calc, *DataModule3, plan.Conn(), LpExportForm::LpPlanning, dir.path(),
                            LpProgress());
    }

    std::string Read(const char *name) const
    {
        QFile f(dir.file(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    // Line production, every batch in the house's gutters, at most 50
    // thousand plants.
    void BatchesInALane()
    {
        plan.Conn().execute(QStringLiteral(
            "UPDATE Omg SET HVal = '1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ', MarknMax = 50"));
        Gnd.Linjeproduktion = true;
        plan.WriteHeader();
    }

    bool Exists(const char *name) const
    {
        return QFile::exists(dir.file(QString::fromLatin1(name)));
    }

    // "Optimering" from no script and no report, its questions answered
    // by Answers (each used). Refusal empty: the model is solved; else the
    // last box says Refusal and nothing is written or solved.
    // Returns the number of boxes shown.
    int OptimiseExpecting(const std::vector<ModalResult> &Answers, const QString &Refusal)
    {
        QFile::remove(dir.file(QStringLiteral("LPPLAN.LTX")));
        QFile::remove(dir.file(QStringLiteral("WINLINDO.OUT")));
        test::ScriptedMessages boxes;
        for (const ModalResult a : Answers)
            boxes.Answer(a);
        RunLpExport(LpExportForm::LpPlanning);
        EXPECT_EQ(boxes.UnusedAnswers(), 0);
        if (Refusal.isEmpty()) {
            EXPECT_NE(Read("WINLINDO.OUT").find("OPTIMUM FOUND"), std::string::npos);
            return boxes.Count();
        }
        EXPECT_GE(boxes.Count(), 1);
        if (boxes.Count() > 0) {
            EXPECT_EQ(boxes.Last().text, Refusal);
        }
        EXPECT_FALSE(Exists("LPPLAN.LTX"));
        EXPECT_FALSE(Exists("WINLINDO.OUT")) << "nothing solved";
        return boxes.Count();
    }

    double Column(const char *column, int rnum)
    {
        return plan.Conn()
            .queryValue(
                QStringLiteral("SELECT %1 FROM Omg WHERE Rnum = ?").arg(QLatin1String(column)),
                {rnum})
            .toDouble();
    }

    test::FixturePlan plan;
    test::TempDir dir;
    std::unique_ptr<CalcState> calc = std::make_unique<CalcState>();
    test::ScriptedMessages messages;
    test::SwedishFormatGuard swedish;
};

TEST_F(LpExportTest, WritesTheModelOfTheBatchesWithPointsAndCrLf)
{
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET TB = 77"));
    const LpExportOutcome done = Export();
    EXPECT_EQ(done.SolverScript, dir.file(QStringLiteral("LPPLAN.LTX")));
    const std::string s = Read("LPPLAN.LTX");
    EXPECT_EQ(s.rfind("PAGE 0      !Turns off terminal paging\r\n\r\nMAX    ", 0), 0u);
    for (const char *part : {" OMG1", " OMG2", " OMG3", "  ! arbete  2011-021  r2\r\n",
                             "! tot.yta  ", "SLB  OMG1  1.000\r\nSUB  OMG1  1.000\r\n",
                             " RVRT                    ! Close output file\r\n"})
        EXPECT_NE(s.find(part), std::string::npos) << part;
    // No decimal comma and no bare line feed, in a Swedish locale.
    EXPECT_EQ(s.find(','), std::string::npos);
    for (std::size_t i = s.find('\n'); i != std::string::npos; i = s.find('\n', i + 1))
        EXPECT_EQ(s[i - 1], '\r');
    // The engine's margins are stored.
    EXPECT_NE(Column("TB", 2), 77.0);
    EXPECT_FALSE(Exists("QMOD.LTX"));
    EXPECT_FALSE(Exists("AUTOLD.DAT"));
    // Only the LP batches were computed again: the area planning is to be
    // done again, also after the plan is read from its files.
    DataModule3->ReadAccessData();
    EXPECT_FALSE(IsCalcFlag(kAreaPlanDone));
    EXPECT_TRUE(IsCalcFlag(kCalcRun));
}

// The export stores only the batches' results, which the batch list does
// not hold: the list built next is the one the export built, unless the
// export was refused and its results rolled back.
TEST_F(LpExportTest, TheBatchListOutlivesTheResultsStoredButNotARollback)
{
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "written");
        // Results the export stores again; no house of area type 1 refuses it.
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET TB = 77"));
        plan.Conn().execute(QStringLiteral("UPDATE Hus SET Arealtyp = ?"),
                            {refused ? QStringLiteral("2") : QStringLiteral("1")});
        try {
            Export();
            EXPECT_FALSE(refused);
        } catch (const LpExportRefused &) {
            EXPECT_TRUE(refused);
        }
        // A mark in the list: gone only when the list is read again.
        BatchList[1].Utfall = -1;
        DataModule3->LoadOmgNames(true);
        EXPECT_EQ(BatchList[1].Utfall == -1, !refused);
    }
}

TEST_F(LpExportTest, TheWrittenScriptIsSolved)
{
    Export();
    ASSERT_TRUE(QFile::link(QStringLiteral(BRUMEO_APP_DIR "/brumeo-lpsolver"),
                            dir.file(QStringLiteral("brumeo-lpsolver"))));
    const LpSolverRun run =
        RunLpSolver(dir.path(), dir.file(QStringLiteral("LPPLAN.LTX")), LpProgress());
    EXPECT_TRUE(run.Ok) << run.Message.toStdString();
    EXPECT_NE(Read("WINLINDO.OUT").find("OPTIMUM FOUND"), std::string::npos);
}

// The product's price list runs from long before the model (slots 20-123)
// to after it, each row's sales limits naming its period (minimum: the
// week, plus 100 a year after 2011; maximum 1000 above); week 32, in which
// batch 2 sells, has no row. Batch 4 sells in the model's last periods.
// Each sales row takes the limits of its own period, and the missing week
// is told.
TEST_F(LpExportTest, EachSalesRowTakesThePriceRowOfItsOwnPeriod)
{
    plan.AddBatch({.IDK = QStringLiteral("K"),
                   .Rnum = 4,
                   .IDP = QStringLiteral("P"),
                   .TmSStart = T(65),
                   .TmSSlut = T(123),
                   .RowTimes = {T(65), T(68), T(121)}});
    plan.Conn().execute(QStringLiteral(
        "UPDATE Pris SET MinSale = CAST(substr(TmSPeriod, 6) AS INTEGER) + "
        "100 * (CAST(substr(TmSPeriod, 1, 4) AS INTEGER) - 2011)"));
    plan.Conn().execute(QStringLiteral("UPDATE Pris SET MaxSale = MinSale + 1000"));
    plan.Conn().execute(QStringLiteral("DELETE FROM Pris WHERE TmSPeriod = '2011-032'"));
    Gnd.LPForsaljning = true;
    plan.WriteHeader();
    messages.Clear();
    // Batch 4 sells after the plan's end: it earns its closing stock there,
    // and nothing is asked.
    Export();
    const std::string s = Read("LPPLAN.LTX");
    // Batch 1 sells in slots 21-23, batch 2 in 31-33, batch 3 in 36-38,
    // batch 4 in 121-123.
    for (const int slot : {21, 22, 23, 31, 33, 36, 37, 38, 121, 122, 123}) {
        const std::string period = T(slot).toStdString();
        const int minimum = std::stoi(period.substr(5)) + 100 * (std::stoi(period) - 2011);
        const std::size_t comment = s.find(" !f\xf6rs P " + period + "  r");
        ASSERT_NE(comment, std::string::npos) << period;
        const std::string lower = " >= " + std::to_string(minimum) + "\r\n";
        const std::string upper = " <= " + std::to_string(minimum + 1000) + "\r\n";
        EXPECT_EQ(s.substr(s.rfind(" >= ", comment), lower.size()), lower) << period;
        EXPECT_EQ(s.substr(s.find(" <= ", comment), upper.size()), upper) << period;
    }
    EXPECT_EQ(s.find(" !f\xf6rs P 2011-032"), std::string::npos);
    const auto told = std::count_if(messages.Shown().begin(), messages.Shown().end(),
                                    [](const MessageRequest &m) {
                                        return m.text == MsgPrisSaknas + QStringLiteral("2011-032  P");
                                    });
    EXPECT_EQ(told, 1);
}

TEST_F(LpExportTest, QuadraticModelWritesBothScriptsTheCopyAndTheStartingSizes)
{
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET MarknMin = 2, MarknMax = 5 WHERE Rnum = 2"));
    Gnd.LPKvadratisk = true;
    Gnd.LPVal[8] = true;
    plan.WriteHeader();
    const LpExportOutcome done = Export();
    EXPECT_EQ(done.SolverScript, dir.file(QStringLiteral("QMOD.LTX")));
    const std::string q = Read("QMOD.LTX");
    EXPECT_EQ(
        q.rfind("PAGE 0      !Turns off terminal paging\r\n\r\nMIN   OMG1 +  OMG2 +  OMG3 + R2", 0),
        0u);
    EXPECT_NE(q.find("SLB  OMG2  2.000\r\nSUB  OMG2  5.000\r\n"), std::string::npos);
    EXPECT_EQ(Read("AUTOLD.DAT"), q);
    EXPECT_DOUBLE_EQ(Column("SimAntal", 2), 2.0);
    ASSERT_TRUE(QFile::link(QStringLiteral(BRUMEO_APP_DIR "/brumeo-lpsolver"),
                            dir.file(QStringLiteral("brumeo-lpsolver"))));
    const LpSolverRun run = RunLpSolver(dir.path(), done.SolverScript, LpProgress());
    EXPECT_TRUE(run.Ok) << run.Message.toStdString();
}

TEST_F(LpExportTest, ARefusalLeavesTheOldScriptAndTheBatchesAsTheyWere)
{
    QFile old(dir.file(QStringLiteral("LPPLAN.LTX")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old script");
    old.close();
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET MarknMin = 2, SimAntal = 9 WHERE Rnum = 2"));
    const double tb = Column("TB", 3);
    // Eleven mother-material codes: one more than the model has room for.
    for (int i = 1; i <= 11; ++i)
        plan.AddBatch(
            {.IDK = QStringLiteral("K"), .TmSStart = T(10), .TmSSlut = T(12), .RowTimes = {T(10)}});
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET ModerMat = 'M' || Rnum WHERE Rnum > 3"));
    Gnd.LPKvadratisk = true;
    SetCalcFlag(kAreaPlanDone); // as an area planning of the batches added leaves it
    plan.WriteHeader();
    try {
        Export();
        ADD_FAILURE() << "not refused";
    } catch (const LpExportRefused &e) {
        EXPECT_EQ(e.message(), QStringLiteral("För många modermaterialsartiklar"));
    }
    EXPECT_EQ(Read("LPPLAN.LTX"), "the old script");
    EXPECT_FALSE(Exists("QMOD.LTX"));
    EXPECT_DOUBLE_EQ(Column("SimAntal", 2), 9.0);
    EXPECT_DOUBLE_EQ(Column("TB", 3), tb);
    EXPECT_TRUE(IsCalcFlag(kAreaPlanDone));
}

// Nine mother-material codes: the ninth is warned of and the model is
// written all the same.
TEST_F(LpExportTest, TheNinthMotherMaterialCodeIsWarnedOfAndTheModelWritten)
{
    for (int i = 1; i <= 9; ++i)
        plan.AddBatch(
            {.IDK = QStringLiteral("K"), .TmSStart = T(10), .TmSSlut = T(12), .RowTimes = {T(10)}});
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET ModerMat = 'M' || Rnum WHERE Rnum > 3"));
    Export();
    const auto warned = std::count_if(
        messages.Shown().begin(), messages.Shown().end(), [](const MessageRequest &m) {
            return m.text == QStringLiteral("För många modermaterialsartiklar");
        });
    EXPECT_EQ(warned, 1);
    EXPECT_NE(Read("LPPLAN.LTX").find("END\r\n"), std::string::npos);
}

TEST_F(LpExportTest, AQuadraticEntryWithoutPlantsToDivideByIsRefusedNamingTheCrop)
{
    // A seasonal crop of a single work row: no next-to-last row.
    plan.Conn().execute(
        QStringLiteral("UPDATE Klt SET UtvStdAvik = 2, SommarOkn = 20, Snabbast = 30"));
    plan.Conn().execute(QStringLiteral("DELETE FROM ArbRad WHERE RadNr > 1"));
    plan.Conn().execute(QStringLiteral("DELETE FROM OmgRad WHERE RadNr > 1"));
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET MarknMin = 2 WHERE Rnum = 2"));
    Gnd.LPKvadratisk = true;
    plan.WriteHeader();
    try {
        Export();
        ADD_FAILURE() << "not refused";
    } catch (const LpExportRefused &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Kulturen K ")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(Exists("LPPLAN.LTX"));
    EXPECT_FALSE(Exists("QMOD.LTX"));
}

// "Optimering" and the planning windows' "Kör LP" tell a model without an
// optimum when they end, and why: an unbounded one names the batches
// nothing bounds and what would bound them (in line production the lane's
// gutters and trays). The why is Swedish as the message it follows, with
// English texts too, so that the box is in one language.
TEST_F(LpExportTest, AModelWithoutAnOptimumIsToldWhenTheOptimisationEnds)
{
    const SolverInProgramFolder solver(dir);
    const auto name = [this](int rnum) {
        return QStringLiteral("K ")
               + plan.Conn()
                     .queryValue(QStringLiteral("SELECT ID FROM Omg WHERE Rnum = ?"), {rnum})
                     .toString();
    };
    const QString noSolution =
        QStringLiteral("LP-lösning existerar ej. Förändra begränsningarna och försök igen! \n");
    enum Model { Feasible, Unbounded, Infeasible };
    struct Case {
        const char *name;
        LpExportForm form;
        bool english;
        Model model;
        QString told; // empty: nothing told
    };
    const Case cases[] = {
        {"feasible", LpExportForm::LpPlanning, false, Feasible, QString()},
        {"unbounded", LpExportForm::LpPlanning, false, Unbounded,
         noSolution
             + QStringLiteral("LP-lösaren fann målfunktionen obegränsad: inget begränsar antalet "
                              "i omgångarna %1. Ange Markn.max för dem, eller arbetsrader som "
                              "tar upp yta i husen.")
                   .arg(name(2))},
        {"unbounded lane", LpExportForm::LineProduction, true, Unbounded,
         noSolution
             + QStringLiteral("LP-lösaren fann målfunktionen obegränsad: inget begränsar antalet "
                              "i omgångarna %1. Ange Markn.max för dem, eller rännor eller "
                              "brickor i banans hus.")
                   .arg(name(2))},
        {"infeasible", LpExportForm::LpPlanning, false, Infeasible,
         noSolution
             + QStringLiteral("LP-lösaren fann modellen omöjlig: inga antal uppfyller alla "
                              "begränsningar. Se över omgångarnas Markn.min och låsta antal mot "
                              "ytorna, arbetet och försäljningsgränserna.")},
        {"infeasible lane", LpExportForm::LineProduction, true, Infeasible,
         noSolution
             + QStringLiteral("LP-lösaren fann modellen omöjlig: inga antal uppfyller alla "
                              "begränsningar. Se över omgångarnas Markn.min och låsta antal mot "
                              "ytorna, arbetet och försäljningsgränserna.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GlobSettings.EngelskText = c.english;
        Gnd.Linjeproduktion = c.form == LpExportForm::LineProduction;
        // Unbounded: no row takes up area or labour, and only batch 3 has a
        // market maximum.
        Gnd.LPArbete = c.model != Unbounded;
        plan.WriteHeader();
        plan.Conn().execute(QStringLiteral("UPDATE ArbRad SET Yta = ?"),
                            {c.model == Unbounded ? 0.0 : 10.0});
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET MarknMin = 0, MarknMax = 0"));
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET MarknMax = 4 WHERE Rnum = 3"));
        // Infeasible: batch 2 must have far more plants than the house holds.
        if (c.model == Infeasible)
            plan.Conn().execute(
                QStringLiteral("UPDATE Omg SET MarknMin = 900, MarknMax = 950 WHERE Rnum = 2"));
        messages.Clear();
        RunLpExport(c.form);
        if (c.told.isEmpty()) {
            for (const MessageRequest &m : messages.Shown())
                EXPECT_FALSE(m.text.startsWith(noSolution.left(20))) << m.text.toStdString();
            EXPECT_NE(Read("WINLINDO.OUT").find("OPTIMUM FOUND"), std::string::npos);
            continue;
        }
        ASSERT_GE(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text, c.told);
    }
    GlobSettings.EngelskText = false;
}

// A new plan's defaults: houses without an area type, work rows standing on
// area types 1 and 2. "Optimering" names what is missing before anything is
// written or solved (the model would give the batches nothing and call it
// an optimum); a spill area of the type, when allowed, or the house's own
// area type lets the model be solved.
TEST_F(LpExportTest, AreaTypesNoHouseHasAreNamedBeforeSolving)
{
    const SolverInProgramFolder solver(dir);
    plan.Conn().execute(QStringLiteral("UPDATE ArbRad SET ArealTyp = '1'"));
    plan.Conn().execute(QStringLiteral("UPDATE ArbRad SET ArealTyp = '2' WHERE RadNr = 3"));
    const QString missing =
        QStringLiteral("Ingen odlingsyta i husgruppen har yttyp 1, som arbetsrader i K står på.\n"
                       "Ingen odlingsyta i husgruppen har yttyp 2, som arbetsrader i K står på.\n"
                       "LP-modellen skulle inte ge de omgångarna någon yta och planerar då inget "
                       "för dem. Ange yttypen på husen (Hus, fältet \"Arealtyp\") eller ändra "
                       "arbetsradernas yttyp (kolumnen ArealTyp).");
    struct Case {
        const char *name;
        const char *houseTypes;
        bool spillOfType2;
        QString told; // empty: solved
    };
    const Case cases[] = {
        {"no area type", "", false, missing},
        {"type 1 only", "1", false, missing.mid(missing.indexOf(u'\n') + 1)},
        {"type 2 by a spill area", "1", true, QString()},
        {"both types", "12", false, QString()},
    };
    const int spill = plan.AddHouse(
        {.ID = QStringLiteral("S"), .YtaN = 500, .YtaB = 0, .Arealtyp = QStringLiteral("2")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        plan.Conn().execute(QStringLiteral("UPDATE Hus SET Arealtyp = ? WHERE ID = 'H1'"),
                            {QString::fromLatin1(c.houseTypes)});
        plan.Conn().execute(QStringLiteral("UPDATE Hus SET YtaN = ? WHERE Nr = ?"),
                            {c.spillOfType2 ? 500.0 : 0.0, spill});
        for (const int option : {6, 2})
            Gnd.LPVal[option] = c.spillOfType2;
        plan.WriteHeader();
        OptimiseExpecting({}, c.told);
    }
}

// A new crop sells nothing until its "% att sälja" is typed, and a product
// without prices earns nothing: "Optimering" names the crops, the field and
// where to type it before anything is written or solved. When no batch the
// LP may change earns, the model is refused (its optimum would plan
// nothing); when only some do not, the grower is asked, and only Yes
// solves. Batch 1 runs at the plan start and is fixed; 2 and 3 are free.
TEST_F(LpExportTest, FreeBatchesThatEarnNothingAreNamedBeforeSolving)
{
    const SolverInProgramFolder solver(dir);
    const QString shareToSell = QStringLiteral(
        "Kulturen K: \"% att sälja\" är 0. Ange det på omgångarna (fältet \"% att sälja\" under "
        "Omgång) och i kulturens odlingsmall (fältet \"Utfall\"), som nya omgångar får det från.");
    const QString noneEarns =
        QStringLiteral("Ingen av de omgångar som LP-modellen får ändra ger någon intäkt, så "
                       "modellen skulle inte planera något:\n");
    struct Case {
        const char *name;
        const char *change; // SQL run on the fixture's plan
        std::vector<ModalResult> answers;
        QString told; // the last box; empty: solved
    };
    const Case cases[] = {
        {"every batch sells 0 %", "UPDATE Omg SET Utfall = 0", {}, noneEarns + shareToSell},
        {"no price",
         "UPDATE Pris SET Pris1 = 0",
         {},
         noneEarns
             + QStringLiteral("Kulturen K: produkten P har inget pris under omgångarnas "
                              "försäljningsperioder. Ange priserna under "
                              "Försäljningspriser.")},
        {"no product",
         "UPDATE Omg SET IDP = NULL",
         {},
         noneEarns
             + QStringLiteral("Kulturen K: omgångarna har ingen produkt (fältet \"Produkt\" "
                              "under Omgång).")},
        {"only the fixed batch sells nothing",
         "UPDATE Omg SET Utfall = 0 WHERE Rnum = 1",
         {},
         QString()},
        {"one free batch sells 0 %, no",
         "UPDATE Omg SET Utfall = 0 WHERE Rnum = 3",
         {ModalResult::No},
         QStringLiteral("Några av de omgångar som LP-modellen får ändra ger ingen intäkt, så "
                        "modellen har inget skäl att planera dem:\n")
             + shareToSell + QStringLiteral("\nOptimera ändå?")},
        {"one free batch sells 0 %, yes",
         "UPDATE Omg SET Utfall = 0 WHERE Rnum = 3",
         {ModalResult::Yes},
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET Utfall = 100, IDP = 'P'"));
        plan.Conn().execute(QStringLiteral("UPDATE Pris SET Pris1 = 5"));
        plan.Conn().execute(QString::fromUtf8(c.change));
        OptimiseExpecting(c.answers, c.told);
    }
}

// A batch harvested after the plan's end has no revenue inside the plan but
// earns its closing stock, its gross margin, in the model: it is planned,
// not asked about as a batch whose product has no price.
TEST_F(LpExportTest, AFreeBatchEarningByItsClosingStockIsNotAskedAbout)
{
    const SolverInProgramFolder solver(dir);
    Batch(4, 68); // harvested from slot 74; the plan's 52 periods end at slot 71
    OptimiseExpecting({}, QString()); // no question: one would be unscripted
    EXPECT_EQ(Column("Intakt", 4), 0.0);
    EXPECT_GT(Column("TB", 4), 0.0);
}

// In line production the planting row stands in the gutters of the crop's
// gutter house: its area is counted by the house's gutters and the crop's
// plants per gutter. Without either the batches would take no room there
// and the LP could plan them without end: "Optimering" names the crop, the
// house and the field before anything is written or solved. The gross
// margins computed first give such a row no area without a box of their
// own, so the refusal is all the grower reads (a crop whose house is not in
// the plan is also named by the margin, as its note of a missing lane).
TEST_F(LpExportTest, ACropWhoseGuttersCannotBeCountedIsNamedBeforeSolving)
{
    const SolverInProgramFolder solver(dir);
    plan.Conn().execute(QStringLiteral("UPDATE ArbRad SET MomTyp = 3 WHERE RadNr = 2"));
    // A plan whose margins divide by nothing else, so that every box the
    // run shows is counted below.
    Gnd.NormBelaggning = 365;
    Gnd.Energiinnehall = 10;
    Gnd.Verkningsgrad = 90;
    BatchesInALane();
    const QString end = QStringLiteral("\nLP-modellen kan då inte räkna de omgångarnas rännor och "
                                       "skulle planera dem utan hänsyn till rännorna.");
    struct Case {
        const char *name;
        int gutters; // of house H1
        double perGutter;
        const char *house; // the crop's gutter house
        QString told;      // empty: solved
        std::vector<ModalResult> answers{};
        int boxes = 1; // shown in all
    };
    const Case cases[] = {
        {"a house without gutters", 0, 20, "H1",
         QStringLiteral("Kulturen K står i rännor i huset H1, som har 0 rännor. Ange husets rännor "
                        "under Odlingsytor (fältet \"Antal rännor (st)\").")
             + end},
        {"no plants per gutter", 100, 0, "H1",
         QStringLiteral("Kulturen K har 0 plantor per ränna. Ange det i planeringsfönstret (fältet "
                        "\"Antal per ränna\").")
             + end},
        {"no such house",
         100,
         20,
         "ZZ",
         QStringLiteral("Kulturen K har inget hus för rännor i planen (\"ZZ\"). Välj det i "
                        "planeringsfönstret (Kulturdata, \"Hus för rännor\").")
             + end,
         {ModalResult::Ok}, // the margin's own note of the missing lane house
         2},
        {"gutters counted", 100, 20, "H1", QString(), {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        plan.Conn().execute(QStringLiteral("UPDATE Hus SET RannAnt = ?"), {c.gutters});
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET HalPerRanna = ?, HusID = ?"),
                            {c.perGutter, QString::fromLatin1(c.house)});
        EXPECT_EQ(OptimiseExpecting(c.answers, c.told), c.boxes);
    }
}

// A line-production plan whose house has 1000 m2 but only 10 gutters, at
// 10 plants a gutter: the LP's area rows let it plan thousands of plants
// that the lane cannot hold. "Optimering", then "Läs LP-lösning": the
// solution is stored as LPAntal and the lane it overfills is named, with
// its periods and how many gutters too many, the batches after it, in one
// box; the current plan is left as it was.
TEST_F(LpExportTest, ALaneTheSolutionOverfillsIsNamedWhenTheSolutionIsRead)
{
    const SolverInProgramFolder solver(dir);
    plan.Conn().execute(QStringLiteral("UPDATE Hus SET RannAnt = 10"));
    BatchesInALane();
    DataModule3->ReadAccessData();
    RunLpExport(LpExportForm::LpPlanning);
    ASSERT_NE(Read("WINLINDO.OUT").find("OPTIMUM FOUND"), std::string::npos);
    messages.Clear();
    ReadLpSolution(false);
    ASSERT_GE(Column("LPAntal", 2), 1.0) << "the LP plans the batch";
    EXPECT_EQ(Column("Antal", 2), 1.0);
    ASSERT_EQ(messages.Count(), 2);
    EXPECT_EQ(messages.Shown()[0].text,
              QStringLiteral("LP-lösning har lästs in och lagts i fältet LPantal "));
    const QStringList told = messages.Last().text.split(QLatin1Char('\n'));
    ASSERT_GE(told.size(), 3);
    EXPECT_EQ(told[0], QStringLiteral("Med LP-lösningens antal (LPAntal) i banornas hus:"));
    // Batch 1, fixed at its 1000 plants, needs 100 gutters; the LP's
    // batches 2 and 3 far more.
    EXPECT_TRUE(told[1].startsWith(
        QStringLiteral("Bana 0 har för få rännor: ") + T(15) + QStringLiteral(" – ") + T(23)
        + QStringLiteral(" (90 för mycket), ") + T(25) + QStringLiteral(" – ") + T(38)))
        << told[1].toStdString();
    EXPECT_TRUE(told[2].startsWith(QStringLiteral("Omgången får ej plats i valda hus X K ")));
}

// A solution read for lane 0 alone: the lanes are checked with lane 0's
// batches at their LP quantities and lane 2's at their planned ones, and
// the box's heading says so (lane 2's overfill is its planned quantity's);
// a solution for every lane keeps the plain heading.
TEST_F(LpExportTest, TheLanesReportSaysWhichQuantityEachLaneCounts)
{
    plan.Conn().execute(QStringLiteral("UPDATE Hus SET RannAnt = 10"));
    plan.AddCrop({.HGrupp = QStringLiteral("2"), .IDK = QStringLiteral("K"), .KulturTyp = 1});
    plan.Conn().execute(QStringLiteral(
        "INSERT INTO ArbRad (HGrupp, IDK, RadNr, Yta, Timmar, ArealTyp, AktAntal, Skord, Ettor)"
        " SELECT '2', IDK, RadNr, Yta, Timmar, ArealTyp, AktAntal, Skord, Ettor FROM ArbRad"
        " WHERE HGrupp = '0'"));
    plan.AddBatch({.HGrupp = QStringLiteral("2"),
                   .IDK = QStringLiteral("K"),
                   .Rnum = 4,
                   .IDP = QStringLiteral("P"),
                   .TmSStart = T(60),
                   .TmSSlut = T(68),
                   .Antal = 5,
                   .RowTimes = {T(60), T(63), T(66)}});
    BatchesInALane();
    DataModule3->ReadAccessData();
    const struct {
        const char *name;
        std::vector<std::pair<int, double>> quantities;
        QString heading;
    } cases[] = {
        {"lane 0",
         {{1, 1.0}, {2, 1.0}, {3, 1.0}},
         QStringLiteral("Med LP-lösningens antal (LPAntal) i bana 0 och planerat antal (Antal) i "
                        "de andra banorna, i banornas hus:")},
        {"every lane",
         {{1, 1.0}, {2, 1.0}, {3, 1.0}, {4, 5.0}},
         QStringLiteral("Med LP-lösningens antal (LPAntal) i banornas hus:")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear();
        LpImportResult read;
        read.End = LpImportEnd::Imported;
        read.Quantities = c.quantities;
        TellLpSolutionInLanes(read);
        ASSERT_EQ(messages.Count(), 1);
        const QStringList told = messages.Last().text.split(QLatin1Char('\n'));
        EXPECT_EQ(told[0], c.heading);
        EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const QString &line) {
            return line.startsWith(QStringLiteral("Bana 2 har för få rännor: ") + T(60));
        })) << messages.Last().text.toStdString();
    }
}

// "Optimera" of a quadratic model with the copy for the solver: a disk
// that fills up at any moment while one of the three scripts is written
// tells the grower and runs no solver. A script stays as it was and no
// starting sizes are stored; the copy, removed before every export, is not
// left half written.
TEST_F(LpExportTest, AScriptWrittenOnAFullDiskStaysAsItWasAndIsTold)
{
    ASSERT_TRUE(QFile::link(QStringLiteral(BRUMEO_APP_DIR "/brumeo-lpsolver"),
                            dir.file(QStringLiteral("brumeo-lpsolver"))));
    const QString startDir = StartDir;
    StartDir = dir.path();
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET MarknMin = 2, MarknMax = 5 WHERE Rnum = 2"));
    Gnd.LPKvadratisk = true;
    Gnd.LPVal[8] = true;
    plan.WriteHeader();
    const struct Script {
        const char *name;
        bool copy;
    } scripts[] = {{"LPPLAN.LTX", false}, {"QMOD.LTX", false}, {"AUTOLD.DAT", true}};
    for (const Script &script : scripts) {
        for (const test::FullDiskMoment &moment : test::FullDiskMoments()) {
            SCOPED_TRACE(std::string(script.name) + ", " + moment.name);
            const QString path = dir.file(QString::fromLatin1(script.name));
            const test::OldFiles old({path});
            plan.Conn().execute(QStringLiteral("UPDATE Omg SET SimAntal = 0"));
            messages.Clear();
            {
                const SimulatedFullDisk disk(moment.failing, moment.room,
                                             QString::fromLatin1(script.name));
                RunLpExport(LpExportForm::LpPlanning);
            }
            if (script.copy) {
                EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("AUTOLD*")}, QDir::Files),
                          QStringList());
            } else {
                EXPECT_TRUE(old.Unchanged());
                EXPECT_DOUBLE_EQ(Column("SimAntal", 2), 0.0);
            }
            EXPECT_FALSE(Exists("WINLINDO.OUT"));
            QStringList told;
            for (const MessageRequest &shown : messages.Shown())
                told << shown.text;
            EXPECT_TRUE(test::ToldDiskFull(told, path));
        }
    }
    StartDir = startDir;
}

TEST_F(LpExportTest, WithoutLpBatchesTheGrowerIsToldAndNothingIsSolved)
{
    plan.Conn().execute(QStringLiteral("DELETE FROM Omg WHERE Rnum > 1"));
    Gnd.Linjar = false; // the circular model takes only batches starting in the plan
    plan.WriteHeader();
    EXPECT_TRUE(Export().SolverScript.isEmpty());
    EXPECT_EQ(Read("LPPLAN.LTX"), "PAGE 0      !Turns off terminal paging\r\n\r\nMAX    \r\n");
    ASSERT_GE(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Ingen kultur odlas under planeringsperioden"));
}

// The rows of a week plan over week 53, a month plan and a day plan, each
// across the 2026/27 new year, counted by hand: one batch of crop K (100,
// 50 and 33.33333 m² and 2 hours per thousand plants on its three rows)
// from the period after the plan start, harvested in its last period. Each
// row names the period it stands for; a harvest period without its price
// row is told, named by the plan's kind of period.
TEST(LpExportPeriods, EachRowNamesItsOwnPeriodAcrossTheNewYear)
{
    const struct {
        int PerYear, First, StartSlot;
        const char *PriceMissing;
    } kinds[] = {{53, 40, 13, "Pris saknas för vecka "},
                 {12, 1, 11, "Pris saknas för månad "},
                 {366, 355, 10, "Pris saknas för dag "}};
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.PerYear);
        test::FixturePlan plan;
        test::TempDir dir;
        test::ScriptedMessages messages;
        plan.AddTimeAxis(2026, kind.First, 40, kind.PerYear, kind.StartSlot);
        const auto T = [](int slot) { return TimeAxis[slot].TmSW; };
        const int s = kind.StartSlot;
        ASSERT_EQ(T(s + 2), QStringLiteral("2027-001"));
        plan.AddHouse({.ID = QStringLiteral("H1"), .YtaN = 1000, .YtaB = 1100});
        plan.AddProduct(QStringLiteral("P"));
        for (int slot = 1; slot <= 40; ++slot)
            plan.AddPrice(QStringLiteral("P"), T(slot), 5);
        plan.Conn().execute(QStringLiteral("UPDATE Pris SET MinSale = 0.4, MaxSale = 12.4"));
        AddCropK(plan);
        plan.AddBatch({.IDK = QStringLiteral("K"),
                       .Rnum = 1,
                       .IDP = QStringLiteral("P"),
                       .TmSStart = T(s + 1),
                       .TmSSlut = T(s + 4),
                       .RowTimes = {T(s + 1), T(s + 2), T(s + 4)}});
        Gnd.Linjar = true;
        Gnd.LPArbete = true;
        Gnd.LPForsaljning = true;
        Gnd.ScreenPeriods = 6;
        plan.WriteHeader();
        auto calc = std::make_unique<CalcState>();
        const auto exportModel = [&] {
            MakeLPMatrix(*calc, *DataModule3, plan.Conn(), LpExportForm::LpPlanning, dir.path(),
                         LpProgress());
        };
        exportModel();
        QFile file(dir.file(QStringLiteral("LPPLAN.LTX")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::string script = file.readAll().toStdString();
        const auto p = [&](int slot) { return T(slot).toStdString(); };
        const std::string rows = "SUBJECT TO\r\n"
                                 "2.00000 OMG1 <= 120\r\n  ! arbete  "
                                 + p(s + 1)
                                 + "  r2\r\n"
                                   "2.00000 OMG1 <= 120\r\n  ! arbete  "
                                 + p(s + 2)
                                 + "  r3\r\n"
                                   "2.00000 OMG1 <= 120\r\n  ! arbete  "
                                 + p(s + 4)
                                 + "  r4\r\n"
                                   "100.00000 OMG1 <= 1000\r\n  ! tot.yta  "
                                 + p(s + 1)
                                 + "  r5\r\n"
                                   "50.00000 OMG1 <= 1000\r\n  ! tot.yta  "
                                 + p(s + 2)
                                 + "  r6\r\n"
                                   "50.00000 OMG1 <= 1000\r\n  ! tot.yta  "
                                 + p(s + 3)
                                 + "  r7\r\n"
                                   "33.33333 OMG1 <= 1000\r\n  ! tot.yta  "
                                 + p(s + 4)
                                 + "  r8\r\n"
                                   "100.00000 OMG1 <= 1000\r\n ! Yta 1  "
                                 + p(s + 1)
                                 + "  r9\r\n"
                                   "50.00000 OMG1 <= 1000\r\n ! Yta 1  "
                                 + p(s + 2)
                                 + "  r10\r\n"
                                   "50.00000 OMG1 <= 1000\r\n ! Yta 1  "
                                 + p(s + 3)
                                 + "  r11\r\n"
                                   "33.33333 OMG1 <= 1000\r\n ! Yta 1  "
                                 + p(s + 4)
                                 + "  r12\r\n"
                                   "1000.000 OMG1 >= 0.4\r\n !f\xf6rs P "
                                 + p(s + 4)
                                 + "  r13\r\n"
                                   "1000.000 OMG1 <= 12\r\n !f\xf6rs P "
                                 + p(s + 4)
                                 + "  r14\r\n"
                                   "END\r\n";
        EXPECT_NE(script.find(rows), std::string::npos) << script;

        // Harvested on to the next period, which has no price row.
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET TmSSlut = ?"), {T(s + 5)});
        plan.Conn().execute(QStringLiteral("DELETE FROM Pris WHERE TmSPeriod = ?"), {T(s + 5)});
        messages.Clear();
        exportModel();
        const QString told =
            QString::fromUtf8(kind.PriceMissing) + T(s + 5) + QStringLiteral("  P");
        EXPECT_TRUE(std::any_of(messages.Shown().begin(), messages.Shown().end(),
                                [&](const MessageRequest &m) { return m.text == told; }))
            << told.toStdString();
    }
}

} // namespace
} // namespace brumeo
