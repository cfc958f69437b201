// Statements that an operation runs once per batch, batch row, house or
// period find their rows by a key: SQLite's plan of every statement an
// operation ran many times is asked, and none may read the whole of a large
// table (the batches, their rows, the crops' work rows, the prices, the
// time axis) at each run. The plan has more batches, houses and periods
// than a statement run once per crop, product or window runs.
#include "core/db/maindatamodule.h"
#include "core/model/calcstate.h"
#include "core/model/housechoice.h"
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/rules/houserules.h"
#include "core/time/timeaxis.h"
#include "economy/calc/gmcalc.h"
#include "lp/import/lpoutcome.h"
#include "lp/model/lpexport.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialog.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "shell/housesform.h"
#include "shell/mainform.h"
#include "tests/shell/menuwalk.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/statementwatch.h"
#include "tests/support/tempdir.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

namespace brumeo::test {
namespace {

constexpr int kBatches = 40;
constexpr int kHouses = 12;
// A statement run this often in one operation runs in a loop over batches,
// rows, houses or periods (the plan has two crops and two products).
constexpr int kLoopRuns = 10;

const QStringList &LargeTables()
{
    static const QStringList tables = {"Omg", "OmgRad", "ArbRad", "Pris", "TidAxel"};
    return tables;
}

// 160 weeks from 2011-001, the plan from week 20; twelve houses of area
// type 1; two crops of three work rows, each of its own product priced
// every week; forty batches of three rows, each in house 1 first and then
// in two others, with a market minimum; the area planning done, the LP
// model quadratic.
void FillPlan(FixturePlan &plan)
{
    plan.AddTimeAxis(2011, 1, 160, 53, 20);
    Transaction tx(plan.Conn());
    for (int h = 1; h <= kHouses; ++h)
        plan.AddHouse({.ID = QStringLiteral("H%1").arg(h), .YtaN = 1000, .YtaB = 1100});
    for (int c = 1; c <= 2; ++c) {
        const QString product = QStringLiteral("P%1").arg(c);
        plan.AddProduct(product);
        for (int p = 1; p <= 160; ++p)
            plan.AddPrice(product, TimeAxis[p].TmSW, 5 + c);
        const QString crop = QStringLiteral("K%1").arg(c);
        plan.AddCrop({.IDK = crop});
        for (int r = 1; r <= 3; ++r)
            plan.Insert(QStringLiteral("ArbRad"), {{"HGrupp", "0"},
                                                   {"IDK", crop},
                                                   {"RadNr", r},
                                                   {"Yta", 10.0 * r},
                                                   {"Timmar", 2.0},
                                                   {"ArealTyp", "1"},
                                                   {"AktAntal", 1000.0},
                                                   {"Skord", r == 3 ? 100.0 : 0.0},
                                                   {"Ettor", 100.0}});
    }
    plan.AddEAPris(TimeAxis[1].TmSW, 400);
    for (int b = 1; b <= kBatches; ++b) {
        const int start = 20 + b % 30;
        ValWeekNY hval{};
        hval[0] = 1;
        hval[4] = static_cast<std::uint16_t>(2 + b % (kHouses - 1));
        hval[5] = static_cast<std::uint16_t>(2 + (b + 3) % (kHouses - 1));
        const int c = 1 + b % 2;
        plan.AddBatch({.IDK = QStringLiteral("K%1").arg(c),
                       .IDP = QStringLiteral("P%1").arg(c),
                       .TmSStart = TimeAxis[start].TmSW,
                       .TmSSlut = TimeAxis[start + 12].TmSW,
                       .TmSDel1 = TimeAxis[start + 4].TmSW,
                       .HVal = HouseChoiceText(hval),
                       .Antal = 500,
                       .RowTimes = {TimeAxis[start].TmSW, TimeAxis[start + 4].TmSW,
                                    TimeAxis[start + 8].TmSW}});
    }
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET MarknMin = 100, MarknMax = 900"));
    tx.commit();
    Gnd.Linjar = true;
    Gnd.LPKvadratisk = true;
    SetCalcFlag(kAreaPlanDone);
    plan.WriteHeader();
}

class KeyedLookUpsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillPlan(plan);
        DataModule3->ReadAccessData();
        AttachHouseRules(plan.Mast());
    }

    FixturePlan plan;
    ScriptedMessages messages;
    TempDir lpFolder;
    std::unique_ptr<CalcState> calc = std::make_unique<CalcState>();
};

TEST_F(KeyedLookUpsTest, StatementsRunOncePerBatchRowHouseOrPeriodFindTheirRowsByAKey)
{
    Connection &conn = plan.Conn();
    const struct Operation {
        const char *name;
        int loops; // the least runs of its most-run statement
        std::function<void()> run;
    } operations[] = {
        {"the plan's load", 0,
         [] {
             DataModule3->ReadAccessData();
             DataModule3->LoadPriNames(true);
             DataModule3->LoadKltNames(true);
             DataModule3->LoadOmgNames(true);
         }},
        {"the houses window closed after house 1, used by every batch, got another code", kBatches,
         [] {
             TYtor ytor;
             ytor.show();
             Dataset &hus = MastData->TbHus;
             ASSERT_TRUE(hus.Locate(QStringLiteral("Nr"), 1));
             hus.Edit();
             hus.FieldByName(QStringLiteral("ID")).SetValue(QStringLiteral("X"));
             hus.Post();
             ytor.close();
         }},
        {"a gross-margin run storing every batch", 0, [this] { TGMCalc1(*calc).InKalk(true); }},
        {"the LP export writing the batches' starting sizes", kBatches,
         [&] {
             MakeLPMatrix(*calc, *DataModule3, conn, LpExportForm::LpPlanning, lpFolder.path(),
                          LpProgress());
         }},
        {"the names of the batches an LP solution leaves without a bound", kBatches,
         [&] {
             std::vector<int> rnums(kBatches);
             std::iota(rnums.begin(), rnums.end(), 1);
             EXPECT_EQ(LpBatchNames(conn, rnums).size(), kBatches);
         }},
    };
    StatementWatch watch(conn);
    for (const Operation &operation : operations) {
        SCOPED_TRACE(operation.name);
        watch.Clear();
        operation.run();
        EXPECT_GE(watch.MostRuns(), operation.loops);
        EXPECT_EQ(watch.WholeTableReads(LargeTables(), kLoopRuns).join(u'\n').toStdString(), "");
    }
    EXPECT_EQ(
        conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg WHERE HusVal0 LIKE 'X%'")).toInt(),
        kBatches);
}

// The plan above saved in the program's folder, and the program started
// there with every question answered yes, every dialog with OK and every
// file dialog cancelled.
class MenuCommandLookUpsTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        {
            FixturePlan plan;
            FillPlan(plan);
            plan.Mast().CloseConn();
            saved_ = {FileBytes(plan.HeaderPath()), FileBytes(plan.DatabasePath())};
        }
        Gnd = GndType{};
        StartProgram();
        MainForm->show();
        messages_.reset();
        answers_.emplace(
            [](const MessageRequest &request) {
                for (ModalResult answer : {ModalResult::Yes, ModalResult::Ok})
                    for (ModalResult offered : request.buttons)
                        if (offered == answer)
                            return answer;
                return CautiousAnswer(request);
            },
            [](Dialog &dialog) { dialog.PressButton(ModalResult::Ok); },
            [this](const FileDialogRequest &) { return std::exchange(nextFile_, QString()); },
            [](QWidget *) {});
    }
    void TearDown() override
    {
        answers_.reset();
        ShellFixture::TearDown();
    }

    QString Plan() const { return File(QStringLiteral("Walk.teu")); }
    // The plan as saved, opened through File > Open.
    void OpenFreshPlan()
    {
        if (!PlanFile.isEmpty())
            MainForm->CloseDBMenuChoiceClick();
        ASSERT_TRUE(PutFileBytes(Plan(), saved_.first));
        ASSERT_TRUE(PutFileBytes(File(QStringLiteral("Walk.mdb")), saved_.second));
        nextFile_ = Plan();
        MainForm->FileOpen();
        ASSERT_EQ(PlanFile, Plan());
    }
    bool PlanAsSaved() const
    {
        return PlanFile == Plan() && MastData->ADOConn.isOpen()
               && MastData->ADOConn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg")).toInt()
                      == kBatches;
    }

    std::pair<QByteArray, QByteArray> saved_;
    QString nextFile_;
    std::optional<WalkAnswers> answers_;
};

// Every command of the main menu (but those that end the program or make,
// open or close a plan) run on the plan: a statement it runs once per
// batch, row, house or period reads by a key. A command that took batches
// from the plan or closed it leaves the next one a fresh copy.
TEST_F(MenuCommandLookUpsTest, EveryMenuCommandFindsWhatItReadsPerBatchByAKey)
{
    const QSet<QString> passedBy{"FileExit", "FileNew", "FileOpen", "CloseDBMenuChoice"};
    OpenFreshPlan();
    int walked = 0;
    for (const auto &[item, caption] : MainMenuItems()) {
        if (passedBy.contains(item->objectName()))
            continue;
        SCOPED_TRACE(caption.toStdString());
        if (!PlanAsSaved())
            OpenFreshPlan();
        if (!item->isEnabled())
            continue;
        ++walked;
        StatementWatch watch(MastData->ADOConn);
        const QSet<QWidget *> before = ShownWindows();
        item->trigger();
        for (QWidget *w : ShownWindows())
            if (!before.contains(w)) {
                w->close();
                if (w->isVisible())
                    w->hide();
            }
        if (MastData->ADOConn.isOpen()) {
            EXPECT_EQ(watch.WholeTableReads(LargeTables(), kLoopRuns).join(u'\n').toStdString(),
                      "");
        }
    }
    EXPECT_GT(walked, 90);
}

} // namespace
} // namespace brumeo::test
