// The sales import: reading the sales system's file, storing its quantities
// in the batches it names with the error files of what found no match, the
// bulk updates of the plan, the creation of missing batches from the
// growing templates, and the window that runs them.

#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "crops/rules/batchorder.h"
#include "crops/rules/batchstate.h"
#include "economy/felfiler.h"
#include "economy/insaleform.h"
#include "economy/sales/indata.h"
#include "economy/sales/salesbatches.h"
#include "economy/sales/salesfile.h"
#include "economy/sales/salesimport.h"
#include "economy/sales/salesmatch.h"
#include "economy/salesbatchform.h"
#include "platform/db/transaction.h"
#include "platform/text/codepage.h"
#include "platform/ui/filedialogs.h"
#include "tests/crops/batchplan_fixture.h"
#include "tests/support/dbrows.h"
#include "tests/support/fixedclock.h"
#include "tests/support/fulldisk.h"
#include "tests/support/mnemonics.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// Wednesday of ISO week 6 of 2024: h = 5, so a batch ending in week 5 or
// later of a line within one year is this year's.
const QDate kToday(2024, 2, 7);

QByteArray SalesFile(std::initializer_list<QByteArray> lines)
{
    QString text =
        QString::fromUtf8("Kultur;Slut;Start;Order;Beställt;FVplan;Sått;Sorterat;FV\r\n");
    for (const QByteArray &line : lines)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return ToCp1252(text);
}

std::vector<SalesLine> Lines(std::initializer_list<QByteArray> lines)
{
    SalesFileContent content = ParseSalesFile(SalesFile(lines), 53);
    EXPECT_EQ(content.BadLine, 0) << content.Problem.toStdString();
    return content.Lines;
}

TEST(SalesFileTest, ReadsTheFieldsOfEachLineAfterTheHeading)
{
    const SalesFileContent content = ParseSalesFile(
        SalesFile({"O'HARA;18;2; 5000 ;4000;0;1;2;3", "", "X Y;8;40;1;2;3;4;5;6"}), 53);
    ASSERT_EQ(content.BadLine, 0);
    ASSERT_EQ(content.Lines.size(), 2u); // the blank line is passed over
    const SalesLine &first = content.Lines[0];
    EXPECT_EQ(first.LineNo, 2);
    EXPECT_EQ(first.IDK, "O'HARA");
    EXPECT_EQ(first.EndPeriod, 18);
    EXPECT_EQ(first.StartPeriod, 2);
    EXPECT_EQ(first.Order, 5000);
    EXPECT_EQ(first.Potted, 3);
    EXPECT_EQ(content.Lines[1].LineNo, 4);
    EXPECT_EQ(content.Lines[1].IDK, "X Y");
}

TEST(SalesFileTest, RefusesTheWholeFileAtItsFirstBadLine)
{
    struct Case {
        QByteArray line;
        const char *problem;
    };
    const Case cases[] = {
        {"ROS;20;10;5000;4000;0;0;12,5;0", "fält 8"},
        {"ROS;20;10;5000;4000;0;0;0", "för få fält"},
        {"ROS;20;10;5000;4000;0;0;0;0;1", "fält 9"}, // the ninth field is the rest of the line
        {"ROS;1234;10;5000;4000;0;0;0;0", "fält 2"},
        {"ROS;20;x;5000;4000;0;0;0;0", "fält 3"},
        // Periods a year of weeks does not have.
        {"ROS;99;10;5000;4000;0;0;0;0", "fält 2: planens år har ingen period 99 (1..53)"},
        {"ROS;20;0;5000;4000;0;0;0;0", "fält 3: planens år har ingen period 0"},
        // A code no crop can have, quoted by its start only.
        {QByteArray(300, 'K') + ";20;10;5000;4000;0;0;0;0", "är längre än 16 tecken"},
        {QByteArray("ROS;20;10;5000", 14) + '\0' + ";4000;0;0;0;0", "styrtecken (kod 0)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.left(40).toStdString());
        const SalesFileContent content = ParseSalesFile(
            SalesFile({"ROS;20;10;1;1;1;1;1;1", c.line, "ROS;21;10;1;1;1;1;1;1"}), 53);
        EXPECT_EQ(content.BadLine, 3);
        EXPECT_TRUE(content.Lines.empty());
        EXPECT_TRUE(content.Problem.contains(QString::fromUtf8(c.problem)))
            << content.Problem.toStdString();
        EXPECT_LT(content.Problem.size(), 120);
    }
    // A plan of days has a day 99; of months no month 13.
    EXPECT_EQ(ParseSalesFile(SalesFile({"ROS;99;10;1;1;1;1;1;1"}), 366).BadLine, 0);
    EXPECT_EQ(ParseSalesFile(SalesFile({"ROS;13;10;1;1;1;1;1;1"}), 12).BadLine, 2);
}

TEST(SalesFileTest, BatchIDIsTheNextComingBatchWithThosePeriods)
{
    struct Case {
        QDate today;
        int end, start;
        const char *id;
    };
    const Case cases[] = {
        {QDate(2011, 3, 9), 8, 2, "12002·12008"},   // week 10: ended before last week
        {QDate(2011, 3, 9), 20, 2, "11002·11020"},  // still to come this year
        {QDate(2011, 3, 9), 5, 40, "11040·12005"},  // across the year end, ends next year
        {QDate(2011, 3, 9), 12, 40, "10040·11012"}, // across the year end, ends this year
        {QDate(2011, 3, 9), 9, 2, "11002·11009"},   // ends in week h: not before it
        // Week 1 reaches back to last week, in the year before: a batch
        // across the year end that ends this week is this one.
        {QDate(2011, 1, 5), 1, 1, "10001·11001"},
    };
    for (const Case &c : cases) {
        SalesLine line;
        line.EndPeriod = c.end;
        line.StartPeriod = c.start;
        EXPECT_EQ(SalesBatchID(line, c.today, 53), QString::fromUtf8(c.id))
            << c.end << " " << c.start;
    }
}

// A batch that ended this week or last week (in a month plan this month or
// last) is the current one, across the new year 2026/27 too (2026 has ISO
// week 53), on plans of weeks, months and days, with the clock on each day
// from Thursday 24 December 2026 to Thursday 7 January 2027. Counted by
// hand: the reach back begins in week 51 (h = 51) up to Sunday 27
// December, in week 52 from Monday 28 December (week 53), in week 53 of
// 2026 from Monday 4 January (week 1 of 2027); in November (h = 11) up to
// 31 December, in December from 1 January; on day 348 (Monday 14
// December) up to the 27th, on day 355 from the 28th, on day 362 (Monday
// 28 December) from 4 January.
TEST(SalesFileTest, AroundTheNewYearABatchOfThisOrLastWeekIsThisYearsOnEveryPlan)
{
    struct From {
        QDate day; // the identifier from this day on
        const char *id;
    };
    const struct Case {
        int perYear;
        int end, start;
        std::vector<From> ids;
    } cases[] = {
        {53, 51, 40, {{QDate(2026, 12, 24), "26040·26051"}, {QDate(2026, 12, 28), "27040·27051"}}},
        {53, 52, 50, {{QDate(2026, 12, 24), "26050·26052"}, {QDate(2027, 1, 4), "27050·27052"}}},
        {53, 53, 45, {{QDate(2026, 12, 24), "26045·26053"}}},
        {53, 1, 50, {{QDate(2026, 12, 24), "26050·27001"}}},
        {12, 11, 9, {{QDate(2026, 12, 24), "26009·26011"}, {QDate(2027, 1, 1), "27009·27011"}}},
        {12, 12, 10, {{QDate(2026, 12, 24), "26010·26012"}}},
        {12, 2, 11, {{QDate(2026, 12, 24), "26011·27002"}}},
        {366,
         350,
         300,
         {{QDate(2026, 12, 24), "26300·26350"}, {QDate(2026, 12, 28), "27300·27350"}}},
        {366, 361, 300, {{QDate(2026, 12, 24), "26300·26361"}, {QDate(2027, 1, 4), "27300·27361"}}},
        {366, 362, 320, {{QDate(2026, 12, 24), "26320·26362"}}},
        {366, 5, 340, {{QDate(2026, 12, 24), "26340·27005"}}},
    };
    for (const Case &c : cases) {
        SalesLine line;
        line.EndPeriod = c.end;
        line.StartPeriod = c.start;
        for (QDate day(2026, 12, 24); day <= QDate(2027, 1, 7); day = day.addDays(1)) {
            const char *id = nullptr;
            for (const From &from : c.ids)
                if (from.day <= day)
                    id = from.id;
            EXPECT_EQ(SalesBatchID(line, day, c.perYear), QString::fromUtf8(id))
                << c.perYear << " periods, " << c.end << ";" << c.start << " on "
                << day.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(SalesFileTest, GrownQuantityTakesTheLatestStageReported)
{
    struct Case {
        std::int64_t order, planned, sown, sorted, potted;
        double thousands;
        const char *status;
    };
    const Case cases[] = {
        {5000, 0, 0, 0, 0, 5.0, "OrderSF"},
        {5000, 0, 4000, 0, 0, 4.0, "Sått"},
        {5000, 0, 4000, 3500, 0, 3.5, "Sorterat"},
        {5000, 3000, 0, 0, 0, 3.0, "FVplan"},
        {5000, 3000, 4000, 3500, 0, 3.0, "FVplan"},
        {5000, 3000, 4000, 3500, 2500, 2.5, "FVkrukat"},
        {0, 0, 0, 0, 0, 0.0, "OrderSF"},
    };
    for (const Case &c : cases) {
        SalesLine line;
        line.Order = c.order;
        line.Planned = c.planned;
        line.Sown = c.sown;
        line.Sorted = c.sorted;
        line.Potted = c.potted;
        const GrownQuantity grown = GrownQuantityOf(line);
        EXPECT_DOUBLE_EQ(grown.Thousands, c.thousands);
        EXPECT_EQ(grown.Status, QString::fromUtf8(c.status));
    }
}

// The batch plan of the crop tests (crop ROS with a template, its batch
// 24010·24020 at Rnum 1) and two crops without a template: O'HARA with the
// batch 24012·24018 (Rnum 2) and LIL with 24030·24040 (Rnum 3).
class SalesImportTest : public test::BatchPlanTest {
protected:
    void SetUp() override
    {
        BatchPlanTest::SetUp();
        plan.AddCrop({.IDK = QStringLiteral("O'HARA"), .Sista = 2});
        plan.AddCrop({.IDK = QStringLiteral("LIL"), .Sista = 1});
        ohara =
            plan.AddBatch({.IDK = QStringLiteral("O'HARA"),
                           .TmSStart = QStringLiteral("2024-012"),
                           .TmSSlut = QStringLiteral("2024-018"),
                           .Antal = 2,
                           .RowTimes = {QStringLiteral("2024-012"), QStringLiteral("2024-018")}});
        lil = plan.AddBatch({.IDK = QStringLiteral("LIL"),
                             .TmSStart = QStringLiteral("2024-030"),
                             .TmSSlut = QStringLiteral("2024-040"),
                             .Antal = 4,
                             .RowTimes = {QStringLiteral("2024-030")}});
        Gnd.GN[kGNBatches].N = 3;
        plan.WriteHeader();
    }

    // ResR4|ResR5|ResStr1|Antal of a batch.
    QString Sales(int recnum)
    {
        return Conn()
            .queryValue(
                QStringLiteral("SELECT ResR4||'|'||ResR5||'|'||ifnull(ResStr1,'')||'|'||Antal"
                               " FROM Omg WHERE Recnum=?"),
                {recnum})
            .toString();
    }
    QStringList FileLines(const char *name)
    {
        QFile file(folder.file(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        QStringList lines = FromCp1252(file.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }

    test::TempDir folder;
    test::ScriptedMessages messages;
    int ohara = 0, lil = 0;
};

TEST_F(SalesImportTest, StoresTheQuantitiesAndListsWhatFoundNoMatch)
{
    const SalesImportResult result =
        ImportSales(Conn(),
                    Lines({"ROS;20;10;5000;4000;0;0;0;0", "O'HARA;18;12;0;1500;2500;1000;0;0",
                           "XYZ;10;5;1;1;0;0;0;0", "XYZ;11;5;1;1;0;0;0;0", "D'ARC;10;5;1;1;0;0;0;0",
                           "XYZ;12;5;1;1;0;0;0;0", "ROS;30;25;100;0;0;0;0;0",
                           "O'HARA;40;30;100;0;0;0;0;0", "O'HARA;41;30;100;0;0;0;0;0"}),
                    kToday, folder.path());
    EXPECT_EQ(result.Updated, 2);
    EXPECT_EQ(Sales(batch), "5.0|4.0|OrderSF|3.0");
    EXPECT_EQ(Sales(ohara), "2.5|1.5|FVplan|2.0");
    EXPECT_EQ(Sales(lil), "0.0|0.0||4.0");
    EXPECT_EQ(FileLines(kMissingCropsFile),
              QStringList({"Kulturkoder som saknas i Quorvel", "XYZ", "D'ARC", "XYZ"}));
    EXPECT_EQ(FileLines(kMissingBatchesFile),
              QStringList({QString::fromUtf8("Omgångar som saknas i Quorvel"),
                           QString::fromUtf8("ROS24025·24030 saknas i planen"),
                           QString::fromUtf8("O'HARA24030·24040 saknas i planen"),
                           QString::fromUtf8("O'HARA24030·24041 saknas i planen")}));
    EXPECT_EQ(FileLines(kMissingTemplatesFile),
              QStringList({"Odlingsprogram som saknas i Quorvel", "O'HARA"}));
    // A crop code with a quote is only ever a value: the plan's tables are
    // all there.
    EXPECT_EQ(Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM Klt")).toInt(), 3);
}

// A line's code is compared as the program compares keys, Å, Ä and Ö
// folded too: "RÖD" names the plan's crop "RöD", and its batch takes the
// line.
TEST_F(SalesImportTest, CodesAreComparedAsThePlansKeysAre)
{
    plan.AddCrop({.IDK = QStringLiteral("RöD"), .Sista = 2});
    const int red =
        plan.AddBatch({.IDK = QStringLiteral("RöD"),
                       .TmSStart = QStringLiteral("2024-012"),
                       .TmSSlut = QStringLiteral("2024-018"),
                       .Antal = 2,
                       .RowTimes = {QStringLiteral("2024-012"), QStringLiteral("2024-018")}});
    const SalesImportResult result = ImportSales(
        Conn(), Lines({"RÖD;18;12;0;1500;2500;1000;0;0"}), kToday, folder.path());
    EXPECT_EQ(result.Updated, 1);
    EXPECT_EQ(Sales(red), "2.5|1.5|FVplan|2.0");
    EXPECT_EQ(FileLines(kMissingCropsFile), QStringList{"Kulturkoder som saknas i Quorvel"});
    const std::vector<SalesCrop> crops = SalesCropsOf(Conn(), QStringLiteral(" röd "));
    ASSERT_EQ(crops.size(), 1u);
    EXPECT_EQ(crops.front().IDK, QStringLiteral("RöD"));
}

TEST_F(SalesImportTest, ASecondImportClearsTheSalesQuantitiesButKeepsTheStatus)
{
    ImportSales(Conn(), Lines({"ROS;20;10;5000;4000;0;0;0;0"}), kToday, folder.path());
    ImportSales(Conn(), Lines({"LIL;40;30;0;0;0;0;0;7000"}), kToday, folder.path());
    EXPECT_EQ(Sales(batch), "0.0|0.0|OrderSF|3.0");
    EXPECT_EQ(Sales(lil), "7.0|0.0|FVkrukat|4.0");
}

TEST_F(SalesImportTest, AnErrorFileThatCannotBeWrittenImportsNothing)
{
    ImportSales(Conn(), Lines({"ROS;20;10;5000;4000;0;0;0;0"}), kToday, folder.path());
    EXPECT_THROW(ImportSales(Conn(), Lines({"LIL;40;30;7000;0;0;0;0;0"}), kToday,
                             folder.file(QStringLiteral("no such folder"))),
                 FileError);
    EXPECT_EQ(Sales(batch), "5.0|4.0|OrderSF|3.0");
    EXPECT_EQ(Sales(lil), "0.0|0.0||4.0");
}

TEST_F(SalesImportTest, WhenOneErrorFileCannotBeWrittenNoneIsReplaced)
{
    ImportSales(Conn(), Lines({"ROS;20;10;5000;4000;0;0;0;0", "XYZ;10;5;1;1;0;0;0;0"}), kToday,
                folder.path());
    const QStringList crops = FileLines(kMissingCropsFile);
    // The second file's name is taken by a folder.
    ASSERT_TRUE(QFile::remove(folder.file(QString::fromLatin1(kMissingBatchesFile))));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QString::fromLatin1(kMissingBatchesFile)));
    EXPECT_THROW(ImportSales(Conn(), Lines({"LIL;40;30;7000;0;0;0;0;0"}), kToday, folder.path()),
                 FileError);
    EXPECT_EQ(FileLines(kMissingCropsFile), crops);
    EXPECT_EQ(Sales(lil), "0.0|0.0||4.0");
}

TEST_F(SalesImportTest, ViewsAndPlanUpdatesFollowTheImportedQuantities)
{
    ImportSales(Conn(), Lines({"ROS;20;10;5000;0;0;0;0;0", "O'HARA;18;12;2000;0;0;0;0;0"}), kToday,
                folder.path());
    const auto view = [&](SalesView v) {
        return test::ColumnTexts(Conn(), SalesViewSQL(v) + QStringLiteral(" ORDER BY Rnum")).size();
    };
    // ROS sold 5 against 3 planned, O'HARA 2 as planned, LIL not in the file.
    EXPECT_EQ(view(SalesView::AllNew), 2);
    EXPECT_EQ(view(SalesView::Missing), 1);
    EXPECT_EQ(view(SalesView::Deviating), 1);

    struct Case {
        SalesPlanUpdate update;
        const char *ros, *ohara, *lil;
        bool marks;
    };
    const Case cases[] = {
        {SalesPlanUpdate::AcceptAll, "5.0|0.0|OrderSF|5.0", "2.0|0.0|OrderSF|2.0", "0.0|0.0||4.0",
         true},
        {SalesPlanUpdate::ZeroMissing, "5.0|0.0|OrderSF|3.0", "2.0|0.0|OrderSF|2.0", "0.0|0.0||0.0",
         true},
        {SalesPlanUpdate::Synchronise, "5.0|0.0|OrderSF|5.0", "2.0|0.0|OrderSF|2.0", "0.0|0.0||0.0",
         true},
        {SalesPlanUpdate::ClearImport, "0.0|0.0|OrderSF|3.0", "0.0|0.0|OrderSF|2.0", "0.0|0.0||4.0",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.update));
        Transaction undo(Conn());
        SetCalcFlag(kAreaPlanDone);
        ClearCalcFlag(kBudgetMatrixDue);
        plan.WriteHeader();
        RunSalesPlanUpdate(Conn(), c.update);
        EXPECT_EQ(Sales(batch), c.ros);
        EXPECT_EQ(Sales(ohara), c.ohara);
        EXPECT_EQ(Sales(lil), c.lil);
        EXPECT_EQ(IsCalcFlag(kAreaPlanDone), !c.marks);
        EXPECT_EQ(IsCalcFlag(kBudgetMatrixDue), c.marks);
        undo.rollback();
    }
    // The plan header on file says so as well.
    RunSalesPlanUpdate(Conn(), SalesPlanUpdate::Synchronise);
    const GndType stored = ReadPlanHeaderFile(plan.HeaderPath());
    EXPECT_FALSE(stored.CalcFlags.contains(kAreaPlanDone));
    EXPECT_TRUE(stored.CalcFlags.contains(kBudgetMatrixDue));
}

TEST_F(SalesImportTest, ABatchMadeAfterTheImportCountsAsNotSold)
{
    ImportSales(Conn(), Lines({"ROS;20;10;5000;0;0;0;0;0"}), kToday, folder.path());
    const int made = plan.AddBatch({.IDK = QStringLiteral("LIL"),
                                    .TmSStart = QStringLiteral("2024-041"),
                                    .TmSSlut = QStringLiteral("2024-045"),
                                    .Antal = 9});
    ASSERT_TRUE(
        Conn().queryValue(QStringLiteral("SELECT ResR4 FROM Omg WHERE Recnum=?"), {made}).isNull());
    EXPECT_EQ(test::ColumnTexts(Conn(), SalesViewSQL(SalesView::Missing)).size(), 3);
    RunSalesPlanUpdate(Conn(), SalesPlanUpdate::Synchronise);
    EXPECT_EQ(Conn().queryValue(QStringLiteral("SELECT Antal FROM Omg WHERE Recnum=?"), {made}),
              QVariant(0.0));
}

TEST_F(SalesImportTest, AcceptingOneRowTakesItsGrownQuantityAndMovesOn)
{
    ImportSales(Conn(), Lines({"ROS;20;10;5000;0;0;0;0;0", "O'HARA;18;12;1500;0;0;0;0;0"}), kToday,
                folder.path());
    TInData data(Conn());
    data.ShowView(SalesView::AllNew);
    ASSERT_EQ(data.TbOmgSold.FieldByName(QStringLiteral("IDK")).AsString(), "O'HARA");
    AcceptSalesOnRow(data.TbOmgSold);
    EXPECT_EQ(Sales(ohara), "1.5|0.0|OrderSF|1.5");
    EXPECT_EQ(Sales(batch), "5.0|0.0|OrderSF|3.0");
    EXPECT_EQ(data.TbOmgSold.FieldByName(QStringLiteral("IDK")).AsString(), "ROS");
}

// Creation of missing batches: ROS has a template (start row 1, end row 3,
// five weeks from start to end), the others none.
class SalesBatchesTest : public SalesImportTest {
protected:
    SalesBatchResult Make(std::initializer_list<QByteArray> lines, AskBatchPlace ask = {})
    {
        return MakeMissingBatches(plan.Mast(), *kdata, Lines(lines), kToday,
                                  {.Antal = 6.5, .Weekdays = {}}, ask, folder.path());
    }
    QStringList Batches()
    {
        return test::ColumnTexts(
            Conn(), QStringLiteral("SELECT Rnum||' '||IDK||' '||ID||' '||ifnull(OmgNr,0)"
                                   "||' '||Antal FROM Omg ORDER BY Rnum"));
    }
};

TEST_F(SalesBatchesTest, MakesTheBatchesTheTemplateGivesAndReportsTheRest)
{
    const SalesBatchResult result = Make({
        "ROS;30;25;100;0;0;0;0;0", // missing, as the template gives it
        "ROS;31;25;100;0;0;0;0;0", // the template starts a batch ending in 31 in 26
        "ROS;20;10;100;0;0;0;0;0", // exists, but the template gives another start
        "XYZ;30;25;100;0;0;0;0;0", // not a crop of the plan
        "ROS;30;25;100;0;0;0;0;0", // made by the first line
        "ROS;40;35;100;0;0;0;0;0", // missing, as the template gives it
    });
    ASSERT_TRUE(result.Done);
    EXPECT_EQ(result.Made, 2);
    EXPECT_EQ(Batches(), QStringList({QString::fromUtf8("1 ROS 24010·24020 0 3.0"),
                                      QString::fromUtf8("2 ROS 24025·24030 1 6.5"),
                                      QString::fromUtf8("3 ROS 24035·24040 2 6.5"),
                                      QString::fromUtf8("4 O'HARA 24012·24018 0 2.0"),
                                      QString::fromUtf8("5 LIL 24030·24040 0 4.0")}));
    const int made =
        Conn().queryValue(QStringLiteral("SELECT Recnum FROM Omg WHERE Rnum=2")).toInt();
    EXPECT_EQ(RowTimes(made), QStringList({"2024-025", "2024-027", "2024-030", "2024-031"}));
    EXPECT_EQ(FileLines(kNewBatchesReport),
              QStringList({QString::fromUtf8(
                               "Omgångar som skapats automatiskt i den mån dat varit möjligt"),
                           QString::fromUtf8("ROS24025·24030 skapad"),
                           QString::fromUtf8("ROS24025·24031 stämmer ej med mall"),
                           QString::fromUtf8("ROS24010·24020 finns i plan men stämmer ej med mall"),
                           QString::fromUtf8("ROS24035·24040 skapad")}));
    EXPECT_EQ(Gnd.GN[kGNBatches].N, 5);
    EXPECT_FALSE(ReadPlanHeaderFile(plan.HeaderPath()).CalcFlags.contains(kAreaPlanDone));
    EXPECT_EQ(messages.Count(), 0);
}

// A plan whose templates give the start week times a batch from the line's
// start: the batch is made as in a plan timed from the end.
TEST_F(SalesBatchesTest, TemplatesGivingTheStartWeekAreTimedFromTheStart)
{
    Gnd.MallTyp = 2;
    const SalesBatchResult result = Make({"ROS;30;25;100;0;0;0;0;0", "ROS;31;25;100;0;0;0;0;0"});
    ASSERT_TRUE(result.Done);
    EXPECT_EQ(result.Report,
              QStringList({QString::fromUtf8("ROS24025·24030 skapad"),
                           QString::fromUtf8("ROS24025·24031 stämmer ej med mall")}));
    const int made =
        Conn().queryValue(QStringLiteral("SELECT Recnum FROM Omg WHERE Rnum=2")).toInt();
    EXPECT_EQ(RowTimes(made), QStringList({"2024-025", "2024-027", "2024-030", "2024-031"}));
}

TEST_F(SalesBatchesTest, WithoutTemplatesABatchTakesTheLinesTimes)
{
    Gnd.MallTyp = 0;
    const SalesBatchResult result = Make({"ROS;30;25;100;0;0;0;0;0"});
    ASSERT_EQ(result.Made, 1);
    EXPECT_EQ(Batches()[1], QString::fromUtf8("2 ROS 24025·24030 1 6.5"));
    const int made =
        Conn().queryValue(QStringLiteral("SELECT Recnum FROM Omg WHERE Rnum=2")).toInt();
    EXPECT_EQ(BatchText(made, "TmSStart") + BatchText(made, "TmSSlut"), "2024-0252024-030");
    EXPECT_EQ(RowTimes(made).size(), 4);
}

TEST_F(SalesBatchesTest, ACropWithoutTemplateIsPassedOverOrEndsTheRunAsAnswered)
{
    const QStringList before = Snapshot();
    const std::initializer_list<QByteArray> lines = {
        "ROS;30;25;100;0;0;0;0;0", "LIL;30;25;100;0;0;0;0;0", "ROS;40;35;100;0;0;0;0;0"};
    {
        messages.Answer(ModalResult::No);
        const SalesBatchResult result = Make(lines);
        EXPECT_FALSE(result.Done);
        EXPECT_EQ(messages.Last().text, QString::fromUtf8("Mall saknas för kultur LIL"));
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(Gnd.GN[kGNBatches].N, 3);
    }
    messages.Answer(ModalResult::Yes);
    GlobSettings.EngelskText = true; // the question follows the program language
    const SalesBatchResult result = Make(lines);
    GlobSettings.EngelskText = false;
    EXPECT_EQ(messages.Last().text, QStringLiteral("No growing template for crop LIL"));
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(result.Made, 2);
    EXPECT_EQ(result.Report, QStringList({QString::fromUtf8("ROS24025·24030 skapad"),
                                          QString::fromUtf8("ROS24035·24040 skapad")}));
}

// In line production the weekdays chosen pick the batches of a plan of days
// by the day they end on; a week holds every weekday, so a plan of weeks
// makes every missing batch whatever the choice. A choice that leaves a
// batch out says so, in the report and in the status line.
TEST_F(SalesBatchesTest, LineProductionWeekdaysPickOnlyTheBatchesOfAPlanOfDays)
{
    Gnd.Linjeproduktion = true;
    const auto make = [&](const char *weekdays, std::initializer_list<QByteArray> lines) {
        const NewSalesBatches choice{.Antal = 6.5, .Weekdays = QString::fromLatin1(weekdays)};
        const SalesBatchResult result = MakeMissingBatches(plan.Mast(), *kdata, Lines(lines),
                                                           kToday, choice, {}, folder.path());
        EXPECT_TRUE(result.Done);
        return std::pair{result, SalesBatchStatus(result, choice)};
    };
    // Weeks 30 and 40 of 2024: day 30 is a Tuesday, day 40 a Friday.
    const auto [weeks, weeksStatus] =
        make("0", {"ROS;30;25;100;0;0;0;0;0", "ROS;40;35;100;0;0;0;0;0"});
    EXPECT_EQ(weeks.Made, 2);
    EXPECT_EQ(weeks.OffWeekday, 0);
    EXPECT_EQ(weeksStatus, QStringLiteral("2 omgångar skapade (se Omg-Nya.txt)."));

    Conn().execute(QStringLiteral("DELETE FROM TidAxel"));
    plan.AddTimeAxis(2024, 1, 400, 366);
    Gnd.MallTyp = 0;
    // Monday 19 and Tuesday 20 February 2024.
    const std::initializer_list<QByteArray> days = {"ROS;50;45;100;0;0;0;0;0",
                                                    "ROS;51;45;100;0;0;0;0;0"};
    const QString offWeekday = QString::fromUtf8(" slutar ej på vald veckodag");
    const auto [sundays, sundaysStatus] = make("6", days);
    EXPECT_EQ(sundays.Made, 0);
    EXPECT_EQ(sundays.OffWeekday, 2);
    EXPECT_EQ(sundays.Report, QStringList({QString::fromUtf8("ROS24045·24050") + offWeekday,
                                           QString::fromUtf8("ROS24045·24051") + offWeekday}));
    EXPECT_EQ(sundaysStatus, QString::fromUtf8("Inga omgångar skapade: de 2 som saknas slutar på "
                                               "andra veckodagar än de valda (6) (se "
                                               "Omg-Nya.txt)."));
    const auto [mondays, mondaysStatus] = make("0", days);
    EXPECT_EQ(mondays.Made, 1);
    EXPECT_EQ(mondays.Report, QStringList({QString::fromUtf8("ROS24045·24050 skapad"),
                                           QString::fromUtf8("ROS24045·24051") + offWeekday}));
    GlobSettings.EngelskText = true;
    EXPECT_EQ(SalesBatchStatus(mondays, {.Weekdays = QStringLiteral("0")}),
              QStringLiteral("1 batch created; 1 ends on another weekday than those chosen (0) "
                             "(see Omg-Nya.txt)."));
    GlobSettings.EngelskText = false;
}

// The batches a run makes are kept all or none: one too many for the plan
// and none is, with the count of those that do not fit; just room enough
// and all are.
TEST_F(SalesBatchesTest, BatchesThatDoNotAllFitThePlanAreNotMadeAtAll)
{
    const std::initializer_list<QByteArray> lines = {"ROS;30;25;100;0;0;0;0;0",
                                                     "ROS;40;35;100;0;0;0;0;0"};
    plan.AddBatchesBySql(QStringLiteral("0"), QStringLiteral("LIL"), BatchLimit - 2 + 1 - 3);
    const QStringList before = Snapshot();
    EXPECT_FALSE(Make(lines).Done);
    EXPECT_EQ(Snapshot(), before);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text,
              QString::fromUtf8("Skapa nya omgångar: 1 av de 2 omgångar som skulle skrivas ryms "
                                "inte i planen. Planen har 11999 omgångar och rymmer högst 12000. "
                                "Ingenting har ändrats."));

    Conn().execute(QStringLiteral("DELETE FROM Omg WHERE Recnum = (SELECT MAX(Recnum) FROM Omg)"));
    messages.Clear();
    const SalesBatchResult result = Make(lines);
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(result.Made, 2);
    EXPECT_EQ(Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM Omg")).toInt(), BatchLimit);
}

TEST_F(SalesBatchesTest, TheFirstBatchOfACropTakesThePlaceTheUserChooses)
{
    Conn().execute(QStringLiteral("DELETE FROM Omg WHERE IDK='ROS'"));
    PackaRnum();
    const QStringList before = Snapshot();
    EXPECT_FALSE(Make({"ROS;30;25;100;0;0;0;0;0"}, [] { return OrderAnswer{}; }).Done);
    EXPECT_EQ(Snapshot(), before);

    EXPECT_TRUE(Make({"ROS;30;25;100;0;0;0;0;0", "ROS;40;35;100;0;0;0;0;0"}, [] {
                    return OrderAnswer{true, 2};
                }).Done);
    EXPECT_EQ(Batches(), QStringList({QString::fromUtf8("1 O'HARA 24012·24018 0 2.0"),
                                      QString::fromUtf8("2 ROS 24025·24030 1 6.5"),
                                      QString::fromUtf8("3 ROS 24035·24040 2 6.5"),
                                      QString::fromUtf8("4 LIL 24030·24040 0 4.0")}));
}

// The plan model reads the batches the commands write (a made batch shifts
// the places of those after it), and the windows showing batches are told.
TEST_F(SalesBatchesTest, ThePlanModelReadsWhatTheCommandsWroteAndTheWindowsAreTold)
{
    DataModule3->ReadAccessData();
    int told = 0;
    QObject::connect(&plan.Mast(), &TMastData::BatchesChanged, [&told] { ++told; });
    ASSERT_EQ(Make({"ROS;30;25;100;0;0;0;0;0"}).Made, 1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(BatchCount, 4);
    ASSERT_TRUE(DataModule3->ReadOmgR(2));
    EXPECT_EQ(CurrentBatch.IDK.trimmed(), QStringLiteral("ROS"));
    EXPECT_EQ(CurrentBatch.Antal, 6.5);

    // The batch made is in the sales file; the one before it is not.
    RunSalesPlanUpdate(Conn(), SalesPlanUpdate::ZeroMissing);
    EXPECT_EQ(told, 2);
    ASSERT_TRUE(DataModule3->ReadOmgR(1));
    EXPECT_EQ(CurrentBatch.Antal, 0.0);
    ASSERT_TRUE(DataModule3->ReadOmgR(2));
    EXPECT_EQ(CurrentBatch.Antal, 6.5);
}

// Batches made from the sales file are batches of the last import: they
// carry their line's figures, so that synchronising the plan gives them the
// number sold, and only the batches the file lacks are set to 0, counted.
TEST_F(SalesBatchesTest, MadeBatchesKeepTheFilesFiguresWhenThePlanIsSynchronised)
{
    ImportSales(Conn(), Lines({"O'HARA;18;12;2000;0;0;0;0;0"}), kToday, folder.path());
    const SalesBatchResult made = Make({"ROS;30;25;5000;4000;0;4500;0;0"});
    ASSERT_EQ(made.Made, 1);
    const int recnum = Conn()
                           .queryValue(QStringLiteral("SELECT Recnum FROM Omg WHERE ID=?"),
                                       {QString::fromUtf8("24025·24030")})
                           .toInt();
    EXPECT_EQ(Sales(recnum), QString::fromUtf8("4.5|4.0|Sått|6.5"));
    // Not in the file: ROS 24010·24020 (3.0) and LIL (4.0).
    EXPECT_EQ(test::ColumnTexts(Conn(), SalesViewSQL(SalesView::Missing)).size(), 2);

    const SalesUpdateCounts counts = RunSalesPlanUpdate(Conn(), SalesPlanUpdate::Synchronise);
    EXPECT_EQ(Sales(recnum), QString::fromUtf8("4.5|4.0|Sått|4.5"));
    EXPECT_EQ(Sales(ohara), "2.0|0.0|OrderSF|2.0");
    EXPECT_EQ(Sales(batch), "0.0|0.0||0.0");
    EXPECT_EQ(Sales(lil), "0.0|0.0||0.0");
    EXPECT_EQ(counts.Taken, 1); // O'HARA already had its 2.0
    EXPECT_EQ(counts.Zeroed, 2);
    EXPECT_EQ(SalesUpdateStatus(SalesPlanUpdate::Synchronise, counts),
              QString::fromUtf8("1 omgång fick sålt antal; 2 omgångar som saknas i "
                                "försäljningsfilen sattes till 0."));
    // Once more: nothing left to change.
    const SalesUpdateCounts again = RunSalesPlanUpdate(Conn(), SalesPlanUpdate::Synchronise);
    EXPECT_EQ(again.Taken + again.Zeroed, 0);
}

// The batch a line makes is the line's, in the periods it names, on plans of
// weeks, months and days around the new year 2026/27 (2026 has ISO week
// 53). A template that times the batch to other periods than the line's
// (here one whose start row is not row 1, which the dry run does not look
// at) makes none, and never a second batch of an identifier the plan holds.
// The batch made and rolled back inside the command leaves the mark "area
// planning done" as it was, in memory and in the header file.
TEST(SalesBatchIDTest, TheBatchMadeIsTheOneTheLineNamesOnPlansOfEveryKind)
{
    const struct Case {
        const char *what;
        int perYear, axisYear, axisCount;
        QDate today;
        QByteArray line;
        int startRow;
        int step1, step2;
        const char *existing; // a batch the plan holds already
        const char *report;
        QStringList rows; // of the batch made; empty: none made
    } cases[] = {
        {"week plan, 30 December 2026 in week 53",
         53,
         2026,
         110,
         QDate(2026, 12, 30),
         "ROS;2;50;3000;0;0;0;0;0",
         1,
         2,
         3,
         "26051·27002",
         "ROS26050·27002 skapad",
         {"2026-050", "2026-052", "2027-002"}},
        {"week plan, Friday 1 January 2027 still in week 53",
         53,
         2026,
         110,
         QDate(2027, 1, 1),
         "ROS;3;51;3000;0;0;0;0;0",
         1,
         2,
         3,
         "26050·27002",
         "ROS26051·27003 skapad",
         {"2026-051", "2026-053", "2027-003"}},
        {"month plan, December 2026",
         12,
         2026,
         36,
         QDate(2026, 12, 15),
         "ROS;002;011;3000;0;0;0;0;0",
         1,
         2,
         1,
         "26012·27002",
         "ROS26011·27002 skapad",
         {"2026-011", "2027-001", "2027-002"}},
        {"month plan, January 2027",
         12,
         2026,
         36,
         QDate(2027, 1, 10),
         "ROS;3;12;3000;0;0;0;0;0",
         1,
         2,
         1,
         "26012·27002",
         "ROS26012·27003 skapad",
         {"2026-012", "2027-002", "2027-003"}},
        {"month plan, start row 2 gives 26012",
         12,
         2026,
         36,
         QDate(2026, 12, 15),
         "ROS;002;011;3000;0;0;0;0;0",
         2,
         1,
         2,
         "26012·27002",
         "ROS26011·27002 stämmer ej med mall",
         {}},
        {"day plan, 30 December 2026",
         366,
         2026,
         500,
         QDate(2026, 12, 30),
         "ROS;5;360;3000;0;0;0;0;0",
         1,
         4,
         6,
         "26361·27005",
         "ROS26360·27005 skapad",
         {"2026-360", "2026-364", "2027-005"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::FixturePlan plan;
        plan.AddTimeAxis(c.axisYear, 1, c.axisCount, c.perYear);
        plan.Header().AktHusGrupp = QStringLiteral("0");
        plan.Header().MallTyp = 1;
        plan.AddCrop({.IDK = QStringLiteral("ROS"), .Sista = 3});
        const int odl =
            plan.AddTemplate({.IDK = QStringLiteral("ROS"), .Start = c.startRow, .Slut = 3});
        const int steps[] = {c.step1, c.step2, 1};
        for (int r = 1; r <= 3; ++r)
            plan.AddTemplateRow(odl, QStringLiteral("0"), QStringLiteral("ROS"), r, 1, 53,
                                steps[r - 1]);
        plan.WriteHeader();
        const QString existing = QString::fromUtf8(c.existing);
        plan.AddBatch({.IDK = QStringLiteral("ROS"),
                       .ID = existing,
                       .TmSStart = QStringLiteral("20") + existing.left(2) + QLatin1Char('-')
                                   + existing.mid(2, 3),
                       .TmSSlut = QStringLiteral("20") + existing.mid(6, 2) + QLatin1Char('-')
                                  + existing.mid(8, 3),
                       .RowTimes = {QString(), QString(), QString()}});
        plan.Mast().TbKlt.Open();
        TKData kdata(plan.Mast());
        KData = &kdata;
        test::TempDir folder;
        const SalesFileContent content = ParseSalesFile(SalesFile({c.line}), c.perYear);
        ASSERT_EQ(content.BadLine, 0) << content.Problem.toStdString();
        SetCalcFlag(kAreaPlanDone);
        plan.WriteHeader();
        const SalesBatchResult result =
            MakeMissingBatches(plan.Mast(), kdata, content.Lines, c.today,
                               {.Antal = 2, .Weekdays = {}}, {}, folder.path());
        KData = nullptr;
        ASSERT_TRUE(result.Done);
        EXPECT_EQ(result.Report, QStringList({QString::fromUtf8(c.report)}));
        EXPECT_EQ(IsCalcFlag(kAreaPlanDone), c.rows.isEmpty());
        EXPECT_EQ(ReadPlanHeaderFile(plan.HeaderPath()).CalcFlags.contains(kAreaPlanDone),
                  c.rows.isEmpty());
        const QStringList ids =
            test::ColumnTexts(plan.Conn(), QStringLiteral("SELECT ID FROM Omg ORDER BY Recnum"));
        EXPECT_EQ(ids.size(), c.rows.isEmpty() ? 1 : 2);
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << "an ID twice";
        if (c.rows.isEmpty())
            continue;
        const QString id = QString::fromUtf8(c.report).mid(3, 11);
        EXPECT_EQ(ids.back(), id);
        EXPECT_EQ(test::ColumnTexts(plan.Conn(),
                                    QStringLiteral("SELECT TmSTPkt FROM OmgRad WHERE OmgRnum ="
                                                   " (SELECT Recnum FROM Omg WHERE ID=?)"
                                                   " ORDER BY RadNr"),
                                    {id}),
                  c.rows);
    }
}

// The window: a file that is not a sales file is refused with its line and
// changes nothing; the import's error files can be shown.
class SalesWindowTest : public SalesImportTest {
protected:
    void SetUp() override
    {
        SalesImportTest::SetUp();
        InData = &data;
        Felfiler = &viewer;
        SalesBatchForm = &batchForm;
        previous = SetFileDialogHandler([this](const FileDialogRequest &request) {
            requests.push_back(request);
            return std::exchange(nextFile, QString());
        });
    }
    void TearDown() override
    {
        SetFileDialogHandler(previous);
        InData = nullptr;
        Felfiler = nullptr;
        SalesBatchForm = nullptr;
        SalesImportTest::TearDown();
    }
    QString Write(const char *name, const QByteArray &bytes)
    {
        QFile file(folder.file(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    TInData data{Conn()};
    TFelfiler viewer;
    TSalesBatchForm batchForm;
    FileDialogHandler previous;
    std::vector<FileDialogRequest> requests;
    QString nextFile;
};

TEST_F(SalesWindowTest, ImportsTheChosenFileAndRefusesABadOneWithItsLine)
{
    test::FixedClockGuard clock(kToday);
    TInSaleForm form;
    form.show();
    EXPECT_EQ(form.ErrorFolder(), QFileInfo(PlanFile).absolutePath());
    nextFile = Write("good.txt", SalesFile({"ROS;20;10;5000;4000;0;0;0;0"}));
    form.Button6Click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].startDir, QFileInfo(PlanFile).absolutePath());
    EXPECT_EQ(Sales(batch), "5.0|4.0|OrderSF|3.0");
    EXPECT_EQ(data.TbOmgSold.RecordCount(), 1);

    nextFile =
        Write("bad.txt", SalesFile({"LIL;40;30;7000;0;0;0;0;0", "ROS;20;10;5000;4x00;0;0;0;0"}));
    form.Button6Click();
    EXPECT_TRUE(messages.Last().text.contains(QStringLiteral("Rad 3: ")))
        << messages.Last().text.toStdString();
    EXPECT_EQ(Sales(batch), "5.0|4.0|OrderSF|3.0");
    EXPECT_EQ(Sales(lil), "0.0|0.0||4.0");

    nextFile = QFileInfo(PlanFile).absolutePath() + QStringLiteral("/Klt-Fel.fel");
    form.Button11Click();
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.windowTitle(), "Klt-Fel.fel");
    EXPECT_EQ(viewer.Memo1->toPlainText(), "Kulturkoder som saknas i Quorvel\n");
    // Escape closes the viewer as its button does.
    viewer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    QTest::keyClick(viewer.Memo1, Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());
    form.close();
}

// Two batches of one crop with the same ID in one house group: the line
// goes to the first, and the box says so, in either language, never that
// the batch is in several house groups.
TEST_F(SalesWindowTest, ABatchIDTwiceInOneHouseGroupIsToldAsSuch)
{
    test::FixedClockGuard clock(kToday);
    const int twin = plan.AddBatch({.IDK = QStringLiteral("ROS"),
                                    .TmSStart = QStringLiteral("2024-010"),
                                    .TmSSlut = QStringLiteral("2024-020"),
                                    .Antal = 3,
                                    .RowTimes = {QStringLiteral("2024-010")}});
    nextFile = Write("twice.txt", SalesFile({"ROS;20;10;5000;4000;0;0;0;0"}));
    const struct {
        bool english;
        const char *told;
    } cases[] = {
        {false, "Dessa omgångar har samma ID två gånger eller fler i en husgrupp. Raderna gick "
                "till dem i planens ordning:\n\nROS 24010·24020: 2 omgångar med samma ID i "
                "husgrupp 0; försäljningsdata till 1 av dem; 1 behåller sitt antal\n\nEn omgång "
                "som inte fick någon rad har status \"Delat ID\": den behåller sitt antal och "
                "sätts inte till 0."},
        {true, "These batches have the same ID twice or more in one house group. The lines went "
               "to them in the order of the plan:\n\nROS 24010·24020: 2 batches with the same "
               "ID in house group 0; sales data to 1 of them; 1 keeps its number\n\nA batch "
               "that took no line has the status \"Delat ID\": it keeps its number and is not "
               "set to 0."},
    };
    for (const auto &c : cases) {
        GlobSettings.EngelskText = c.english;
        TInSaleForm form;
        form.show();
        nextFile = folder.file(QStringLiteral("twice.txt"));
        messages.Clear();
        form.Button6Click();
        GlobSettings.EngelskText = false;
        ASSERT_GE(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text, QString::fromUtf8(c.told));
        EXPECT_EQ(Sales(batch), "5.0|4.0|OrderSF|3.0");
        EXPECT_EQ(Sales(twin), "0.0|0.0|Delat ID|3.0");
        form.close();
    }
}

// The status line counts the file's lines that found no batch, each line
// once, though the error files list an unknown code once for a run of its
// lines; a batch named twice counts once, and the line over it is told.
TEST_F(SalesWindowTest, TheStatusLineCountsEveryLineWithoutAMatch)
{
    test::FixedClockGuard clock(kToday);
    TInSaleForm form;
    form.show();
    nextFile = Write("mixed.txt", SalesFile({"XYZ;10;5;1;1;0;0;0;0", "XYZ;11;5;1;1;0;0;0;0",
                                             "XYZ;12;5;1;1;0;0;0;0", "ROS;30;25;100;0;0;0;0;0",
                                             "ROS;20;3;100;0;0;0;0;0",
                                             "ROS;20;10;5000;4000;0;0;0;0",
                                             "ROS;20;10;6000;4000;0;0;0;0"}));
    form.Button6Click();
    // The error files list XYZ once, the missing batch and the one off the
    // axis, under their headings.
    for (const auto &[name, lines] : {std::pair{kMissingCropsFile, 2}, {kMissingBatchesFile, 3}}) {
        QFile file(form.ErrorFolder() + QLatin1Char('/') + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(file.readAll().count("\r\n"), lines) << name;
    }
    EXPECT_EQ(form.StatusBar1->text(),
              QString::fromUtf8("1 omgång fick försäljningsdata; 5 rader utan träff "
                                "(se Felrapporter). 1 rad skrev över en tidigare rad för "
                                "samma omgång."));
    form.close();
}

TEST_F(SalesWindowTest, ABadFileIsRefusedWithAShortMessageAndNothingStored)
{
    test::FixedClockGuard clock(kToday);
    TInSaleForm form;
    form.show();
    const struct {
        const char *name;
        QByteArray bytes;
        const char *said; // in the message
    } cases[] = {
        {"a negative quantity",
         SalesFile({"LIL;40;30;7000;0;0;0;0;0", "ROS;20;10;-5000;0;0;0;0;0"}), "Rad 3: "},
        {"a 3 MB bad field",
         SalesFile({"ROS;20;10;5000;0;0;0;0;0"}) + "LIL;40;30;" + QByteArray(3 << 20, '7')
             + "x;0;0;0;0;0\r\n",
         "\"7777777"},
        {"a file far too large", QByteArray(kSalesFileLimit + 1, '\n'), "4194304 byte"},
        {"a crop code of 300 characters",
         SalesFile({"ROS;20;10;5000;0;0;0;0;0", QByteArray(300, 'K') + ";20;10;1;0;0;0;0;0"}),
         "Rad 3: kulturkoden \"KKKKK"},
    };
    const QString before = Sales(batch) + Sales(lil);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        nextFile = Write("bad.txt", c.bytes);
        messages.Clear();
        form.Button6Click();
        ASSERT_EQ(messages.Count(), 1);
        const QString text = messages.Last().text;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.said))) << qPrintable(text);
        EXPECT_LT(text.size(), 400) << "a bad text is quoted by its start";
        EXPECT_EQ(Sales(batch) + Sales(lil), before);
    }
    form.close();
}

// The import's error files and the report of the batches made, written on
// a disk that fills up at any moment: the old files stay as they were, the
// plan is not changed and the grower is told.
TEST_F(SalesWindowTest, FilesWrittenOnAFullDiskLeaveTheOldOnesAndThePlan)
{
    test::FixedClockGuard clock(kToday);
    TInSaleForm form;
    form.show();
    const QString errorFolder = form.ErrorFolder();
    const auto inFolder = [&](const char *Name) {
        return QDir(errorFolder).filePath(QString::fromLatin1(Name));
    };
    const QString imported =
        Write("import.txt", SalesFile({"LIL;40;30;7000;0;0;0;0;0", "XYZ;10;5;1;1;0;0;0;0"}));
    const QString made = Write("made.txt", SalesFile({"ROS;30;25;100;0;0;0;0;0"}));
    const struct Kind {
        const char *name;
        const QString &sales;
        QStringList files;
        std::function<void()> write;
    } kinds[] = {
        {"the import's error files",
         imported,
         {inFolder(kMissingCropsFile), inFolder(kMissingBatchesFile),
          inFolder(kMissingTemplatesFile)},
         [&] { form.Button6Click(); }},
        {"the report of the batches made",
         made,
         {inFolder(kNewBatchesReport)},
         [&] {
             test::ModalScript script;
             script.Then([](Dialog &d) {
                 dynamic_cast<TSalesBatchForm &>(d).Edit1->setText(QStringLiteral("6,5"));
                 d.PressButton(ModalResult::Ok);
             });
             form.Button3Click();
         }},
    };
    const auto planState = [&] {
        return test::ColumnTexts(Conn(), QStringLiteral("SELECT IDK||ID||Antal||'|'||"
                                                        "ifnull(ResR4,'') FROM Omg ORDER BY 1"));
    };
    for (const test::FullDiskMoment &moment : test::FullDiskMoments()) {
        for (const Kind &kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + ", " + moment.name);
            const test::OldFiles old(kind.files);
            const QStringList plan = planState();
            messages.Clear();
            nextFile = kind.sales;
            {
                const SimulatedFullDisk disk(moment.failing, moment.room);
                kind.write();
            }
            EXPECT_TRUE(old.Unchanged());
            EXPECT_EQ(planState(), plan);
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_TRUE(test::ToldDiskFull({messages.Last().text}, kind.files.front()));
        }
    }
    form.close();
}

TEST_F(SalesWindowTest, TextsFollowTheProgramLanguage)
{
    TInSaleForm form;
    GlobSettings.EngelskText = true;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Import of sales data");
    EXPECT_EQ(form.Button11->text(), "Error re&ports");
    EXPECT_EQ(test::ClashingMnemonics(form), QStringList());
    // A wrapped caption breaks only where the next word would not fit; the
    // accelerator's "&" takes no room.
    for (QPushButton *button : {form.Button1, form.Button9}) {
        const QStringList lines = button->text().split(QLatin1Char('\n'));
        const QFontMetrics metrics(button->font());
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QString joined = lines[i] + QLatin1Char(' ') + lines[i + 1].section(' ', 0, 0);
            EXPECT_GT(metrics.horizontalAdvance(QString(joined).remove(QLatin1Char('&'))),
                      button->width() - 16)
                << button->text().toStdString();
        }
    }
    form.close();
    GlobSettings.EngelskText = false;
    form.show();
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Inläsning av försäljningsdata"));
    EXPECT_EQ(test::ClashingMnemonics(form), QStringList());
    form.close();
}

// Around the new year, and in plans of months and of days, a line is
// matched to the next coming batch of the plan's own periods: "Synkronisera
// plan med försäljning" then gives that batch the sold quantity, and the
// batch of the same periods a year earlier or later gets 0.
TEST_F(SalesWindowTest, TheImportMatchesTheNextComingBatchOfThePlansPeriods)
{
    const struct Case {
        const char *what;
        QDate today;
        int perYear;
        QByteArray line;
        const char *coming, *other;
    } cases[] = {
        {"Saturday of week 52", QDate(2025, 12, 27), 53, "LIL;20;2;3000;0;0;0;0;0", "26002·26020",
         "25002·25020"},
        {"Monday 29 December, week 1 of 2026", QDate(2025, 12, 29), 53, "LIL;20;2;3000;0;0;0;0;0",
         "26002·26020", "25002·25020"},
        {"30 December, across the year end", QDate(2025, 12, 30), 53, "LIL;5;40;3000;0;0;0;0;0",
         "25040·26005", "24040·25005"},
        {"Friday 1 January 2027, week 53 of 2026", QDate(2027, 1, 1), 53, "LIL;20;2;3000;0;0;0;0;0",
         "27002·27020", "28002·28020"},
        {"6 January, week 1", QDate(2027, 1, 6), 53, "LIL;20;2;3000;0;0;0;0;0", "27002·27020",
         "28002·28020"},
        {"9 March, months February to May", QDate(2011, 3, 9), 12, "LIL;5;2;3000;0;0;0;0;0",
         "11002·11005", "12002·12005"},
        {"10 April (day 100), days 20 to 60", QDate(2011, 4, 10), 366, "LIL;60;20;3000;0;0;0;0;0",
         "12020·12060", "11020·11060"},
    };
    const int periods = Gnd.PeriodsPerYear;
    TInSaleForm form;
    form.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::FixedClockGuard clock(c.today);
        Gnd.PeriodsPerYear = static_cast<std::uint16_t>(c.perYear);
        Conn().execute(QStringLiteral("DELETE FROM Omg WHERE IDK = 'LIL'"));
        int rnum = 10;
        for (const char *id : {c.coming, c.other})
            Conn().execute(QStringLiteral("INSERT INTO Omg (HGrupp, IDK, ID, Rnum, Antal) "
                                          "VALUES ('0', 'LIL', ?, ?, 4)"),
                           {QString::fromUtf8(id), rnum++});
        nextFile = Write("sales.txt", SalesFile({c.line}));
        form.Button6Click();
        messages.Answer(ModalResult::Yes); // the other batch is set to 0
        form.Button9Click();
        const auto quantity = [this](const char *id) {
            return Conn()
                .queryValue(QStringLiteral("SELECT Antal FROM Omg WHERE IDK = 'LIL' AND ID = ?"),
                            {QString::fromUtf8(id)})
                .toDouble();
        };
        EXPECT_EQ(quantity(c.coming), 3.0) << messages.Count();
        EXPECT_EQ(quantity(c.other), 0.0);
    }
    Gnd.PeriodsPerYear = static_cast<std::uint16_t>(periods);
    form.close();
}

} // namespace
} // namespace brumeo
