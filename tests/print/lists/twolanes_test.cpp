// Two lanes that each grow a crop of the code ROS, with every house group
// current ("0"): each list that groups batches by crop lists each batch
// once, under its own lane's crop named with its lane (its code or, on the
// period lists' wide pages, its name), and sums it there alone.

#include "core/db/maindatamodule.h"
#include "core/model/planloader.h"
#include "economy/calc/gmcalc.h"
#include "print/economic/grossmarginbatches.h"
#include "print/material/materialplan.h"
#include "platform/text/codepage.h"
#include "print/budget/priceanalysis.h"
#include "print/economic/grossmarginrun.h"
#include "print/house/areachart.h"
#include "print/house/areatables.h"
#include "print/lists/cropchart.h"
#include "print/lists/inventorylist.h"
#include "print/lists/salesforecast.h"
#include "print/lists/sowingplans.h"
#include "print/lists/weeksheet.h"
#include "print/work/veckoarbetslista.h"
#include "tests/print/lists/listfixture.h"
#include "tests/print/printchecks.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/twolanes.h"

#include <QFile>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::ListFixture;

// Lane 1's ROS with one batch of 2 000 plants ("a1"), lane 2's ROS with
// one of 3 000 ("b2"), both started in week 11 and sold in week 12.
class TwoLanesOneCode : public ::testing::Test {
protected:
    TwoLanesOneCode()
    {
        for (const char *lane : {"1", "2"})
            l.AddCrop({.IDK = "ROS", .Namn = "Rosor", .HGrupp = lane, .Vald = true});
        l.AddBatch({.IDK = "ROS", .Start = "2011-011", .Sale = "2011-012", .Antal = 2,
                    .HGrupp = "1", .ID = "a1"});
        l.AddBatch({.IDK = "ROS", .Start = "2011-011", .Sale = "2011-012", .Antal = 3,
                    .HGrupp = "2", .ID = "b2"});
        l.f.plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt = 100"));
        l.ChooseGroup("0");
    }

    ListFixture l;
    test::ScriptedMessages boxes;
};

// Every list that groups by crop, run on the two lanes: the rows below
// its headings.
TEST_F(TwoLanesOneCode, EveryListCountsEachBatchOnceUnderItsOwnLane)
{
    const struct {
        const char *name;
        std::function<void(TUtskrifter &)> run;
        int headings;
        QStringList body;
        QString head = {}; // the column headings, where they name crops
    } lists[] = {
        {"inventory",
         [](TUtskrifter &f) { InventeringsLista(f, "2011-011", "2011-014", 0, true); },
         2,
         {"ROS (husgrupp 1) | 2,000 | 1000 st | Rosor", "a1 | 2,000",
          "ROS (husgrupp 2) | 3,000 | 1000 st | Rosor", "b2 | 3,000"}},
        {"planting",
         [](TUtskrifter &f) { StartPerCrop(f, "2011-011", "2011-014", 0, true); },
         1,
         {"ROS (husgrupp 1) | 2,000 | 1000 st | Rosor", "a1 | 2,000 | 2,000",
          "ROS (husgrupp 2) | 3,000 | 1000 st | Rosor", "b2 | 3,000 | 3,000"}},
        // 2 000 and 3 000 plants at 10,00: revenues of 20 000 and 30 000.
        {"sales follow-up",
         [](TUtskrifter &f) { SalesPerCrop(f, "2011-011", "2011-012", 0, true); },
         1,
         {"10,00 | 20 000", "ROS (husgrupp 1) | Rosor (st)", "2011-011",
          "2011-012 | 2 000 | 2 000 | 10,00 | 20 000", "10,00 | 30 000", "ROS (husgrupp 2) | Rosor (st)",
          "2011-011", "2011-012 | 3 000 | 3 000 | 10,00 | 30 000"}},
        {"crop chart",
         [](TUtskrifter &f) { KulturDiagram(f, 2, 0, true); },
         3,
         {"³³SS ³ ³ ³ ³ | ROS (husgrupp 1) | a1 | 2 000 st | 2 000 st",
          "³³SS ³ ³ ³ ³ | ROS (husgrupp 2) | b2 | 3 000 st | 3 000 st", "ÀÁÄÄÄÄÁÄÄÄÄÁÄÄÄÄÁÄÄÄÄÙ", "10 20",
          "Teckenförklaring", "H = till annat Hus F = Försäljning"}},
        {"week sheet",
         [](TUtskrifter &f) { Veckoblad(f, "2011-012", 0, true); },
         2,
         {"ROS (husgrupp 1) a1 | 2 000 st", "ROS (husgrupp 2) b2 | 3 000 st"}},
        // 20 and 30 trays of 100 plants, sown in week 11 of 2011: Monday 14 March.
        {"sowing plan per day",
         [](TUtskrifter &f) { PlanteringsLista2(f, "2011-011", "2011-011", 0, true); },
         1,
         {"2011-011 mån v. 11 | 20 | 30 | 14 mars | a1 b2"},
         "Sådag | ROS (husgrupp 1) | ROS (husgrupp 2) | Datum"},
        {"sowing plan of the whole plan",
         [](TUtskrifter &f) { PlanteringsLista3(f, "2011-011", "2011-011", 0, true); },
         1,
         {"14 mars | mån v. 11 | 20 | 30"},
         "Sådag | ROS (husgrupp 1) | ROS (husgrupp 2)"},
        {"sales forecast",
         [](TUtskrifter &f) { MasterGronLista(f, "2011-010", "2011-014", 0, true); },
         2,
         {"Rosor (husgrupp 1) | 2 000", "Rosor (husgrupp 2) | 3 000"}},
        {"sowing and planting list",
         [](TUtskrifter &f) { PlanteringsLista(f, "2011-010", "2011-014", 0, true); },
         2,
         {"Rosor (husgrupp 1) | 2,000", "Rosor (husgrupp 2) | 3,000"}},
    };
    for (const auto &c : lists) {
        c.run(*l.f.form);
        if (!c.head.isEmpty()) {
            EXPECT_EQ(l.FlatRows().value(0), c.head) << c.name;
        }
        EXPECT_EQ(l.FlatRows().mid(c.headings), c.body) << c.name;
        EXPECT_EQ(test::CutTexts(l.Doc()), QStringList()) << c.name;
        if (l.f.form->VPEngine1.IsOpen())
            l.f.form->VPEngine1.CloseDoc();
    }
    EXPECT_EQ(boxes.Count(), 0);
}

// Past the first span of periods the two period lists go on in portrait on
// narrower pages, which name a crop by its code: the lane stands beside it.
TEST_F(TwoLanesOneCode, TheNarrowPagesOfThePeriodListsNameTheLane)
{
    const struct {
        const char *name;
        std::function<void(TUtskrifter &)> run;
        QStringList later; // the rows of the second page
    } lists[] = {
        {"sales forecast (plants)",
         [](TUtskrifter &f) { MasterGronLista(f, "2011-003", "2011-014", 0, true); },
         {"ROS (husgrupp 1) | 2 000", "ROS (husgrupp 2) | 3 000"}},
        {"sowing and planting list (thousands)",
         [](TUtskrifter &f) { PlanteringsLista(f, "2011-003", "2011-014", 0, true); },
         {"ROS (husgrupp 1) | 2,000", "ROS (husgrupp 2) | 3,000"}},
    };
    for (const auto &c : lists) {
        c.run(*l.f.form);
        EXPECT_EQ(l.FlatRows(0).mid(2), QStringList({"Rosor (husgrupp 1)", "Rosor (husgrupp 2)"}))
            << c.name;
        EXPECT_EQ(l.FlatRows(1).mid(2), c.later) << c.name;
        if (l.f.form->VPEngine1.IsOpen())
            l.f.form->VPEngine1.CloseDoc();
    }
}

// The reports and work lists that name a batch by its crop beside its
// identifier (and the crop's block by its name and code), and their CSV
// files: each lane's batch and crop stand with their lane, no cell names
// the shared code alone.
TEST_F(TwoLanesOneCode, TheReportsAndWorkListsNameEachLanesCropWithItsLane)
{
    const struct {
        const char *name;
        std::function<void(TUtskrifter &)> run;
        QStringList rows; // rows of the document that name the crops
    } documents[] = {
        {"gross margin per batch",
         [](TUtskrifter &f) { SkrivBidrKalkV(f, QStringLiteral("per omgång"), false, 0, true, false); },
         {"Rosor (husgrupp 1)", "ROS (husgrupp 1) | a1", "Rosor (husgrupp 2)",
          "ROS (husgrupp 2) | b2"}},
        {"gross margin per 1000",
         [](TUtskrifter &f) { SkrivBidrKalkT(f, QStringLiteral("Per 1000"), true, 0, true, false); },
         {"Rosor (husgrupp 1)", "ROS (husgrupp 1) | a1", "Rosor (husgrupp 2)",
          "ROS (husgrupp 2) | b2"}},
        {"price analysis", [](TUtskrifter &f) { SkrivPrisAnalys(f, 0, true); },
         {"Rosor (husgrupp 1)", "ROS (husgrupp 1) | a1", "Rosor (husgrupp 2)",
          "ROS (husgrupp 2) | b2"}},
        {"weekly work list",
         [](TUtskrifter &f) { VeckoArbetsLista(f, "2011-011", "2011-011", 11, 0, true, false); },
         {"ROS (husgrupp 1) | a1", "ROS (husgrupp 2) | b2"}},
        {"area plan chart", [](TUtskrifter &f) { PlottaHusGraf(f, MastData->Calc(), 1, 0, true); },
         {"ROS (husgrupp 1) | a1", "ROS (husgrupp 2) | b2"}},
        {"area need of the chosen crops",
         [](TUtskrifter &f) { UsedYta(f, 0, true, false, false, false); },
         {"Ytbehov för kultur ROS (husgrupp 1),ROS (husgrupp 2)"}},
    };
    for (const auto &d : documents) {
        d.run(*l.f.form);
        // The rows of the cells, and every text written (headings too).
        const QStringList rows = test::AllCellRows(l.Doc()), texts = l.Texts();
        for (const QString &named : d.rows)
            EXPECT_FALSE(rows.filter(named).isEmpty() && texts.filter(named).isEmpty())
                << d.name << ": " << named.toStdString() << " in\n"
                << rows.join('\n').toStdString() << '\n' << texts.join('\n').toStdString();
        for (const QString &text : texts)
            EXPECT_NE(text.trimmed(), QStringLiteral("ROS")) << d.name;
        if (l.f.form->VPEngine1.IsOpen())
            l.f.form->VPEngine1.CloseDoc();
    }

    // The files: the crop column carries the lane.
    const QString path = l.f.programFolder.file(QStringLiteral("lista.csv"));
    const struct {
        const char *name;
        std::function<void(TUtskrifter &)> run;
        QStringList starts; // the starts of the lines naming the batches
    } files[] = {
        {"gross margin per batch",
         [&](TUtskrifter &f) {
             SkrivBidrKalkV(f, QStringLiteral("per omgång"), false, 0, true, true, path);
         },
         {"ROS (husgrupp 1);a1;", "ROS (husgrupp 2);b2;"}},
        {"gross margin per 1000",
         [&](TUtskrifter &f) {
             SkrivBidrKalkT(f, QStringLiteral("Per 1000"), true, 0, true, true, path);
         },
         {"ROS (husgrupp 1);a1;", "ROS (husgrupp 2);b2;"}},
        {"weekly work list",
         [&](TUtskrifter &f) {
             VeckoArbetsLista(f, "2011-011", "2011-011", 11, 0, true, true, path);
         },
         {"2011-011;ROS (husgrupp 1);a1;", "2011-011;ROS (husgrupp 2);b2;"}},
    };
    for (const auto &c : files) {
        c.run(*l.f.form);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        const QStringList lines = FromCp1252(file.readAll()).split(QStringLiteral("\r\n"));
        for (const QString &start : c.starts) {
            const auto named = std::count_if(lines.cbegin(), lines.cend(), [&](const QString &line) {
                return line.startsWith(start);
            });
            EXPECT_EQ(named, 1) << c.name << ": " << start.toStdString() << " in\n"
                                << lines.join('\n').toStdString();
        }
    }
}

// A crop named with its lane is wider than the work lists' crop column:
// the houses column beside it gives way, so that the task, its hours and
// the temperature stay within the page's margin.
TEST_F(TwoLanesOneCode, TheWorkListsKeepTheirColumnsBesideALaneNamedCrop)
{
    const struct {
        const char *name;
        std::function<void(TUtskrifter &)> run;
    } lists[] = {
        {"weekly work list",
         [](TUtskrifter &f) { VeckoArbetsLista(f, "2011-011", "2011-011", 11, 0, true, false); }},
        {"special work list",
         [](TUtskrifter &f) {
             SpecialArbetsLista(f, "2011-011", "2011-011", "0,1,2,3,4,5,6,7,8,9", 0, 0, true);
         }},
    };
    for (const auto &list : lists) {
        SCOPED_TRACE(list.name);
        list.run(*l.f.form);
        const PrintPage &page = l.Doc().pages.at(0);
        int lines = 0;
        for (const PrintObject &o : page.objects)
            if (o.kind == PrintObjectKind::Text && o.text.startsWith(QStringLiteral("ROS (husgrupp"))) {
                ++lines;
                for (const PrintObject &cell : page.objects) {
                    if (cell.kind == PrintObjectKind::Text && cell.rect.top == o.rect.top) {
                        EXPECT_LE(cell.rect.right, PortraitMargins.right)
                            << cell.text.toStdString();
                    }
                }
            }
        EXPECT_EQ(lines, 2);
        if (l.f.form->VPEngine1.IsOpen())
            l.f.form->VPEngine1.CloseDoc();
    }
}

// The sowing plan's text file gives each lane's column its own trays.
TEST_F(TwoLanesOneCode, TheSowingFileGivesEachLanesColumnItsOwnTrays)
{
    PlanteringsLista2(*l.f.form, "2011-011", "2011-011", 0, true);
    QFile file(l.f.programFolder.file(QLatin1String(SowingListFileName)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral(";20;30;"))) << text.toStdString();
}


// Two lanes that number their batches each on its own: lane 1's batch a1
// (200 plants) and lane 2's b1 (300 plants) both have order 1. Every
// printout that reads batch by batch reads each of them as itself.
class TwoLanesOneOrder : public ::testing::Test {
public: // the table's steps reach the fixture
    TwoLanesOneOrder()
    {
        // Two labels a plant sold, on both lanes' crop.
        test::FixturePlan &plan = l.f.plan;
        plan.Insert(QStringLiteral("MaterialGrupp"), {{"GruppKod", QStringLiteral("G")}});
        plan.Insert(QStringLiteral("MaterialArt"), {{"Kod", QStringLiteral("ETIK")},
                                                    {"Namn", QStringLiteral("etikett")},
                                                    {"GruppKod", QStringLiteral("G")},
                                                    {"InvDag", QStringLiteral("2011-010")},
                                                    {"IngLager", 0.0},
                                                    {"Svinn", 0.0}});
        plan.Insert(QStringLiteral("MaterialSats"), {{"Kod", QStringLiteral("E")}});
        plan.Insert(QStringLiteral("MaterialRad"), {{"SatsKod", QStringLiteral("E")},
                                                    {"ArtKod", QStringLiteral("ETIK")},
                                                    {"ArtAntal", 2.0}});
        plan.Insert(QStringLiteral("MaterialPris"), {{"MatKod", QStringLiteral("ETIK")},
                                                     {"TmSTPkt", QStringLiteral("2011-001")},
                                                     {"Pris", 0.1}});
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET EtikettSats = 'E'"));
        l.ChooseGroup(QStringLiteral("0"));
    }
    static void Load()
    {
        DataModule3->ReadAccessData();
        DataModule3->LoadPriNames(true);
        DataModule3->LoadKltNames(true);
        DataModule3->LoadOmgNames(true);
    }
    // The rows of a printout that name a lane's batch or crop.
    static QStringList LaneRows(const QStringList &Rows)
    {
        return Rows.filter(QStringLiteral("husgrupp"));
    }
    // Each reported batch of a gross-margin report: lane, batch, revenue.
    static QStringList Reported(const GrossMarginReport &r)
    {
        QStringList out;
        for (const GrossMarginGroup &g : r.Groups)
            for (const GrossMarginBatch &b : g.Batches)
                out << QStringLiteral("%1 %2 %3").arg(b.HGrupp, b.ID).arg(b.Intakt);
        return out;
    }

    ListFixture l;
    test::TwoLanesSharingAnOrder lanes{l.f.plan};
    test::ScriptedMessages boxes;
};

TEST_F(TwoLanesOneOrder, EveryPrintoutReadsEachLanesBatchAsItself)
{
    // Revenue per 1000 sold at the lane's price: 5 and 7.
    const QStringList bothBatches{"1 a1 500000", "2 b1 700000"};
    const struct {
        const char *name;
        std::function<QStringList(TwoLanesOneOrder &)> run;
        QStringList expected;
    } printouts[] = {
        {"gross margin per batch, as the run computed them",
         [](TwoLanesOneOrder &) {
             Load();
             TGMCalc1 engine(MastData->Calc());
             ComputedBatches computed;
             engine.Computed = KeepComputedBatches(computed);
             engine.InKalk(false);
             return Reported(
                 GroupReportedBatches(GrossMarginKind::PerBatch, true, false, computed));
         },
         bothBatches},
        {"gross margin per batch, as stored",
         [](TwoLanesOneOrder &) {
             Load();
             TGMCalc1(MastData->Calc()).InKalk(false);
             Load();
             return Reported(GroupReportedBatches(GrossMarginKind::PerBatch, true, false));
         },
         bothBatches},
        // Two labels on each of the 20 000 and 30 000 units sold in week 19,
        // in thousands.
        {"material plan",
         [](TwoLanesOneOrder &) {
             Load();
             QStringList needs;
             for (const MaterialPlanRow &r :
                  MaterialPlanRows({QStringLiteral("ETIK"), QStringLiteral("2011-010")},
                                   QStringLiteral("2011-019"), QStringLiteral("2011-019")))
                 if (r.TmSW == u"2011-019")
                     needs << QString::number(r.Planbehov);
             return needs;
         },
         {"100"}},
        {"sales forecast",
         [](TwoLanesOneOrder &t) {
             MasterGronLista(*t.l.f.form, "2011-019", "2011-019", 0, true);
             return LaneRows(t.l.FlatRows());
         },
         {"Gurka (husgrupp 1) | 20 000", "Gurka (husgrupp 2) | 30 000"}},
        {"weekly work list",
         [](TwoLanesOneOrder &t) {
             VeckoArbetsLista(*t.l.f.form, "2011-010", "2011-019", 11, 0, true, false);
             return LaneRows(t.l.FlatRows());
         },
         {"2011-010 | K (husgrupp 1) | a1 | A | 200 m² | 0,4 | ______ | 15°",
          "K (husgrupp 2) | b1 | B | 300 m² | 0,6 | ______ | 15°",
          "2011-019 | K (husgrupp 1) | a1 | A | 20 000 kg | 0,4 | ______",
          "K (husgrupp 2) | b1 | B | 30 000 kg | 0,6 | ______"}},
        {"area plan chart",
         [](TwoLanesOneOrder &t) {
             PlottaHusGraf(*t.l.f.form, MastData->Calc(), 1, 0, true);
             return LaneRows(test::AllCellRows(t.l.Doc()));
         },
         {"1. |    A | K (husgrupp 1) | a1 | 200 m² | A   ",
          "2. |    B | K (husgrupp 2) | b1 | 300 m² | B   "}},
    };
    for (const auto &p : printouts) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.run(*this), p.expected);
        if (l.f.form->VPEngine1.IsOpen())
            l.f.form->VPEngine1.CloseDoc();
    }
    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace
} // namespace brumeo
