// A solution read after the plan changed under it: the report names batches
// by the running numbers they had when the model was written, and a batch
// inserted or deleted, or a new planning order, moves those numbers. On a
// line-production plan with two lanes that grow the same crop code, the
// model is written for lane 1 (batches a1, a2, a3 of running numbers 1..3;
// lane 2's b1 and b2 follow at 4 and 5), the solver's report gives a1, a2
// and a3 1.1, 1.2 and 1.3, and then the plan changes before it is read.
#include "core/model/calcstate.h"
#include "core/planfile/globsettings.h"
#include "lp/import/lpimport.h"
#include "lp/model/lpexport.h"
#include "lp/model/lpfiles.h"
#include "tests/lp/lpfixture.h"
#include "tests/support/tempdir.h"
#include "tests/support/twolanes.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>

namespace brumeo {
namespace {

using Quantities = std::map<QString, std::optional<double>>; // by batch identifier

class LpModelOfLaneOne;

struct ChangeCase {
    const char *name;
    std::function<void(LpModelOfLaneOne &)> change;
    bool setOrgAntal;
    bool english;       // the program's language
    Quantities lpAntal; // after the read, by batch; a deleted batch is absent
    Quantities antal;
    QString closing; // the whole closing box
};

void PrintTo(const ChangeCase &Case, std::ostream *Out)
{
    *Out << Case.name;
}

class LpModelOfLaneOne : public test::LpPlanTest {
protected:
    void SetUp() override
    {
        LpPlanTest::SetUp();
        lanes.emplace(plan);
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt = 100 WHERE IDK = 'K'"));
        row["a1"] = lanes->Lanes[0].Recnum;
        row["b1"] = lanes->Lanes[1].Recnum;
        Renumber({{"a1", 1}, {"b1", 4}});
        Add(0, "a2", 2);
        Add(0, "a3", 3);
        Add(1, "b2", 5);
        plan.Header().Linjeproduktion = true;
        SetGroup(QStringLiteral("1"), true);
        MakeLPMatrix(calc, *DataModule3, plan.Conn(), LpExportForm::LineProduction, files.path(),
                     LpProgress());
        WriteReportText(ReportText({{"OMG1", "1.1"}, {"OMG2", "1.2"}, {"OMG3", "1.3"}}));
        messages.Clear();
    }

public: // the table's changes reach the fixture
    // A batch of the lane's crop as the lanes' own batches are, with its own
    // identifier and running number.
    void Add(std::size_t Lane, const char *Id, int Rnum, double Antal = 0.2)
    {
        const auto &lane = lanes->Lanes[Lane];
        QString hval = QStringLiteral("0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ");
        hval.replace(0, 1, QString::number(lane.HouseNr));
        row[Id] =
            plan.AddBatch({.HGrupp = lane.HGrupp,
                           .IDK = QStringLiteral("K"),
                           .Rnum = Rnum,
                           .ID = QString::fromLatin1(Id),
                           .IDP = lane.IDP,
                           .TmSStart = QStringLiteral("2011-010"),
                           .TmSSlut = QStringLiteral("2011-020"),
                           .HVal = hval,
                           .Till = QStringLiteral("0"),
                           .Antal = Antal,
                           .RowTimes = {QStringLiteral("2011-010"), QStringLiteral("2011-019")}});
    }
    void Renumber(const std::map<QString, int> &Numbers)
    {
        for (const auto &[id, rnum] : Numbers)
            plan.Conn().execute(QStringLiteral("UPDATE Omg SET Rnum = ? WHERE Recnum = ?"),
                                {rnum, row.at(id)});
    }
    // What Ctrl+I does in the lane's grid: room at place 2, the new batch
    // there.
    void InsertSecond()
    {
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET Rnum = Rnum + 1 WHERE Rnum >= 2"));
        Add(0, "n", 2, 0.1);
    }
    // A batch deleted and the numbers closed up behind it.
    void DeleteSecond()
    {
        plan.Conn().execute(QStringLiteral("DELETE FROM Omg WHERE Rnum = 2"));
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET Rnum = Rnum - 1 WHERE Rnum > 2"));
    }

    Quantities Stored(const char *Column)
    {
        Quantities q;
        for (const auto &[id, recnum] : row) {
            const QVariant v = plan.Conn().queryValue(
                QStringLiteral("SELECT %1 FROM Omg WHERE Recnum = ?").arg(QLatin1String(Column)),
                {recnum});
            if (plan.Conn()
                    .queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg WHERE Recnum = ?"),
                                {recnum})
                    .toInt())
                q[id] = v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
        }
        return q;
    }

    std::map<QString, int> row;
    std::optional<test::TwoLanesSharingAnOrder> lanes;
    CalcState calc;
};

class LpSolutionAfterChange : public LpModelOfLaneOne,
                              public ::testing::WithParamInterface<ChangeCase> {};

const QString kReadLp = QStringLiteral("LP-lösning har lästs in och lagts i fältet LPantal ");
const QString kReadSet = QStringLiteral(
    "LP-lösning har lästs in och lagts i fältet PLANERAT ANTAL som flyttats till OrgAntal ");
constexpr std::nullopt_t none = std::nullopt;

const ChangeCase kChanges[] = {
    {"the plan as the model saw it",
     [](LpModelOfLaneOne &) {},
     false,
     false,
     {{"a1", 1.1}, {"a2", 1.2}, {"a3", 1.3}, {"b1", none}, {"b2", none}},
     {{"a1", 0.2}, {"a2", 0.2}, {"a3", 0.2}, {"b1", 0.3}, {"b2", 0.2}},
     kReadLp},
    {"a batch inserted with Ctrl+I in the middle of lane 1, made the current plan",
     [](LpModelOfLaneOne &t) { t.InsertSecond(); },
     true,
     true,
     {{"a1", 1.1}, {"a2", 1.2}, {"a3", 1.3}, {"n", none}, {"b1", none}, {"b2", none}},
     {{"a1", 1.1}, {"a2", 1.2}, {"a3", 1.3}, {"n", 0.1}, {"b1", 0.3}, {"b2", 0.2}},
     kReadSet
         + QStringLiteral("\n1 batch was added since the LP model was written and is not "
                          "in the LP solution: it gets no LPAntal and keeps its planned "
                          "quantity: K (lane 1) n.")},
    {"a batch inserted, read into the LP column",
     [](LpModelOfLaneOne &t) { t.InsertSecond(); },
     false,
     false,
     {{"a1", 1.1}, {"a2", 1.2}, {"a3", 1.3}, {"n", none}, {"b1", none}, {"b2", none}},
     {{"a1", 0.2}, {"a2", 0.2}, {"a3", 0.2}, {"n", 0.1}, {"b1", 0.3}, {"b2", 0.2}},
     kReadLp
         + QString::fromUtf8("\n1 omgång har lagts till sedan LP-modellen skrevs och finns "
                             "inte i LP-lösningen: den får inget LPAntal: K (bana 1) n.")},
    {"the middle batch of lane 1 deleted",
     [](LpModelOfLaneOne &t) { t.DeleteSecond(); },
     true,
     false,
     {{"a1", 1.1}, {"a3", 1.3}, {"b1", none}, {"b2", none}},
     {{"a1", 1.1}, {"a3", 1.3}, {"b1", 0.3}, {"b2", 0.2}},
     kReadSet
         + QString::fromUtf8("\n1 variabel i LP-lösningen gäller en omgång som tagits bort "
                             "sedan LP-modellen skrevs och lästes inte in: K (bana 1) a2.")},
    {"the planning order changed: lane 2 first, lane 1 backwards",
     [](LpModelOfLaneOne &t) {
         t.Renumber({{"b1", 1}, {"b2", 2}, {"a3", 3}, {"a2", 4}, {"a1", 5}});
     },
     false,
     false,
     {{"a1", 1.1}, {"a2", 1.2}, {"a3", 1.3}, {"b1", none}, {"b2", none}},
     {{"a1", 0.2}, {"a2", 0.2}, {"a3", 0.2}, {"b1", 0.3}, {"b2", 0.2}},
     kReadLp},
};

TEST_P(LpSolutionAfterChange, EachValueGoesToTheBatchTheModelHeldAndTheChangeIsNamed)
{
    const ChangeCase &c = GetParam();
    c.change(*this);
    GlobSettings.EngelskText = c.english;
    const LpImportResult result =
        ReadLP(plan.Conn(), LpImportInFolder(files.path(), c.setOrgAntal));
    GlobSettings.EngelskText = false;
    EXPECT_EQ(result.End, LpImportEnd::Imported);
    EXPECT_EQ(Stored("LPAntal"), c.lpAntal);
    EXPECT_EQ(Stored("Antal"), c.antal);
    ASSERT_GT(messages.Count(), 0);
    EXPECT_EQ(messages.Last().text, c.closing) << messages.Last().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Changes, LpSolutionAfterChange, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ChangeCase> &Info) {
                             return "Case" + std::to_string(Info.index);
                         });

// A report that the key cannot tie to the batches is not read at all, after
// a change as before it: nothing is written, and the grower is told why, in
// the program's language.
TEST_F(LpModelOfLaneOne, AReportWithoutAKeyOfItsModelIsRefusedWithNothingWritten)
{
    InsertSecond();
    const QString keyPath = files.file(QString::fromLatin1(kLpKeyFile));
    const QByteArray key = test::FileBytes(keyPath), script = test::FileBytes(ScriptPath()),
                     report = test::FileBytes(ReportPath());
    const struct {
        const char *name;
        std::function<void()> spoil;
        bool english;
        QString told;
    } cases[] = {
        {"no key beside the script", [&] { QFile::remove(keyPath); }, false,
         QString::fromUtf8("LP-modellens nyckel %1 finns inte: vilken omgång varje variabel i "
                           "LP-lösningen står för kan inte avgöras, och LP-lösningen läses inte "
                           "in. Kör LP igen.")
             .arg(keyPath)},
        // Its report names more batches than this model has: the grower is
        // told of the other plan, not of a line that does not fit this one.
        {"a key of another plan",
         [&] {
             QByteArray other = key;
             const qsizetype at = other.indexOf("PLAN\t") + 5;
             other.replace(at, other.indexOf('\n', at) - at, "/elsewhere/Plan%202.mdb");
             ASSERT_TRUE(test::PutFileBytes(keyPath, other));
             std::vector<std::vector<std::string>> rows;
             for (int v = 1; v <= 7; ++v)
                 rows.push_back({"OMG" + std::to_string(v), "1.0"});
             WriteReportText(ReportText(rows));
         },
         true,
         QStringLiteral("The LP model was written for the plan /elsewhere/Plan 2.mdb, not for the "
                        "open plan %1: its LP solution is not read. Run the LP for this plan.")
             .arg(LpKeyPlan(plan.Conn()))},
        {"a key of another model: the script written again, and the report after it",
         [&] {
             ASSERT_TRUE(test::PutFileBytes(ScriptPath(), script + "! again\r\n"));
             ASSERT_TRUE(test::PutFileBytes(ReportPath(), report));
         },
         false,
         QString::fromUtf8("LP-modellens nyckel %1 hör inte till LP-modellen %2: vilken omgång "
                           "varje variabel i LP-lösningen står för kan inte avgöras, och "
                           "LP-lösningen läses inte in. Kör LP igen.")
             .arg(keyPath, ScriptPath())},
        {"a report naming a variable the model never had (lane 2's number now)",
         [&] {
             WriteReportText(ReportText({{"OMG1", "1.1"}, {"OMG4", "1.2"}}));
         },
         false,
         QString::fromUtf8("Fel i LP-lösningen %1 på rad 9: variabeln OMG4 finns inte i "
                           "LP-modellen. Ingen omgång har ändrats.")
             .arg(ReportPath())},
    };
    const Quantities before{{"a1", 0.2}, {"a2", 0.2}, {"a3", 0.2},
                            {"n", 0.1},  {"b1", 0.3}, {"b2", 0.2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        GlobSettings.EngelskText = c.english;
        const LpImportResult result = ReadLP(plan.Conn(), LpImportInFolder(files.path(), true));
        GlobSettings.EngelskText = false;
        EXPECT_NE(result.End, LpImportEnd::Imported);
        EXPECT_EQ(Stored("Antal"), before);
        for (const auto &[id, lp] : Stored("LPAntal"))
            EXPECT_FALSE(lp.has_value()) << id.toStdString();
        ASSERT_GT(messages.Count(), 0);
        EXPECT_EQ(messages.Last().text, c.told) << messages.Last().text.toStdString();
        ASSERT_TRUE(test::PutFileBytes(keyPath, key));
        ASSERT_TRUE(test::PutFileBytes(ScriptPath(), script));
        ASSERT_TRUE(test::PutFileBytes(ReportPath(), report));
    }
    // Whole again, the report reads.
    EXPECT_EQ(ReadLP(plan.Conn(), LpImportInFolder(files.path(), true)).Written, 3);
}

} // namespace
} // namespace brumeo
