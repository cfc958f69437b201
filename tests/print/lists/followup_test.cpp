// The inventory list and the planting and sales follow-up sheets: which
// batches and periods they list, their number rules, the group that keeps
// with its rows at the page end, the headings of the production types and
// the house group.

#include "core/planfile/planheader.h"
#include "print/lists/inventorylist.h"
#include "print/lists/plantingfollowup.h"
#include "print/lists/salesfollowup.h"
#include "tests/print/lists/listfixture.h"
#include "tests/print/printchecks.h"
#include "tests/support/scriptedmessages.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::ListFixture;

// Every test here starts with crop ROS, named Rosor.
class FollowUp : public ::testing::Test {
protected:
    FollowUp() { l.AddCrop({.IDK = "ROS", .Namn = "Rosor"}); }

    void Batch(const char *start, double Antal, const char *ID, const QString &crop = "ROS")
    {
        // Every batch sells at 2011-028, and its crop defaults to ROS.
        l.AddBatch({.IDK = crop, .Start = QString::fromLatin1(start), .Sale = "2011-028",
                    .Antal = Antal, .ID = QString::fromLatin1(ID)});
    }

    // The rows below the column headings.
    QStringList Body(int page, int headingRows) const
    {
        // The first headingRows rows are the column headings and are dropped.
        return l.FlatRows(page).mid(headingRows);
    }

    ListFixture l;
};

TEST_F(FollowUp, PlantingListsTheBatchesStartingInTheSpanWithARunningTotal)
{
    Batch("2011-010", 1, "fore");
    Batch("2011-011", 0.5, "a");  // first period of the span
    Batch("2011-012", 0, "noll");
    Batch("2011-014", 0.7, "b");  // last period of the span
    Batch("2011-015", 1, "efter");
    // The span is 2011-011 to 2011-014. Batches starting at 010 and 015 fall outside it, and the
    // quantity-0 batch "noll" is not listed. The bar totals 0.5 + 0.7 = 1,200, and the running
    // total reads 0,500 and then 1,200.
    StartPerCrop(*l.f.form, "2011-011", "2011-014", 0, true);

    EXPECT_TRUE(l.Texts().contains(QStringLiteral("Plantering per Kultur 2011-011 - 2011-014")));
    EXPECT_TRUE(l.Texts().contains(QStringLiteral("Sida: 11:1")));
    EXPECT_EQ(l.FlatRows()[0], QStringLiteral("Växtslag | Antal enligt plan | Ackumulerat enligt plan "
                                              "| Antal startade | Ackumulerat startade"));
    EXPECT_EQ(Body(0, 1), (QStringList{"ROS | 1,200 | 1000 st | Rosor", "a | 0,500 | 0,500",
                                       "b | 0,700 | 1,200"}));
    EXPECT_EQ(l.Cut(), QStringList());
}

// Every quantity of the inventory list and of the planting follow-up is
// written in one form, so that no column holds thousands on one row and
// whole plants on another: thousands with three decimals as soon as one
// group reaches a thousand (the bar naming thousands of the unit), whole
// units while every group stays below. Each line keeps its own crop's
// unit.
TEST_F(FollowUp, SheetsWriteEveryQuantityInOneFormChosenByTheLargestGroup)
{
    // LIL's type is counted in boxes ("lådor"). The cases differ only in l1's quantity: 0.1
    // thousand, or 12 thousand, which lifts LIL's group to 12.5.
    l.AddCrop({.IDK = "LIL", .Namn = "Liljor", .KulturTyp = 5});
    Batch("2011-011", 0.5, "r1");
    Batch("2011-012", 0.3, "r2");
    Batch("2011-011", 0.1, "l1", "LIL");
    Batch("2011-012", 0.5, "l2", "LIL");
    const QStringList small{"ROS | 800 | st | Rosor", "r1 | 500", "r2 | 300",
                            "LIL | 600 | lådor | Liljor", "l1 | 100", "l2 | 500"};
    const QStringList large{"ROS | 0,800 | 1000 st | Rosor", "r1 | 0,500", "r2 | 0,300",
                            "LIL | 12,500 | 1000 lådor | Liljor", "l1 | 12,000", "l2 | 0,500"};
    const QStringList smallRunning{"ROS | 800 | st | Rosor", "r1 | 500 | 500", "r2 | 300 | 800",
                                   "LIL | 600 | lådor | Liljor", "l1 | 100 | 100",
                                   "l2 | 500 | 600"};
    const QStringList largeRunning{"ROS | 0,800 | 1000 st | Rosor", "r1 | 0,500 | 0,500",
                                   "r2 | 0,300 | 0,800", "LIL | 12,500 | 1000 lådor | Liljor",
                                   "l1 | 12,000 | 12,000", "l2 | 0,500 | 12,500"};
    const struct {
        const char *sheet;
        // Both sheets share this signature, so one loop prints either.
        void (*print)(TUtskrifter &, const QString &, const QString &, int, bool);
        int headingRows;
        double l1;
        const QStringList &rows;
    } cases[] = {
        {"inventory, every group below a thousand", InventeringsLista, 2, 0.1, small},
        {"inventory, one group of 12.5 thousand", InventeringsLista, 2, 12, large},
        {"planting, every group below a thousand", StartPerCrop, 1, 0.1, smallRunning},
        {"planting, one group of 12.5 thousand", StartPerCrop, 1, 12, largeRunning},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sheet);
        // l1's quantity is set before each print, and each document is closed afterwards, so the
        // cases do not pile up.
        l.f.plan.Conn().execute(QStringLiteral("UPDATE Omg SET Antal = ? WHERE ID = 'l1'"), {c.l1});
        c.print(*l.f.form, "2011-011", "2011-014", 0, true);
        EXPECT_EQ(Body(0, c.headingRows), c.rows);
        EXPECT_EQ(l.Cut(), QStringList());
        l.f.form->VPEngine1.CloseDoc();
    }
}

TEST_F(FollowUp, InventoryHeadingsFollowTheProductionType)
{
    const struct {
        int type;
        const char *second, *fourth;
    } cases[] = {{4, "Gödsel", "Kemikalier"}, {1, "Krukor", "Uppbindnings- material"}};
    for (const auto &c : cases) {
        // The header is written back so that the print reads the new production type.
        l.f.plan.Header().Produktionstyp = c.type;
        l.f.plan.WriteHeader();
        InventeringsLista(*l.f.form, "2011-011", "2011-014", 0, true);
        const QStringList rows = l.FlatRows();
        ASSERT_GE(rows.size(), 2);
        EXPECT_TRUE(rows[0].contains(QString::fromUtf8(c.second))) << rows[0].toStdString();
        EXPECT_TRUE(rows[0].contains(QString::fromUtf8(c.fourth))) << rows[0].toStdString();
        EXPECT_EQ(rows[1], QStringLiteral("best | bekr | hemma | best | hemma | best | hemma | best "
                                          "| hemma | best | hemma | best"));
        EXPECT_EQ(l.Cut(), QStringList()) << c.type;
        l.f.form->VPEngine1.CloseDoc();
    }
}

TEST_F(FollowUp, AGroupThatWouldPassThePageEndMovesThereWithItsRows)
{
    // 23 rows of the first group bring the counter to 49; the next bar
    // (51) stays when 51 and its number of rows stay within 55.
    const struct {
        int rows;
        int pages;
    } cases[] = {{2, 1}, {5, 2}};
    for (const auto &c : cases) {
        ListFixture fresh;
        fresh.AddCrop({.IDK = "A", .Namn = "Första"});
        fresh.AddCrop({.IDK = "B", .Namn = "Andra"});
        // Take the worked numbers in the comment above. With 2 rows of B, 51 + 2 = 53 stays within
        // 55, so one page. With 5 rows, 51 + 5 = 56 passes it, so the bar moves to page 2.
        for (int k = 0; k < 23; ++k)
            fresh.AddBatch({.IDK = "A", .Start = "2011-011", .Sale = "2011-028"});
        for (int k = 0; k < c.rows; ++k)
            fresh.AddBatch({.IDK = "B", .Start = "2011-011", .Sale = "2011-028"});
        StartPerCrop(*fresh.f.form, "2011-011", "2011-014", 0, true);
        ASSERT_EQ(fresh.Doc().pages.size(), std::size_t(c.pages)) << c.rows;
        if (c.pages == 2) {
            // Row 0 of page 2 is the heading. The bar follows and sums the five B batches to
            // 5,000.
            EXPECT_EQ(fresh.FlatRows(1)[1], QStringLiteral("B | 5,000 | 1000 st | Andra"));
        }
    }
}

TEST_F(FollowUp, AChosenHouseGroupListsItsOwnBatches)
{
    l.AddCrop({.IDK = "G1", .Namn = "Ettan", .HGrupp = "1"});
    l.AddCrop({.IDK = "G2", .Namn = "Tvåan", .HGrupp = "2"});
    l.AddBatch({.IDK = "G1", .Start = "2011-011", .Sale = "2011-020", .HGrupp = "1", .ID = "g1"});
    l.AddBatch({.IDK = "G2", .Start = "2011-011", .Sale = "2011-020", .HGrupp = "2", .ID = "g2"});
    // Only group 2's crop and batch are listed, even though g1 also starts in the span.
    l.ChooseGroup("2");
    StartPerCrop(*l.f.form, "2011-010", "2011-014", 0, true);
    EXPECT_EQ(Body(0, 1), (QStringList{"G2 | 1,000 | 1000 st | Tvåan", "g2 | 1,000 | 1,000"}));
}

// A product grown as forest plants in boxes and as pot plants is listed
// once per unit, so that no total adds boxes to plants; each bar shows its
// first batch's crop and the product's name.
TEST_F(FollowUp, PerProductTheBarShowsTheFirstBatchsCropAndTheProductsName)
{
    l.AddCrop({.IDK = "LIL", .Namn = "Liljor", .KulturTyp = 5});
    Batch("2011-012", 2, "l1", "LIL");
    Batch("2011-011", 1, "r1");
    // With "Kultur = 0" the sheet groups by product, and its title says so. LIL's boxes and ROS's
    // plants form separate bars.
    l.SetRow(SettingsRowOf(Printout::PlantingPerCrop), QStringLiteral("Kultur = 0"));
    StartPerCrop(*l.f.form, "2011-010", "2011-014", 0, true);
    EXPECT_TRUE(l.Texts().contains(QStringLiteral("Plantering per Produkt 2011-010 - 2011-014")));
    EXPECT_EQ(Body(0, 1), (QStringList{"LIL | 2,000 | 1000 lådor | Krukväxter", "l1 | 2,000 | 2,000",
                                       "ROS | 1,000 | 1000 st | Krukväxter",
                                       "r1 | 1,000 | 1,000"}));
}

TEST_F(FollowUp, SalesRowsSurroundEachSalesPeriodWithTwoPeriodsWithinTheSpan)
{
    l.AddCrop({.IDK = "LIL", .Namn = "Liljor"});
    l.AddBatch({.IDK = "ROS", .Start = "2011-010", .Sale = "2011-015", .Antal = 2});
    l.AddBatch({.IDK = "LIL", .Start = "2011-010", .Sale = "2011-012", .Antal = 1});
    l.AddBatch({.IDK = "LIL", .Start = "2011-010", .Sale = "2011-025", .Antal = 1}); // outside
    // A sale is listed with the two periods on each side, as far as they lie within 2011-011 to
    // 2011-020. So LIL's sale at 012 has only 011 before it. The sale at 2011-025 is outside the
    // span and is not shown. Each group's sum line (price 10 × 2 000 = 20 000) comes before its
    // bar.
    SalesPerCrop(*l.f.form, "2011-011", "2011-020", 0, true);

    EXPECT_TRUE(l.Texts().contains(
        QStringLiteral("Försäljningsuppföljning per Kultur 2011-011 - 2011-020")));
    EXPECT_EQ(Body(0, 1), (QStringList{"10,00 | 20 000", "ROS | Rosor (st)", "2011-013", "2011-014",
                                       "2011-015 | 2 000 | 2 000 | 10,00 | 20 000", "2011-016",
                                       "2011-017", "10,00 | 10 000", "LIL | Liljor (st)", "2011-011", "2011-012 "
                                       "| 1 000 | 1 000 | 10,00 | 10 000", "2011-013", "2011-014"}));
    EXPECT_EQ(l.Cut(), QStringList());
}

TEST_F(FollowUp, SalesWithoutAPriceCountWithTheValue0AndAreNamedOnce)
{
    // Removing the price for 2011-015 makes the sale count with a price of 0.
    l.f.plan.Conn().execute(QStringLiteral("DELETE FROM Pris WHERE TmSPeriod = '2011-015'"));
    l.AddBatch({.IDK = "ROS", .Start = "2011-010", .Sale = "2011-015", .Antal = 2});
    test::ScriptedMessages boxes;
    SalesPerCrop(*l.f.form, "2011-015", "2011-015", 0, true);
    EXPECT_EQ(Body(0, 1), (QStringList{"0,00 | 0", "ROS | Rosor (st)", "2011-015 | 2 000 | 2 000 | 0,00 | 0"}));
    // A single message names the product and period that have no price.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().text.endsWith(QStringLiteral("P1 2011-015")))
        << boxes.Last().text.toStdString();
}

// A batch of a day plan spanning more periods than one sales series holds
// (321) sells past them all the same: planted on 2026-010, sold 400 days
// later on 2027-045 (2026 has 365 days). On a week plan a sale in week 53
// of 2026 stands between weeks 51 and 52 and weeks 1 and 2 of 2027.
TEST(SalesFollowUpKinds, SalesStandInTheirOwnPeriodPastTheSeriesAndOverTheNewYear)
{
    const struct {
        const char *name;
        test::PrintAxis axis;
        const char *start, *sale, *from, *to;
        QStringList rows;
        const char *heading;
    } cases[] = {
        {"days", {2026, 1, 600, 366, 1, 500}, "2026-010", "2027-045", "2027-044", "2027-046",
         {"10,00 | 20 000", "ROS | Rosor (st)", "2027-044", "2027-045 | 2 000 | 2 000 | 10,00 | 20 000",
          "2027-046"},
         "Dag | "},
        {"weeks across the new year", {2026, 1, 200, 53, 40, 40}, "2026-045", "2026-053",
         "2026-048", "2027-004",
         {"10,00 | 20 000", "ROS | Rosor (st)", "2026-051", "2026-052",
          "2026-053 | 2 000 | 2 000 | 10,00 | 20 000", "2027-001", "2027-002"},
         "Vecka | "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::PrintFixture f(c.axis);
        test::SwedishFormatGuard swedish;
        f.AddSettingsRows();
        f.plan.AddProduct(QStringLiteral("P1"), QStringLiteral("Krukväxter"));
        f.plan.AddPrice(QStringLiteral("P1"), QString::fromLatin1(c.sale), 10, 5);
        f.plan.AddCrop({.IDK = "ROS", .Namn = "Rosor", .Sista = 2});
        f.plan.AddWorkRow({.IDK = "ROS", .RadNr = 1, .Mom = "Start"});
        f.plan.AddWorkRow({.IDK = "ROS", .RadNr = 2, .Mom = "Sälj", .Skord = 100, .Ettor = 100});
        // In the days case, 2026-010 plus 400 days, less 2026's 365, gives 2027-045.
        f.plan.AddBatch({.IDK = "ROS",
                         .IDP = "P1",
                         .TmSStart = c.start,
                         .TmSSlut = c.sale,
                         .Antal = 2,
                         .RowTimes = {c.start, c.sale}});
        SalesPerCrop(*f.form, c.from, c.to, 0, true);
        QStringList rows;
        for (const QString &r : test::CellRows(f.recorder->Document()->pages.at(0)))
            rows << QString(r).replace(QLatin1Char('\r'), QLatin1Char(' ')).simplified();
        EXPECT_EQ(rows.mid(1), c.rows) << rows.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(rows.value(0).startsWith(QString::fromUtf8(c.heading)))
            << rows.value(0).toStdString();
    }
}

TEST_F(FollowUp, PdfShowsTheSheets)
{
    Batch("2011-011", 1.5, "a");
    StartPerCrop(*l.f.form, "2011-011", "2011-014", 0, true);
    QString text = test::PdfText(l.Doc(), l.f.programFolder.file("plantering.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Ackumulerat"))) << text.toStdString();
    // The 1.5 thousand planted appears as "1,500" in the PDF.
    EXPECT_TRUE(text.contains(QStringLiteral("1,500")));
    l.f.form->VPEngine1.CloseDoc();
    InventeringsLista(*l.f.form, "2011-011", "2011-014", 0, true);
    text = test::PdfText(l.Doc(), l.f.programFolder.file("inventering.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Substrat"))) << text.toStdString();
    l.f.form->VPEngine1.CloseDoc();
    SalesPerCrop(*l.f.form, "2011-011", "2011-030", 0, true);
    text = test::PdfText(l.Doc(), l.f.programFolder.file("forsaljning.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("á-pris"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2011-028")));
}

} // namespace
} // namespace brumeo
