// The free-area and area-need tables: blocks of ten house columns with the
// total last, 53 periods a page, the cell values and the headings.

#include "print/house/areatables.h"

#include "core/planfile/planheader.h"
#include "tests/print/printchecks.h"
#include "tests/print/printfixture.h"
#include "tests/support/swedishformat.h"

#include <gtest/gtest.h>

#include <memory>

namespace brumeo {
namespace {

using test::AxisText;
using test::PrintFixture;

class AreaTables : public ::testing::Test {
protected:
    void AddHouses(int n)
    {
        // The houses are named N1..Nn; ReadAccessData reloads the data so the table sees the new
        // houses.
        for (int h = 1; h <= n; ++h)
            f.plan.AddHouse({.ID = QStringLiteral("H%1").arg(h), .Namn = QStringLiteral("N%1").arg(h)});
        DataModule3->ReadAccessData();
    }
    void Write(AreaTableKind kind = AreaTableKind::FreeArea)
    {
        // Every table here is headed "Lediga ytor", whatever its kind.
        WriteAreaTable(*f.form, *state, kind, QStringLiteral("Lediga ytor"), 3, 0, true);
    }
    const PrintDocument &Doc() const { return *f.recorder->Document(); }
    QStringList Rows(int page) const
    {
        return test::CellRows(Doc().pages[static_cast<std::size_t>(page)]);
    }

    PrintFixture f;
    test::SwedishFormatGuard swedish;
    std::unique_ptr<CalcState> state = std::make_unique<CalcState>();
};

TEST_F(AreaTables, HousesGoInBlocksOfTenAndTheTotalEndsTheLastBlock)
{
    struct Case {
        int houses;
        // Ten houses fill a block; with 20 houses the blocks are full, so the total goes alone
        // onto a third page.
        QStringList firstRows; // the house row of each page
    } cases[] = {
        {25,
         {"H1 | H2 | H3 | H4 | H5 | H6 | H7 | H8 | H9 | H10",
          "H11 | H12 | H13 | H14 | H15 | H16 | H17 | H18 | H19 | H20",
          "H21 | H22 | H23 | H24 | H25 | Totalt"}},
        {20,
         {"H1 | H2 | H3 | H4 | H5 | H6 | H7 | H8 | H9 | H10",
          "H11 | H12 | H13 | H14 | H15 | H16 | H17 | H18 | H19 | H20", "Totalt"}},
        {9, {"H1 | H2 | H3 | H4 | H5 | H6 | H7 | H8 | H9 | Totalt"}},
    };
    for (const Case &c : cases) {
        f.plan.Conn().execute(QStringLiteral("DELETE FROM Hus"));
        AddHouses(c.houses);
        // Closes the last case's document so each case is counted on a fresh one.
        if (f.form->VPEngine1.IsOpen())
            f.form->VPEngine1.CloseDoc();
        Write();
        QStringList first;
        for (std::size_t p = 0; p < Doc().pages.size(); ++p)
            first << Rows(static_cast<int>(p)).front();
        EXPECT_EQ(first, c.firstRows) << c.houses;
        EXPECT_EQ(test::CutTexts(Doc()), QStringList()) << c.houses;
    }
}

TEST_F(AreaTables, SixtyPeriodsFillFiftyThreeRowsAndSevenOnTheNextPage)
{
    AddHouses(1);
    Gnd.PlanLength = 60;
    Write();
    ASSERT_EQ(Doc().pages.size(), 2u);
    // Each page starts with three heading rows: house IDs, names and areas.
    EXPECT_EQ(Rows(0).size(), 3 + 53);
    EXPECT_EQ(Rows(1).size(), 3 + 7);
    // Page two starts with plan period 54, slot 10 + 53.
    EXPECT_EQ(Rows(1)[3], AxisText(10 + 53) + QStringLiteral(" | 100 | 100"));
    // A gap follows every fifth row of a page, counted from its head.
    double top[7] = {};
    int k = 0;
    for (const PrintObject &o : Doc().pages[1].objects)
        if (k < 7 && o.text == AxisText(10 + 53 + k))
            top[k++] = o.rect.top;
    ASSERT_EQ(k, 7);
    // The step after the fifth row of the page is more than 20 points larger than a regular one;
    // the steps inside a group of five match.
    EXPECT_GT(top[5] - top[4], top[4] - top[3] + 20);
    EXPECT_NEAR(top[4] - top[3], top[1] - top[0], 0.5);
}

TEST_F(AreaTables, ValuesHeadingsAndAHouseWithoutGrossArea)
{
    f.plan.AddHouse({.ID = "A", .Namn = "Stora", .YtaN = 1000, .YtaB = 1100});
    f.plan.AddHouse({.ID = "S", .Namn = "Slask", .YtaN = 300, .YtaB = 0});
    DataModule3->ReadAccessData();
    Gnd.PlanLength = 2;
    // 1000 m² net less 2234.4 used gives -1 234.4, shown rounded as -1 234.
    state->HouseUsedArea[1][0] = 2234.4; // over-full: -1 234 free
    state->HouseUsedArea[1][1] = 999.95;
    state->HouseUsedArea[2][0] = 50;
    Write();
    EXPECT_EQ(Rows(0), (QStringList{"A | S | Totalt", "Stora | Slask",
                                    "Period | (1 000 m² | ((300 m² | (1 000 m²",
                                    AxisText(10) + " | -1 234 | -50 | -1 284",
                                    AxisText(11) + " | . | . | ."}));
    if (f.form->VPEngine1.IsOpen())
        f.form->VPEngine1.CloseDoc();
    Write(AreaTableKind::UsedArea);
    // Used area is rounded to whole m²: 2234.4 gives 2 234 and, with 50, a total of 2 284.
    EXPECT_EQ(Rows(0)[3], AxisText(10) + " | 2 234 | 50 | 2 284");
    // 999.95 rounds to 1 000, and zero shows as a dot.
    EXPECT_EQ(Rows(0)[4], AxisText(11) + " | 1 000 | . | 1 000");
}

TEST_F(AreaTables, WithoutAreaPlanningTheFreeAreaIsTheWholeNetArea)
{
    f.plan.AddHouse({.ID = "A", .YtaN = 400, .YtaB = 500});
    f.plan.AddCrop({.IDK = "ROS", .KulturTyp = 2, .Sista = 1});
    f.plan.AddWorkRow({.IDK = "ROS", .RadNr = 1, .Mom = "Start"});
    f.plan.AddBatch({.IDK = "ROS", .TmSStart = AxisText(12), .TmSSlut = AxisText(14),
                     .HVal = "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ", .RowTimes = {AxisText(12)}});
    // With flag 3 cleared and stored, the free area stays at the whole net area, 400, even in
    // period 12 when the batch is in house A.
    ClearCalcFlag(3);
    f.plan.WriteHeader();
    DispYta(*f.form, 0, true);
    const QStringList rows = Rows(0);
    EXPECT_EQ(rows[3], AxisText(10) + " | 400 | 400");
    EXPECT_EQ(rows[5], AxisText(12) + " | 400 | 400");
    EXPECT_TRUE(f.recorder->Texts().contains(QStringLiteral("Lediga ytor")));
    // The PDF goes to the fixture's program folder, and the heading and total must survive in its
    // text.
    const QString pdf = test::PdfText(Doc(), f.programFolder.file("ledigaytor.pdf"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Lediga ytor"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Totalt")));
}

} // namespace
} // namespace brumeo
