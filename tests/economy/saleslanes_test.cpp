// The sales import on a plan whose lanes share a crop code: a line reaches
// the batch of its code and identifier in whichever lane holds it; where
// two lanes hold one, the lines are dealt out (the current lane first) and
// the grower told; synchronising the plan never zeroes a batch a line
// names.

#include "economy/insaleform.h"
#include "core/planfile/planheader.h"
#include "crops/rules/batchbuilder.h"
#include "economy/sales/indata.h"
#include "economy/sales/salesbatches.h"
#include "economy/sales/salesfile.h"
#include "economy/sales/salesimport.h"
#include "platform/text/codepage.h"
#include "platform/ui/filedialogs.h"
#include "tests/devplan/rangelanes_fixture.h"
#include "tests/support/dbrows.h"
#include "tests/support/fixedclock.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/tempdir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// Wednesday 30 December 2026, day 364 of a plan of days: a line within one
// year ending before day 355 (Monday of last week) is next year's.
const QDate kYearEnd(2026, 12, 30);

QByteArray YearEndFile(const QList<QByteArray> &Lines)
{
    QByteArray text = "Kultur;Slut;Start;Order;Bestallt;FVplan;Satt;Sorterat;FV\r\n";
    for (const QByteArray &line : Lines)
        text += line + "\r\n";
    return text;
}

std::vector<SalesLine> YearEndLines(const QList<QByteArray> &Lines)
{
    SalesFileContent content = ParseSalesFile(YearEndFile(Lines), 366);
    EXPECT_EQ(content.BadLine, 0) << content.Problem.toStdString();
    return content.Lines;
}

// A day plan from Monday 16 November 2026 (day 320) on an axis of 400 days
// from 2026-300. Lanes 1 and 2 grow ROS. Both hold ROS 26350·27005; lane 1
// holds 27010·27020, lane 2 27030·27040 and 27100·27120, which no line
// names. Every batch plans 1 (thousand).
class SalesLanesTest : public test::RangeLanesTest {
protected:
    void SetUp() override
    {
        Build(366, 2026, 300, 21);
        shared1 =
            AddBatch(QStringLiteral("1"), QStringLiteral("2026-350"), QStringLiteral("2027-005"));
        shared2 =
            AddBatch(QStringLiteral("2"), QStringLiteral("2026-350"), QStringLiteral("2027-005"));
        own1 =
            AddBatch(QStringLiteral("1"), QStringLiteral("2027-010"), QStringLiteral("2027-020"));
        own2 =
            AddBatch(QStringLiteral("2"), QStringLiteral("2027-030"), QStringLiteral("2027-040"));
        unnamed2 =
            AddBatch(QStringLiteral("2"), QStringLiteral("2027-100"), QStringLiteral("2027-120"));
    }

    // Antal of the five batches after the import and a synchronisation.
    QStringList Synchronised()
    {
        RunSalesPlanUpdate(plan.Conn(), SalesPlanUpdate::Synchronise);
        QStringList antal;
        for (int recnum : {shared1, shared2, own1, own2, unnamed2})
            antal << QString::number(plan.Conn()
                                         .queryValue(QStringLiteral("SELECT Antal FROM Omg"
                                                                    " WHERE Recnum=?"),
                                                     {recnum})
                                         .toDouble());
        return antal;
    }

    test::TempDir folder;
    int shared1 = 0, shared2 = 0, own1 = 0, own2 = 0, unnamed2 = 0;
};

TEST_F(SalesLanesTest, EachLineReachesItsLanesBatchAndNothingNamedIsZeroed)
{
    const QByteArray shared = "ROS;5;350;7000;0;0;0;0;0";
    const QByteArray sharedAgain = "ROS;5;350;2000;0;0;0;0;0";
    const QByteArray lane1 = "ROS;20;10;3000;0;0;0;0;0";
    const QByteArray lane2 = "ROS;40;30;4000;0;0;0;0;0";
    const QByteArray sharedThird = "ROS;5;350;9000;0;0;0;0;0";
    const struct Case {
        const char *what;
        const char *group;
        QList<QByteArray> lines;
        QStringList antal; // shared1, shared2, own1, own2, unnamed2
        const char *told;
        int overwritten = 0; // lines over an earlier line's batch
    } cases[] = {
        {"all lanes: the first lane takes the shared line",
         "0",
         {shared, lane1, lane2},
         {"7", "1", "3", "4", "0"},
         "ROS 26350·27005: försäljningsdata till bana 1; bana 2 behåller sitt antal"},
        {"lane 2 current: it takes the shared line",
         "2",
         {lane1, shared, lane2},
         {"1", "7", "3", "4", "0"},
         "ROS 26350·27005: försäljningsdata till bana 2; bana 1 behåller sitt antal"},
        {"two lines for the shared batch: one each",
         "0",
         {shared, lane1, sharedAgain, lane2},
         {"7", "2", "3", "4", "0"},
         "ROS 26350·27005: försäljningsdata till banorna 1, 2"},
        {"a third line goes over the last lane's: counted once, and as overwritten",
         "0",
         {shared, lane1, sharedAgain, lane2, sharedThird},
         {"7", "9", "3", "4", "0"},
         "ROS 26350·27005: försäljningsdata till banorna 1, 2",
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET Antal = 1"));
        plan.Header().AktHusGrupp = QString::fromLatin1(c.group);
        const SalesImportResult result =
            ImportSales(plan.Conn(), YearEndLines(c.lines), kYearEnd, folder.path());
        EXPECT_EQ(result.Updated, c.lines.size() - c.overwritten);
        EXPECT_EQ(result.Overwritten, c.overwritten);
        EXPECT_TRUE(result.MissingBatches.isEmpty())
            << result.MissingBatches.join('\n').toStdString();
        EXPECT_EQ(result.SharedBatches, QStringList({QString::fromUtf8(c.told)}));
        // The batch without a line of its own is among the file's, not
        // among the missing.
        EXPECT_EQ(test::ColumnTexts(plan.Conn(), SalesViewSQL(SalesView::AllNew)).size(), 4);
        EXPECT_EQ(test::ColumnTexts(plan.Conn(), SalesViewSQL(SalesView::Missing)).size(), 1);
        EXPECT_EQ(Synchronised(), c.antal);
    }
    // The next import that does not name the batch takes its mark away.
    ImportSales(plan.Conn(), YearEndLines({lane1}), kYearEnd, folder.path());
    EXPECT_EQ(Synchronised(), QStringList({"0", "0", "3", "0", "0"}));
}

// Lanes 1 and 2 each hold ROS 26320·26362, harvested Monday 28 December
// 2026 (lane 1 plans 4 from the LP, lane 2 plans 2). The line naming it is
// this year's whichever day of this week or the next the import runs:
// lane 1 takes the number sold, lane 2 keeps its own.
TEST_F(SalesLanesTest, ADayPlanAtTheNewYearTakesTheLineForThisYearsBatch)
{
    const int lane1 =
        AddBatch(QStringLiteral("1"), QStringLiteral("2026-320"), QStringLiteral("2026-362"));
    const int lane2 =
        AddBatch(QStringLiteral("2"), QStringLiteral("2026-320"), QStringLiteral("2026-362"));
    const auto antal = [&](int recnum) {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT Antal FROM Omg WHERE Recnum=?"), {recnum})
            .toDouble();
    };
    for (const QDate today : {QDate(2026, 12, 29), kYearEnd, QDate(2027, 1, 3)}) {
        SCOPED_TRACE(today.toString(Qt::ISODate).toStdString());
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET Antal = 4 WHERE Recnum=?"), {lane1});
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET Antal = 2 WHERE Recnum=?"), {lane2});
        const SalesImportResult result = ImportSales(
            plan.Conn(), YearEndLines({"ROS;362;320;0;0;3900;0;0;0"}), today, folder.path());
        EXPECT_TRUE(result.MissingBatches.isEmpty())
            << result.MissingBatches.join('\n').toStdString();
        RunSalesPlanUpdate(plan.Conn(), SalesPlanUpdate::Synchronise);
        EXPECT_DOUBLE_EQ(antal(lane1), 3.9);
        EXPECT_DOUBLE_EQ(antal(lane2), 2.0);
    }
}

// A line whose identifier falls off the time axis (the axis ends with day
// 2027-334) names no batch the plan can hold: it is reported, and the
// batch of its crop code and days in another year (26340·26350, which
// ended two weeks ago) keeps its number until the next import.
TEST_F(SalesLanesTest, ALineOffTheTimeAxisIsReportedAndLeavesItsBatchAlone)
{
    const int ended =
        AddBatch(QStringLiteral("2"), QStringLiteral("2026-340"), QStringLiteral("2026-350"));
    plan.Conn().execute(QStringLiteral("UPDATE Omg SET Antal = 1"));
    const SalesImportResult result = ImportSales(
        plan.Conn(), YearEndLines({"ROS;350;340;5000;0;0;0;0;0"}), kYearEnd, folder.path());
    const QString told = QString::fromUtf8("ROS27340·27350 ligger utanför planens tidsaxel");
    EXPECT_EQ(result.OffAxis, QStringList({told}));
    EXPECT_EQ(result.MissingBatches, QStringList({told}));
    EXPECT_TRUE(result.MissingTemplates.isEmpty());
    QFile report(folder.file(QString::fromLatin1(kMissingBatchesFile)));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(FromCp1252(report.readAll()).contains(told + QStringLiteral("\r\n")));
    EXPECT_EQ(plan.Conn()
                  .queryValue(QStringLiteral("SELECT ResStr1 FROM Omg WHERE Recnum=?"), {ended})
                  .toString(),
              QString::fromUtf8(kYearUnsureStatus));
    // Neither update zeroes it; the batches no line names still go to 0.
    for (const SalesPlanUpdate update :
         {SalesPlanUpdate::ZeroMissing, SalesPlanUpdate::Synchronise}) {
        RunSalesPlanUpdate(plan.Conn(), update);
        EXPECT_EQ(plan.Conn()
                      .queryValue(QStringLiteral("SELECT Antal FROM Omg WHERE Recnum=?"), {ended})
                      .toDouble(),
                  1.0);
    }
    EXPECT_EQ(Synchronised(), QStringList({"0", "0", "0", "0", "0"}));
    EXPECT_EQ(test::ColumnTexts(plan.Conn(), SalesViewSQL(SalesView::AllNew)).size(), 1);
    // Clearing the imported data takes the mark away.
    RunSalesPlanUpdate(plan.Conn(), SalesPlanUpdate::ClearImport);
    EXPECT_TRUE(plan.Conn()
                    .queryValue(QStringLiteral("SELECT ResStr1 FROM Omg WHERE Recnum=?"), {ended})
                    .isNull());
}

// A missing batch's code goes to "Odl-Fel.fel" only when no lane growing
// the code has a template: batches are made in whichever lane's does.
TEST_F(SalesLanesTest, AMissingTemplateIsOneNoLaneOfTheCodeHas)
{
    const QList<QByteArray> missing{"ROS;60;50;1000;0;0;0;0;0"};
    plan.Header().AktHusGrupp = QStringLiteral("1");
    EXPECT_EQ(ImportSales(plan.Conn(), YearEndLines(missing), kYearEnd, folder.path())
                  .MissingTemplates,
              QStringList({"ROS"}));
    plan.AddTemplate({.HGrupp = QStringLiteral("2"), .IDK = QStringLiteral("ROS")});
    const SalesImportResult result =
        ImportSales(plan.Conn(), YearEndLines(missing), kYearEnd, folder.path());
    EXPECT_EQ(result.MissingBatches.size(), 1);
    EXPECT_TRUE(result.MissingTemplates.isEmpty());
}

// The window tells the grower which lane took the shared line.
TEST_F(SalesLanesTest, TheWindowTellsWhichLaneTookTheLine)
{
    test::FixedClockGuard clock(kYearEnd);
    plan.Header().AktHusGrupp = QStringLiteral("0");
    TInData data(plan.Conn());
    InData = &data;
    const QString path = folder.file(QStringLiteral("sales.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(YearEndFile({"ROS;5;350;7000;0;0;0;0;0"}));
    }
    const FileDialogHandler previous =
        SetFileDialogHandler([&](const FileDialogRequest &) { return path; });
    {
        TInSaleForm form;
        form.show();
        form.Button6Click();
        ASSERT_EQ(messages.Count(), 1);
        const QString text = messages.Last().text;
        EXPECT_TRUE(text.contains(QString::fromUtf8(
            "ROS 26350·27005: försäljningsdata till bana 1; bana 2 behåller sitt antal")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\"Delat ID\""))) << text.toStdString();
        // Accepting the sales of lane 2's batch, which took no line, keeps
        // its number.
        ASSERT_TRUE(data.TbOmgSold.Locate(QStringLiteral("Recnum"), shared2));
        form.Button1Click();
        EXPECT_EQ(plan.Conn()
                      .queryValue(QStringLiteral("SELECT Antal FROM Omg WHERE Recnum=?"), {shared2})
                      .toDouble(),
                  1.0);
        EXPECT_EQ(form.StatusBar1->text(),
                  QString::fromUtf8("Omgång ROS (bana 2) 26350·27005 behåller sitt antal (status "
                                    "\"Delat ID\")."));
        // Synchronising names, before it writes, how many batches it sets
        // to 0 and the marked batch it passes over.
        messages.Answer(ModalResult::Yes);
        form.Button9Click();
        EXPECT_EQ(messages.Last().text,
                  QString::fromUtf8("3 omgångar som saknas i försäljningsfilen sätts till 0. 1 "
                                    "omgång med status \"Delat ID\" eller \"Fel år?\" behåller "
                                    "sitt antal. Fortsätta?"));
        EXPECT_EQ(form.StatusBar1->text(),
                  QString::fromUtf8("1 omgång fick sålt antal; 3 omgångar som saknas i "
                                    "försäljningsfilen sattes till 0. 1 omgång med status "
                                    "\"Delat ID\" eller \"Fel år?\" behöll sitt antal."));
        form.close();
    }
    SetFileDialogHandler(previous);
    InData = nullptr;
}

// "Skapa nya omgångar" on 30 December 2026 with BAS in lanes 1 (current)
// and 2, whose templates give batches of different lengths: each line's
// batch is made in the lane whose template gives it, and the report names
// the lane. LIL only lane 2 grows; no template gives the third BAS line.
// Counted by hand: on the week plan 2026 has week 53, so h = 52 and lines
// ending in week 12 are next year's: 27006·27012 is 6 weeks (lane 1),
// 27007·27012 5 weeks (lane 2). On the day plan today is day 364: 27058·
// 27100 is 42 days (lane 1), 27065·27100 35 days (lane 2). On the month
// plan (h = 11): 27002·27005 is 3 months (lane 1), 27003·27005 2 (lane 2).
TEST(SalesLanesBatchesTest, EachLineIsMadeInTheLaneWhoseTemplateGivesIt)
{
    const struct Case {
        const char *what;
        int perYear, axisCount;
        int lane1[2], lane2[2]; // template steps: row 1 to 2, row 2 to the end row 3
        QList<QByteArray> lines;
        QStringList report;
        QStringList made; // HGrupp IDK ID OmgNr
    } cases[] = {
        {"weeks", 53, 110, {3, 3}, {2, 3},
         {"BAS;012;006;0;0;1500;0;0;0", "BAS;012;007;0;0;1600;0;0;0",
          "LIL;012;007;0;0;1600;0;0;0", "BAS;012;010;0;0;1600;0;0;0"},
         {"BAS27006·27012 skapad i bana 1", "BAS27007·27012 skapad i bana 2",
          "LIL27007·27012 skapad i bana 2", "BAS27010·27012 stämmer ej med mall (banorna 1, 2)"},
         {"1 BAS 27006·27012 1", "2 BAS 27007·27012 1", "2 LIL 27007·27012 1"}},
        {"days", 366, 600, {21, 21}, {20, 15},
         {"BAS;100;058;0;0;1500;0;0;0", "BAS;100;065;0;0;1600;0;0;0",
          "LIL;100;065;0;0;1600;0;0;0", "BAS;100;080;0;0;1600;0;0;0"},
         {"BAS27058·27100 skapad i bana 1", "BAS27065·27100 skapad i bana 2",
          "LIL27065·27100 skapad i bana 2", "BAS27080·27100 stämmer ej med mall (banorna 1, 2)"},
         {"1 BAS 27058·27100 1", "2 BAS 27065·27100 1", "2 LIL 27065·27100 1"}},
        {"months", 12, 36, {2, 1}, {1, 1},
         {"BAS;5;2;0;0;1500;0;0;0", "BAS;5;3;0;0;1600;0;0;0", "LIL;5;3;0;0;1600;0;0;0",
          "BAS;5;4;0;0;1600;0;0;0"},
         {"BAS27002·27005 skapad i bana 1", "BAS27003·27005 skapad i bana 2",
          "LIL27003·27005 skapad i bana 2", "BAS27004·27005 stämmer ej med mall (banorna 1, 2)"},
         {"1 BAS 27002·27005 1", "2 BAS 27003·27005 1", "2 LIL 27003·27005 1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::SwedishFormatGuard swedish;
        test::ScriptedMessages messages;
        test::FixturePlan plan;
        plan.AddTimeAxis(2026, 1, c.axisCount, c.perYear);
        plan.Header().Linjeproduktion = true;
        plan.Header().AktHusGrupp = QStringLiteral("1");
        plan.Header().MallTyp = 1;
        plan.WriteHeader();
        const auto addCrop = [&](const char *Lane, const char *Code, const int Steps[2]) {
            const QString lane = QString::fromLatin1(Lane), code = QString::fromLatin1(Code);
            plan.AddCrop({.HGrupp = lane, .IDK = code, .Sista = 3});
            const int odl = plan.AddTemplate({.HGrupp = lane, .IDK = code, .Slut = 3});
            const int steps[] = {Steps[0], Steps[1], 1};
            for (int r = 1; r <= 3; ++r)
                plan.AddTemplateRow(odl, lane, code, r, 1, 53, steps[r - 1]);
        };
        for (const char *lane : {"1", "2"})
            plan.AddHouseGroup(QString::fromLatin1(lane));
        addCrop("1", "BAS", c.lane1);
        addCrop("2", "BAS", c.lane2);
        addCrop("2", "LIL", c.lane2);
        // The area planning done: the batches made leave it to be done again.
        SetCalcFlag(kAreaPlanDone);
        plan.WriteHeader();
        plan.Mast().TbKlt.Open();
        TKData kdata(plan.Mast());
        KData = &kdata;
        test::TempDir folder;
        const SalesFileContent content = ParseSalesFile(YearEndFile(c.lines), c.perYear);
        ASSERT_EQ(content.BadLine, 0) << content.Problem.toStdString();
        const SalesBatchResult result =
            MakeMissingBatches(plan.Mast(), kdata, content.Lines, kYearEnd,
                               {.Antal = 2, .Weekdays = QStringLiteral("0123456")},
                               [] { return OrderAnswer{true, 1}; },
                               folder.path());
        KData = nullptr;
        ASSERT_TRUE(result.Done);
        EXPECT_EQ(result.Report, c.report);
        EXPECT_EQ(test::ColumnTexts(plan.Conn(),
                                    QStringLiteral("SELECT HGrupp||' '||IDK||' '||ID||' '||OmgNr"
                                                   " FROM Omg ORDER BY HGrupp, IDK, ID")),
                  c.made);
        EXPECT_FALSE(IsCalcFlag(kAreaPlanDone));
        EXPECT_FALSE(ReadPlanHeaderFile(PlanFile).CalcFlags.contains(kAreaPlanDone));
    }
}

// "Skapa nya omgångar" with a template stored with its move row after its
// end row: the batch it times (move 1 2027-013 after the end 2027-012) is
// refused by the plan; the line is reported with why, and the next line's
// batch is made.
TEST(SalesLanesBatchesTest, ABatchItsTemplateTimesAgainstTheRuleIsReportedAndTheRunGoesOn)
{
    test::SwedishFormatGuard swedish;
    test::ScriptedMessages messages;
    test::FixturePlan plan;
    plan.AddTimeAxis(2026, 1, 110, 53);
    plan.Header().AktHusGrupp = QStringLiteral("1");
    plan.Header().MallTyp = 1;
    plan.WriteHeader();
    plan.AddHouseGroup(QStringLiteral("1"));
    const QString lane = QStringLiteral("1");
    const auto addCrop = [&](const QString &Code, QVariant Del1) {
        plan.AddCrop({.HGrupp = lane, .IDK = Code, .Sista = 4});
        const int odl =
            plan.AddTemplate({.HGrupp = lane, .IDK = Code, .Slut = 3, .Del1 = std::move(Del1)});
        const int steps[] = {3, 3, 1, 1};
        for (int r = 1; r <= 4; ++r)
            plan.AddTemplateRow(odl, lane, Code, r, 1, 53, steps[r - 1]);
    };
    addCrop(QStringLiteral("BAS"), 4);
    addCrop(QStringLiteral("LIL"), 2);
    plan.Mast().TbKlt.Open();
    TKData kdata(plan.Mast());
    KData = &kdata;
    test::TempDir folder;
    const SalesFileContent content = ParseSalesFile(
        YearEndFile({"BAS;012;006;0;0;1500;0;0;0", "LIL;012;006;0;0;1500;0;0;0"}), 53);
    ASSERT_EQ(content.BadLine, 0) << content.Problem.toStdString();
    const SalesBatchResult result = MakeMissingBatches(
        plan.Mast(), kdata, content.Lines, kYearEnd,
        {.Antal = 2, .Weekdays = QStringLiteral("0123456")},
        [] {
            return OrderAnswer{true, 1};
        },
        folder.path());
    KData = nullptr;
    ASSERT_TRUE(result.Done);
    ASSERT_EQ(result.Report.size(), 2) << result.Report.join(u'|').toStdString();
    EXPECT_TRUE(
        result.Report[0].startsWith(QString::fromUtf8("BAS27006·27012 stämmer ej med mall: ")))
        << result.Report[0].toStdString();
    EXPECT_TRUE(result.Report[0].contains(QStringLiteral("Flytt 1 2027-013")))
        << result.Report[0].toStdString();
    EXPECT_EQ(result.Report[1], QString::fromUtf8("LIL27006·27012 skapad"));
    EXPECT_EQ(test::ColumnTexts(plan.Conn(),
                                QStringLiteral("SELECT IDK||' '||ID||' '||TmSDel1 FROM Omg")),
              QStringList{QString::fromUtf8("LIL 27006·27012 2027-009")});
}

// "Skapa nya omgångar" in a day plan whose batches are timed by the lanes'
// development-time tables (template use 4), on 30 December 2026, with BAS
// in lanes 1 (42 days to harvest) and 2 (35 days), neither holding a batch.
// Counted by hand: day 061 of 2027 is Tuesday 2 March, harvest week
// 2027-09; 42 days before it is day 019, 35 days day 026. Only lane 2's
// table has week 2027-10 (day 068, 9 March; 35 days before: day 033). Each
// batch is made in the lane whose own table gives it, whichever lane is
// current; the place in the batch order is asked once for each batch made,
// of the lane that makes it.
TEST(SalesLanesBatchesTest, EachLineIsMadeInTheLaneWhoseDevelopmentTableGivesIt)
{
    const QList<QByteArray> lines = {"BAS;061;026;0;0;1500;0;0;0", "BAS;061;019;0;0;1500;0;0;0",
                                     "BAS;061;030;0;0;1500;0;0;0", "BAS;068;033;0;0;1500;0;0;0"};
    const QStringList made = {"1 BAS 27019·27061 1", "2 BAS 27026·27061 1", "2 BAS 27033·27068 2"};
    for (const char *current : {"1", "2"}) {
        SCOPED_TRACE(current);
        // The lanes tried are named in their own order, whichever is current.
        const QStringList report = {
            "BAS27026·27061 skapad i bana 2", "BAS27019·27061 skapad i bana 1",
            "BAS27030·27061 stämmer ej med mall (banorna 1, 2)", "BAS27033·27068 skapad i bana 2"};
        test::SwedishFormatGuard swedish;
        test::ScriptedMessages messages;
        test::FixturePlan plan;
        plan.AddTimeAxis(2026, 1, 600, 366);
        plan.Header().Linjeproduktion = true;
        plan.Header().AktHusGrupp = QString::fromLatin1(current);
        plan.Header().MallTyp = 4;
        plan.WriteHeader();
        const auto addLane = [&](const QString &Lane, int Days, const QStringList &Weeks) {
            plan.AddHouseGroup(Lane);
            plan.AddCrop({.HGrupp = Lane, .IDK = QStringLiteral("BAS"), .Sista = 3});
            const int odl =
                plan.AddTemplate({.HGrupp = Lane, .IDK = QStringLiteral("BAS"), .Slut = 3});
            for (int r = 1; r <= 3; ++r)
                plan.AddTemplateRow(odl, Lane, QStringLiteral("BAS"), r, 1, 53, 1);
            plan.Insert(QStringLiteral("UtvTid"),
                        {{"HGrupp", Lane}, {"IDK", QStringLiteral("BAS")}});
            for (const QString &week : Weeks)
                plan.Insert(QStringLiteral("UtvTidRad"), {{"HGrupp", Lane},
                                                          {"IDK", QStringLiteral("BAS")},
                                                          {"TmSTPkt", week},
                                                          {"UtvTid", Days},
                                                          {"TidIGro", 7},
                                                          {"UtvInnanRannor", 14}});
        };
        addLane(QStringLiteral("1"), 42, {QStringLiteral("2027-09")});
        addLane(QStringLiteral("2"), 35, {QStringLiteral("2027-09"), QStringLiteral("2027-10")});
        plan.Mast().TbKlt.Open();
        TKData kdata(plan.Mast());
        KData = &kdata;
        test::TempDir folder;
        const SalesFileContent content = ParseSalesFile(YearEndFile(lines), 366);
        ASSERT_EQ(content.BadLine, 0) << content.Problem.toStdString();
        int asked = 0;
        const SalesBatchResult result = MakeMissingBatches(
            plan.Mast(), kdata, content.Lines, kYearEnd,
            {.Antal = 2, .Weekdays = QStringLiteral("0123456")},
            [&] {
                ++asked;
                return OrderAnswer{true, 1};
            },
            folder.path());
        KData = nullptr;
        ASSERT_TRUE(result.Done);
        EXPECT_EQ(result.Report, report);
        EXPECT_EQ(test::ColumnTexts(plan.Conn(),
                                    QStringLiteral("SELECT HGrupp||' '||IDK||' '||ID||' '||OmgNr"
                                                   " FROM Omg ORDER BY HGrupp, IDK, ID")),
                  made);
        // Lane 1's and lane 2's first batch: one question each.
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(messages.Count(), 0);
        // The batch order stays dense.
        EXPECT_EQ(
            test::ColumnTexts(plan.Conn(), QStringLiteral("SELECT Rnum FROM Omg ORDER BY Rnum")),
            QStringList({"1", "2", "3"}));
    }
}

} // namespace
} // namespace brumeo
