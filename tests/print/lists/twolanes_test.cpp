// Two lanes that each grow a crop of the code ROS, with every house group
// current ("0"): each list that groups batches by crop lists each batch
// once, under its own lane's crop named with its lane (its code or, on the
// period lists' wide pages, its name), and sums it there alone.

#include "core/db/maindatamodule.h"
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
         {"ROS (husgrupp 1) | 2,000 | st | Rosor", "a1 | 2,000",
          "ROS (husgrupp 2) | 3,000 | st | Rosor", "b2 | 3,000"}},
        {"planting",
         [](TUtskrifter &f) { StartPerCrop(f, "2011-011", "2011-014", 0, true); },
         1,
         {"ROS (husgrupp 1) | 2,000 | st | Rosor", "a1 | 2,000 | 2,000",
          "ROS (husgrupp 2) | 3,000 | st | Rosor", "b2 | 3,000 | 3,000"}},
        // 2 000 and 3 000 plants at 10,00: revenues of 20 000 and 30 000.
        {"sales follow-up",
         [](TUtskrifter &f) { SalesPerCrop(f, "2011-011", "2011-012", 0, true); },
         1,
         {"10,00 | 20 000", "ROS (husgrupp 1) | Rosor", "2011-011",
          "2011-012 | 2 000 | 2 000 | 10,00 | 20 000", "10,00 | 30 000", "ROS (husgrupp 2) | Rosor",
          "2011-011", "2011-012 | 3 000 | 3 000 | 10,00 | 30 000"}},
        {"crop chart",
         [](TUtskrifter &f) { KulturDiagram(f, 2, 0, true); },
         3,
         {"³³SS ³ ³ ³ ³ | ROS (husgrupp 1) | a1 | 2 000 | 2 000",
          "³³SS ³ ³ ³ ³ | ROS (husgrupp 2) | b2 | 3 000 | 3 000", "ÀÁÄÄÄÄÁÄÄÄÄÁÄÄÄÄÁÄÄÄÄÙ", "10 20",
          "Teckenförklaring", "H = till annat Hus F = Försäljning"}},
        {"week sheet",
         [](TUtskrifter &f) { Veckoblad(f, "2011-012", 0, true); },
         2,
         {"ROS (husgrupp 1) a1 | 2 000", "ROS (husgrupp 2) b2 | 3 000"}},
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

// The sowing plan's text file gives each lane's column its own trays.
TEST_F(TwoLanesOneCode, TheSowingFileGivesEachLanesColumnItsOwnTrays)
{
    PlanteringsLista2(*l.f.form, "2011-011", "2011-011", 0, true);
    QFile file(l.f.programFolder.file(QLatin1String(SowingListFileName)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral(";20;30;"))) << text.toStdString();
}

} // namespace
} // namespace brumeo
