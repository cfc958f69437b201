// A work row inserted before the first row of a crop and deleted again, on
// a plan at the model's limits: 12000 batches, 3000 of them of the crop
// (59 work rows, 59 rows each batch, a template of 59 rows: room for one more), the others of
// 30 crops with 10 rows each. Beside it the floor: the same renumbering
// and the same batch rows in and out by raw SQL in one transaction. The two
// run in pairs, the order turned each pair, each run timed by the
// processor time it takes, the first included; at the end a table gives
// each side's least and median time and the ratio pair by pair.
#include "core/db/maindatamodule.h"
#include "crops/rules/croprules.h"
#include "platform/db/transaction.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "tests/support/bench/openableplan.h"
#include "tests/support/benchfloor.h"
#include "tests/support/fixtureplan.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

namespace brumeo {

std::unique_ptr<test::FixturePlan> gPlan;

namespace {

constexpr int kBatches = 12000;
constexpr int kCropBatches = 3000;
constexpr int kRows = 59; // room for one more
constexpr int kOtherCrops = 30;
constexpr int kOtherRows = 10;

test::FixturePlan &Plan()
{
    if (gPlan)
        return *gPlan;
    gPlan = std::make_unique<test::FixturePlan>();
    test::FixturePlan &p = *gPlan;
    Transaction tx(p.Conn());
    auto addCrop = [&](const QString &code, int rows) {
        p.AddCrop({.HGrupp = QStringLiteral("1"), .IDK = code, .Sista = rows});
        for (int r = 1; r <= rows; ++r)
            p.AddWorkRow({.HGrupp = QStringLiteral("1"), .IDK = code, .RadNr = r});
    };
    addCrop(QStringLiteral("BIG"), kRows);
    for (int c = 1; c <= kOtherCrops; ++c)
        addCrop(QStringLiteral("K%1").arg(c), kOtherRows);
    const int odl = p.AddTemplate(
        {.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("BIG"), .Start = 1, .Slut = kRows});
    for (int r = 1; r <= kRows; ++r)
        p.AddTemplateRow(odl, QStringLiteral("1"), QStringLiteral("BIG"), r, 1, 53);
    for (int b = 1; b <= kBatches; ++b) {
        const bool big = b <= kCropBatches;
        test::BatchSpec spec;
        spec.HGrupp = QStringLiteral("1");
        spec.IDK = big ? QStringLiteral("BIG") : QStringLiteral("K%1").arg(1 + b % kOtherCrops);
        spec.TmSStart = QStringLiteral("2011-010");
        spec.TmSSlut = QStringLiteral("2011-040");
        for (int r = 1; r <= (big ? kRows : kOtherRows); ++r)
            spec.RowTimes.push_back(
                QStringLiteral("2011-%1").arg(10 + r % 30, 3, 10, QLatin1Char('0')));
        p.AddBatch(spec);
    }
    p.Conn().execute(QStringLiteral("UPDATE OmgRad SET RefRad = RadNr"));
    tx.commit();
    test::RequireOpenablePlan(p, "of the work rows");
    AttachCropRules(p.Mast());
    for (Dataset *ds : {&p.Mast().TbKlt, &p.Mast().TbArbRad, &p.Mast().TbOdl, &p.Mast().TbOdlR})
        ds->Open();
    p.Mast().TbKlt.Locate(QStringLiteral("IDK"), QStringLiteral("BIG"));
    return p;
}

// The floor: the same renumbering and the same batch rows in and out by
// raw SQL run with sqlite3_exec in one transaction.
void RawRenumberingInAndOut(sqlite3 *db)
{
    const auto run = [db](const std::string &sql) {
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    };
    const auto renumber = [&](const char *step) {
        for (const std::string table : {"ArbRad", "OmgRad", "OdlRad"}) {
            run("UPDATE " + table + " SET RadNr = -(RadNr " + step
                + " 1) WHERE HGrupp='1' AND IDK='BIG'");
            run("UPDATE " + table
                + " SET RadNr = -RadNr WHERE HGrupp='1' AND IDK='BIG' AND RadNr < 0");
        }
    };
    run("BEGIN");
    renumber("+");
    run("INSERT INTO OmgRad (OmgRnum, HGrupp, IDK, OmgNr, RadNr, RefRad, TmSTPkt)"
        " SELECT Recnum, HGrupp, IDK, 0, 1, 1, '' FROM Omg WHERE HGrupp='1' AND IDK='BIG'");
    run("DELETE FROM OmgRad WHERE HGrupp='1' AND IDK='BIG' AND RadNr = 1");
    renumber("-");
    run("COMMIT");
}

// The row inserted and deleted in pairs with the floor, the order turned
// each pair, each run timed by the processor time it takes.
void BM_WorkRowInsertedAndDeleted(benchmark::State &state)
{
    Dataset &rows = Plan().Mast().TbArbRad;
    test::RunInPairs(
        state, test::PairedFigures()["WorkRowInsertedAndDeleted"],
        [&] {
            rows.First();
            rows.Insert();
            rows.First();
            rows.Delete();
        },
        [&] { RawRenumberingInAndOut(Plan().Conn().handle()); });
    if (rows.RecordCount() != kRows)
        state.SkipWithError("the work rows did not come back");
}
BENCHMARK(BM_WorkRowInsertedAndDeleted)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6)
    ->UseManualTime();

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    brumeo::Application app(argc, argv);
    brumeo::SetMessageHandler(
        [](const brumeo::MessageRequest &) { return brumeo::ModalResult::Yes; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    brumeo::test::PrintEveryPairedFigure(0);
    brumeo::gPlan.reset();
    return 0;
}
