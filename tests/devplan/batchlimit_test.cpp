// The commands of the planning forms that write batches in numbers. At the
// plan's limit of 12000 batches: one batch too many and each refuses
// before it changes anything, naming how many do not fit; just enough room
// and each does all of it. The plan is filled up to the limit by one
// statement (a crop "FYLL" of lane 09). What each writes holds none of the
// other plan versions of its source.
#include "core/messages.h"
#include "core/model/planmodel.h"
#include "crops/rules/batchbuilder.h"
#include "crops/rules/batchcommands.h"
#include "crops/rules/batchstate.h"
#include "devplan/rules/batchestolanes.h"
#include "devplan/rules/cropfilereader.h"
#include "devplan/rules/cropfilewriter.h"
#include "devplan/rules/hamtaomgangar.h"
#include "devplan/rules/kltcopy.h"
#include "tests/devplan/twolane_fixture.h"

#include <memory>

namespace brumeo {
namespace {

class BatchLimitTest;

struct LimitCase {
    const char *name;
    int written, removed; // batches the command writes, and deletes first
    // Runs the command; whether it did its work.
    bool (*run)(BatchLimitTest &);
    const char *refusal;  // the message one batch over the limit
    const char *readBack; // a count that shows the command did all of it
    int expected;
};

void PrintTo(const LimitCase &Case, std::ostream *Out)
{
    *Out << Case.name;
}

// TOMAT-1S's batches end on weeks 20, 22 and 24; lane 02's TOMAT-2S ends
// on 14 and now also on 20 and 24.
class BatchLimitTest : public test::TwoLanePlanTest,
                       public ::testing::WithParamInterface<LimitCase> {
public:
    const CropKey tomat1{QStringLiteral("01"), QStringLiteral("TOMAT-1S")};
    const CropKey tomat2{QStringLiteral("02"), QStringLiteral("TOMAT-2S")};

    Connection &Db() { return Conn(); }
    TMastData &Mast() { return plan.Mast(); }
    int SeriesSource() const { return tomatBatches[0]; }

protected:
    void SetUp() override
    {
        TwoLanePlanTest::SetUp();
        AddLaneBatch(QStringLiteral("02"), QStringLiteral("TOMAT-2S"), 6, 20, 60);
        AddLaneBatch(QStringLiteral("02"), QStringLiteral("TOMAT-2S"), 8, 24, 70);
        AddLaneCrop(QStringLiteral("09"), QStringLiteral("FYLL"), 1);
        kdata = std::make_unique<TKData>(plan.Mast());
        KData = kdata.get();
        OmgSeqPos = 1;
    }
    void TearDown() override { KData = nullptr; }

    int Batches() { return Value("SELECT COUNT(*) FROM Omg").toInt(); }

    std::unique_ptr<TKData> kdata;
};

bool CopyToLanes(BatchLimitTest &T)
{
    return KopieraOmgangarTill(
               T.Db(),
               {T.tomat1, QStringLiteral("2011-020"), QStringLiteral("2011-024"), {T.tomat2}})
        .Done;
}

bool FetchFromLane(BatchLimitTest &T)
{
    HamtaRequest request;
    request.Source = T.tomat1;
    request.Target = T.tomat2;
    request.HusVal = {QStringLiteral("GK"), QStringLiteral("2B BS"), QStringLiteral("2R S")};
    request.Place = 1;
    return HamtaOmgangar(T.Db(), request) >= 0;
}

bool CopyCropWithBatches(BatchLimitTest &T)
{
    return CopyKlt(T.Db(),
                   {.HGrupp = QStringLiteral("01"),
                    .IDK = QStringLiteral("TOMAT-1S"),
                    .NewIDK = QStringLiteral("TOMAT-3S"),
                    .NewNamn = QStringLiteral("TOMAT bana 3"),
                    .NewHGrupp = QStringLiteral("03"),
                    .CopyBatches = true},
                   true)
        .Done;
}

// "Läs från fil" of TOMAT-1S's crop file, batches and all, into lane 03.
bool ReadCropFile(BatchLimitTest &T)
{
    const QByteArray file = CropFileText(T.Db(), T.tomat1, CropFileForm::Lp, true);
    const CropFileLayout layout = CropFileLayoutOf(T.Db());
    const CropFileContent content = ParseCropFile(file, layout, CropFilePlanOf(T.Db()));
    if (const QString refusal = CropFileRefusal(T.Db(), content, QStringLiteral("03"));
        !refusal.isEmpty()) {
        ShowInfoText(refusal);
        return false;
    }
    ReadWinKultData(T.Db(), layout, content, {QStringLiteral("03"), 1, 1});
    return true;
}

// Copies of TOMAT-1S's first batch starting on weeks 30, 32 and 34.
bool MakeSeries(BatchLimitTest &T)
{
    return MakeBatchSeries(T.Mast(), {.Source = T.SeriesSource(),
                                      .First = QStringLiteral("2011-030"),
                                      .Last = QStringLiteral("2011-034"),
                                      .Interval = 2,
                                      .Place = 1})
        .Done;
}

TEST_P(BatchLimitTest, OneBatchTooManyChangesNothingAndJustEnoughRoomDoesItAll)
{
    const LimitCase &c = GetParam();
    // One batch more than the plan has room for.
    plan.AddBatchesBySql(QStringLiteral("09"), QStringLiteral("FYLL"),
                         BatchLimit - (c.written - c.removed) + 1 - Batches());
    const QStringList before = Everything();
    EXPECT_FALSE(c.run(*this));
    EXPECT_EQ(Everything(), before) << "the refused command changed the plan";
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QString::fromUtf8(c.refusal));

    // Room for exactly what it writes.
    Conn().execute(QStringLiteral("DELETE FROM Omg WHERE Recnum = (SELECT MAX(Recnum) FROM Omg"
                                  " WHERE IDK = 'FYLL')"));
    messages.Clear();
    EXPECT_TRUE(c.run(*this));
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_EQ(Batches(), BatchLimit);
    EXPECT_EQ(Value(QString::fromUtf8(c.readBack)).toInt(), c.expected);
}

// What a command makes or copies is in none of the plan's other versions
// (the LP optimum with its reduced cost, the archive, the LP starting
// plan), whatever its source held: no LP run, archive or starting plan held
// the new batch, and a transfer from one of them passes it over.
TEST_P(BatchLimitTest, BatchesItWritesHoldNoOtherPlanVersion)
{
    const LimitCase &c = GetParam();
    Conn().execute(QStringLiteral(
        "UPDATE Omg SET LPAntal = 1, Reduced_cost = -1, OrgAntal = 2, SimAntal = 3"));
    const QVariant last = Value(QStringLiteral("SELECT MAX(Recnum) FROM Omg"));
    ASSERT_TRUE(c.run(*this));
    const QString written = QStringLiteral("SELECT COUNT(*) FROM Omg WHERE Recnum > ?");
    EXPECT_EQ(Value(written, {last}).toInt(), c.written);
    EXPECT_EQ(Value(written
                        + QStringLiteral(" AND (LPAntal IS NOT NULL OR Reduced_cost IS NOT "
                                         "NULL OR OrgAntal IS NOT NULL OR SimAntal IS NOT NULL)"),
                    {last})
                  .toInt(),
              0);
}

const LimitCase kLimitCases[] = {
    // The grower's case: three batches copied into a lane crop that holds
    // two in the range, on a full plan.
    {"CopyToOtherLanes", 3, 2, CopyToLanes,
     "Kopiera omgångar till andra banor: 1 av de 3 omgångar som skulle skrivas ryms inte i "
     "planen. Planen har 12000 omgångar och rymmer högst 12000, de 2 som skulle tas bort "
     "räknade som lediga. Ingenting har ändrats.",
     "SELECT COUNT(*) FROM Omg WHERE IDK = 'TOMAT-2S' AND TmSSlut >= '2011-020'", 3},
    {"FetchFromAnotherLane", 3, 0, FetchFromLane,
     "Hämta omgångar från annan bana: 1 av de 3 omgångar som skulle skrivas ryms inte i planen. "
     "Planen har 11998 omgångar och rymmer högst 12000. Ingenting har ändrats.",
     "SELECT COUNT(*) FROM Omg WHERE IDK = 'TOMAT-2S'", 6},
    {"CopyCropWithBatches", 3, 0, CopyCropWithBatches,
     "Kopiera kultur: 1 av de 3 omgångar som skulle skrivas ryms inte i planen. Planen har 11998 "
     "omgångar och rymmer högst 12000. Ingenting har ändrats.",
     "SELECT COUNT(*) FROM Omg WHERE HGrupp = '03' AND IDK = 'TOMAT-3S'", 3},
    {"ReadCropFile", 3, 0, ReadCropFile,
     "Läs från fil: 1 av de 3 omgångar som skulle skrivas ryms inte i planen. Planen har 11998 "
     "omgångar och rymmer högst 12000. Ingenting har ändrats.",
     "SELECT COUNT(*) FROM Omg WHERE HGrupp = '03' AND IDK = 'TOMAT-1S'", 3},
    {"BatchSeries", 3, 0, MakeSeries,
     "Skapa omgångar för rullande kulturer: 1 av de 3 omgångar som skulle skrivas ryms inte i "
     "planen. Planen har 11998 omgångar och rymmer högst 12000. Ingenting har ändrats.",
     "SELECT COUNT(*) FROM Omg WHERE IDK = 'TOMAT-1S' AND TmSStart >= '2011-030'", 3},
};

INSTANTIATE_TEST_SUITE_P(Commands, BatchLimitTest, ::testing::ValuesIn(kLimitCases),
                         [](const auto &Info) { return std::string(Info.param.name); });

} // namespace
} // namespace brumeo
