// Two lanes that number their batches each on its own, with every lane
// current (house group "0"): the LP export gives each lane's batch of the
// shared order a variable of its own, named by its row, and every step of
// the round trip writes each batch's own figures to that batch alone.
#include "core/model/calcstate.h"
#include "lp/import/lpimport.h"
#include "lp/import/startingplan.h"
#include "lp/model/lpexport.h"
#include "tests/lp/lpfixture.h"
#include "tests/support/twolanes.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace brumeo {
namespace {

using PerLane = std::array<double, 2>;

// Market minimum and maximum of each lane's batch: 0.1 and 0.15 units.
class TwoLanesLp : public test::LpPlanTest {
public: // the table's steps reach the fixture
    void SetUp() override
    {
        LpPlanTest::SetUp();
        lanes.emplace(plan);
        for (std::size_t l = 0; l < 2; ++l)
            plan.Conn().execute(
                QStringLiteral("UPDATE Omg SET MarknMin = ?1, MarknMax = ?1 WHERE Recnum = ?2"),
                {kMinimum[l], Row(l)});
        SetGroup(QStringLiteral("0"));
    }

    static constexpr PerLane kMinimum{0.1, 0.15};

    int Row(std::size_t Lane) const { return lanes->Lanes[Lane].Recnum; }
    std::string Variable(std::size_t Lane) const { return "OMGR" + std::to_string(Row(Lane)); }
    PerLane Stored(const char *column) { return lanes->Stored(plan, column); }
    void Export()
    {
        MakeLPMatrix(calc, *DataModule3, plan.Conn(), LpExportForm::LpPlanning, files.path(),
                     LpProgress());
    }
    LpImportResult Import() { return ReadLP(plan.Conn(), LpImportInFolder(files.path(), false)); }
    // The lower bound the script gives each lane's variable.
    PerLane LowerBounds()
    {
        QFile f(ScriptPath());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const std::string s = f.readAll().toStdString();
        PerLane v{};
        for (std::size_t l = 0; l < 2; ++l) {
            const std::string line = "SLB  " + Variable(l) + "  ";
            const std::size_t at = s.find(line);
            v[l] = at == std::string::npos ? -1 : std::stod(s.substr(at + line.size(), 5));
        }
        return v;
    }

    using LpPlanTest::plan;
    using LpPlanTest::WriteReport;

    void Quadratic()
    {
        Gnd.LPKvadratisk = true;
        plan.WriteHeader();
    }

    std::optional<test::TwoLanesSharingAnOrder> lanes;
    CalcState calc;
};

TEST_F(TwoLanesLp, EachLanesBatchIsExportedImportedAndStartedAsItself)
{
    const struct {
        const char *name;
        std::function<PerLane(TwoLanesLp &)> run;
        PerLane expected;
        const char *told = nullptr; // a text of the last box, when one must say so
    } steps[] = {
        {"the export bounds each lane's own variable",
         [](TwoLanesLp &t) {
             t.Export();
             return t.LowerBounds();
         },
         kMinimum},
        {"the quadratic export stores each batch's starting size",
         [](TwoLanesLp &t) {
             t.Quadratic();
             t.Export();
             return t.Stored("SimAntal");
         },
         kMinimum},
        {"the import writes each variable to its own row",
         [](TwoLanesLp &t) {
             t.WriteReport({{t.Variable(0), "1.5"}, {t.Variable(1), "2.5"}});
             t.Import();
             return t.Stored("LPAntal");
         },
         {1.5, 2.5}},
        {"a report naming the shared order alone, which the model never does, writes neither "
         "batch",
         [](TwoLanesLp &t) {
             t.WriteReport({{"OMG1", "1.5"}});
             EXPECT_EQ(t.Import().End, LpImportEnd::Failed);
             return t.Stored("LPAntal");
         },
         {0, 0},
         "variabeln OMG1 finns inte i LP-modellen"},
        {"the starting plan gives each batch its own minimum",
         [](TwoLanesLp &t) {
             t.Quadratic();
             WriteUtgAnt(t.calc, *DataModule3, t.plan.Conn());
             return t.Stored("SimAntal");
         },
         kMinimum},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET SimAntal = 0, LPAntal = 0"));
        Gnd.LPKvadratisk = false;
        plan.WriteHeader();
        messages.Clear();
        const PerLane got = s.run(*this);
        EXPECT_NEAR(got[0], s.expected[0], 1e-9);
        EXPECT_NEAR(got[1], s.expected[1], 1e-9);
        if (s.told) {
            ASSERT_GT(messages.Count(), 0);
            EXPECT_TRUE(messages.Last().text.contains(QString::fromUtf8(s.told)))
                << messages.Last().text.toStdString();
        }
    }
}

} // namespace
} // namespace brumeo
