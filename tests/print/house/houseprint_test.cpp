// The house-use calculation and the house printouts, on batches handed in
// with their area per period: placement up to the houses' net area, the
// lists of the chosen house, the blocks of the batch printout, the
// free-area table and the product groups.

#include "print/house/houseprint.h"

#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "economy/calc/gmcalc.h"
#include "print/house/areachart.h"
#include "print/lists/listplan.h"
#include "tests/print/printchecks.h"
#include "tests/print/printfixture.h"
#include "tests/support/dbrows.h"
#include "tests/support/swedishformat.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <memory>
#include <vector>

namespace brumeo {
namespace {

using test::AxisText;
using test::PrintFixture;

// Plan start at axis slot 10 (2011-010), 52 plan periods, 104 on screen.
constexpr int kPlanStart = 10;

// A batch on axis slots first..last needing Area m² per 1000 plants in
// every period, with house numbers in its slots.
HouseUseBatch HouseBatch(int RNum, const QString &ID, int first, int last, double Area,
                         std::vector<std::uint16_t> houses, double Antal = 1,
                         const QString &IDP = QStringLiteral("P1"))
{
    HouseUseBatch b;
    b.RNum = RNum;
    b.IDK = QStringLiteral("ROS");
    b.ID = ID;
    b.IDP = IDP;
    b.Antal = Antal;
    for (std::size_t s = 0; s < houses.size(); ++s)
        b.HVal[s] = houses[s];
    b.FirstIdx = first;
    b.LastIdx = last;
    for (int k = 0; k <= last - first; ++k) {
        b.Area[k] = Area;
        b.Harvest[k] = k == last - first ? 900 : 0;
    }
    return b;
}

HouseUseSource SourceOf(std::vector<HouseUseBatch> batches)
{
    return [batches](const std::function<void(const HouseUseBatch &)> &Take) {
        for (const HouseUseBatch &b : batches)
            Take(b);
    };
}

int Rel(int slot)
{
    return slot - kPlanStart;
}

class HouseUse : public ::testing::Test {
protected:
    HouseUse()
    {
        f.plan.AddHouse({.ID = "A", .YtaN = 100, .YtaB = 110});
        f.plan.AddHouse({.ID = "B", .YtaN = 1000, .YtaB = 1100});
        f.plan.AddHouse({.ID = "S", .YtaN = 500, .YtaB = 0}); // waste area
        DataModule3->ReadAccessData();
    }

    void Build(int house, std::vector<HouseUseBatch> batches, int from = 10, int to = 29)
    {
        BuildHouseUse(*state, AxisText(from), AxisText(to), house, *lists, SourceOf(std::move(batches)));
    }

    PrintFixture f;
    test::SwedishFormatGuard swedish;
    std::unique_ptr<CalcState> state = std::make_unique<CalcState>();
    std::unique_ptr<HouseUseLists> lists = std::make_unique<HouseUseLists>();
};

TEST_F(HouseUse, AHouseTakesNoMoreThanItsNetAreaAndTheRestPassesOnOrIsLost)
{
    // Needs 150 in house A (100 net): 100 there, 50 in B, the next slot.
    // The second batch only has A, already full: nothing placed.
    Build(1, {HouseBatch(1, "X1", 12, 14, 150, {1, 2}), HouseBatch(2, "X2", 12, 12, 80, {1})});
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[1][Rel(12)], 100);
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[2][Rel(12)], 50);
    ASSERT_EQ((*lists)[1].size(), 1u) << "the batch without area in A has no record";
    const RlViewOmgUse &u = (*lists)[1][0];
    EXPECT_EQ(u.OmgKod, QStringLiteral("ROSX1"));
    EXPECT_DOUBLE_EQ(u.Yta[Rel(13)], 100);
    EXPECT_DOUBLE_EQ(u.SlutAntal, 0.9);
    ASSERT_EQ((*lists)[2].size(), 1u);
    EXPECT_DOUBLE_EQ((*lists)[2][0].Yta[Rel(13)], 50);
}

TEST_F(HouseUse, BatchesThatNeverStandInTheChosenHouseGetNoRecords)
{
    struct Case {
        const char *name;
        HouseUseBatch batch;
    } cases[] = {
        {"only other houses", HouseBatch(1, "O", 12, 14, 10, {2})},
        {"no plants", HouseBatch(1, "Z", 12, 14, 10, {1}, 0)},
        {"outside the range", HouseBatch(1, "L", 40, 44, 10, {1})},
    };
    for (const Case &c : cases) {
        Build(1, {c.batch});
        for (int h = 1; h <= 3; ++h)
            EXPECT_TRUE((*lists)[h].empty()) << c.name << " house " << h;
    }
    Build(1, {HouseBatch(1, "Z", 12, 14, 10, {1}, 0)});
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[1][Rel(12)], 0) << "no plants book nothing";
}

TEST_F(HouseUse, PhasesUseTheirOwnSlotsAndOtherHousesShowOnlyTheSharedPeriods)
{
    // Two phases: slots 0..3 until the move in week 15, then 4..7. The
    // chosen house A stands in slot 3, never reached while B has room, and
    // in slot 4, followed by B for what A cannot take.
    HouseUseBatch b = HouseBatch(1, "M", 12, 18, 150, {2, 0, 0, 1, 1, 2});
    b.Del1 = AxisText(15);
    Build(1, {b});
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[2][Rel(14)], 150);
    ASSERT_EQ((*lists)[1].size(), 1u);
    EXPECT_DOUBLE_EQ((*lists)[1][0].Yta[Rel(14)], 0);
    EXPECT_DOUBLE_EQ((*lists)[1][0].Yta[Rel(15)], 100);
    ASSERT_EQ((*lists)[2].size(), 1u);
    EXPECT_DOUBLE_EQ((*lists)[2][0].Yta[Rel(14)], 0) << "B shows only while the batch is in A";
    EXPECT_DOUBLE_EQ((*lists)[2][0].Yta[Rel(15)], 50);
    // Moves out of order would give the periods between them to phases 1
    // and 3: the batch is placed nowhere and named for the printout to
    // report.
    b.Del1 = AxisText(16);
    b.Del2 = AxisText(14);
    EXPECT_EQ(BuildHouseUse(*state, AxisText(10), AxisText(29), 1, *lists, SourceOf({b})),
              QStringList{QStringLiteral("ROS M")});
    EXPECT_TRUE((*lists)[1].empty());
    for (int h = 1; h <= 3; ++h)
        EXPECT_DOUBLE_EQ(state->HouseUsedArea[h][Rel(15)], 0) << h;
    // A move point off the axis gives the phase before it no period: the
    // batch stands in the houses of the phase after it from its first
    // period on, each period once.
    b.Del1 = QStringLiteral("1999-001");
    b.Del2 = QString();
    EXPECT_TRUE(
        BuildHouseUse(*state, AxisText(10), AxisText(29), 1, *lists, SourceOf({b})).isEmpty());
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[1][Rel(12)], 100);
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[2][Rel(12)], 50);
}

TEST_F(HouseUse, ACircularPlanFoldsPeriodsPastItsEndToItsStart)
{
    Gnd.Linjar = false;
    // Plan periods 10..29 (20); the batch runs from 28 to 31.
    Build(1, {HouseBatch(1, "C", 28, 31, 40, {1})}, 10, 15);
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[1][Rel(29)], 40);
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[1][Rel(30)], 0);
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[1][0], 40);
    EXPECT_DOUBLE_EQ(state->HouseUsedArea[1][1], 40);
    ASSERT_EQ((*lists)[1].size(), 1u);
    Gnd.Linjar = true;
}

class HousePrint : public HouseUse {
protected:
    void Print(const HousePrintoutCall &call, std::vector<HouseUseBatch> batches, bool products = false)
    {
        const HouseUseSource source = SourceOf(std::move(batches));
        if (f.form->VPEngine1.IsOpen())
            f.form->VPEngine1.CloseDoc(); // the preview of the printout before
        if (products)
            PrintProdHouseUse(*f.form, *state, call, source);
        else
            PrintHouseUse(*f.form, *state, call, source);
    }
    const PrintDocument &Doc() const { return *f.recorder->Document(); }
    QStringList Rows(int page) const
    {
        QStringList flat;
        for (const QString &r : test::CellRows(Doc().pages[static_cast<std::size_t>(page)]))
            flat << QString(r).replace(QLatin1Char('\r'), QLatin1Char(' ')).simplified();
        return flat;
    }
};

TEST_F(HousePrint, ThirtyPeriodsPrintAsBlocksOfFourteenFourteenAndTwo)
{
    SetCalcFlag(3);
    ClearCalcFlag(6);
    f.plan.WriteHeader();
    // A batch over the whole range in A; another at the end, which A has
    // room for only in part.
    Print({.VBeg = AxisText(10), .VEnd = AxisText(39), .xHnr = 1, .AndraHus = true},
          {HouseBatch(1, "X1", 10, 39, 30, {1}, 2), HouseBatch(2, "X2", 38, 39, 100, {1, 2})});
    EXPECT_TRUE(IsCalcFlag(3)) << "the flags are as they were";
    EXPECT_FALSE(IsCalcFlag(6));
    ASSERT_EQ(Doc().pages.size(), 3u);
    const QStringList texts = f.recorder->Texts();
    for (const char *page : {"Sida: 10:1", "Sida: 10:2", "Sida: 10:3"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(page))) << page;
    EXPECT_EQ(texts.count(QStringLiteral("Slutantal")), 1);
    QString heading = QStringLiteral("Kulturomgång | Antal");
    for (int slot = 10; slot <= 23; ++slot)
        heading += QStringLiteral(" | ") + AxisText(slot);
    EXPECT_EQ(Rows(0), (QStringList{heading,
                                    QStringLiteral("ROSX1 | 2 000") + QStringLiteral(" | 60").repeated(14),
                                    "ROSX2 | 1 000",
                                    QStringLiteral("Ledig yta av 100 m2") + QStringLiteral(" | 40").repeated(14),
                                    "Hus B", "ROSX2 | 1 000", "Använd yta till dessa av 1 000 m2"}))
        << Rows(0).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Rows(2), (QStringList{
                           QStringLiteral("Kulturomgång | Antal | %1 | %2 | Slutantal")
                               .arg(AxisText(38), AxisText(39)),
                           "ROSX1 | 2 000 | 60 | 60 | 1 800",
                           "ROSX2 | 1 000 | 40 | 40 | 900",
                           "Ledig yta av 100 m2",
                           "Hus B",
                           "ROSX2 | 1 000 | 60 | 60",
                           "Använd yta till dessa av 1 000 m2 | 60 | 60",
                       }))
        << Rows(2).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(test::CutTexts(Doc()), QStringList());
    const QString pdf = test::PdfText(Doc(), f.programFolder.file("omgangar.pdf"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Omgångar i hus A"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Slutantal")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Använd yta till dessa av 1 000 m2")));
}

TEST_F(HousePrint, FreeAreaShowsAWasteAreasPlacedAreaAndOtherHousesOnlyWhenAsked)
{
    // X0 leaves 10 of B; X1 takes those and 20 of A; X2 stands in the
    // waste area S only.
    const std::vector<HouseUseBatch> batches{HouseBatch(1, "X0", 11, 12, 990, {2}),
                                             HouseBatch(2, "X1", 11, 12, 30, {2, 1}),
                                             HouseBatch(3, "X2", 12, 12, 30, {3})};
    struct Case {
        int house;
        bool AndraHus;
        QStringList rows;
    } cases[] = {
        {1, true,
         {"Vecka | Ledig yta Hus A | Använd yta Hus B", "2011-010 | 100", "2011-011 | 80 | 10",
          "2011-012 | 80 | 10", "2011-013 | 100"}},
        {3, false,
         {"Vecka | Ledig yta Hus S", "2011-010", "2011-011", "2011-012 | 30", "2011-013"}},
    };
    for (const Case &c : cases) {
        Print({.VBeg = AxisText(10), .VEnd = AxisText(13), .xHnr = c.house, .AndraHus = c.AndraHus,
               .ShowOmg = false},
              batches);
        EXPECT_EQ(Doc().pages.front().orientation, PrintOrientation::Portrait);
        EXPECT_EQ(Rows(0), c.rows) << Rows(0).join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(f.recorder->Texts().contains(QStringLiteral("Ledig yta och slaskbehov i hus ")
                                                 + Houses[c.house].ID.trimmed()));
    }
}

// The free-area table's rows are the plan's periods, headed by their
// kind: numbered days, weeks, months.
TEST(HouseFreeArea, RowsAreHeadedByThePlansKindOfPeriod)
{
    const struct {
        test::PrintAxis axis;
        const char *VBeg, *VEnd, *heading;
    } cases[] = {
        {{2026, 1, 120, 53, 50, 20}, "2026-052", "2027-002", "Vecka"},
        {{2026, 1, 60, 12, 11, 20}, "2026-011", "2027-002", "Månad"},
        {{2026, 350, 60, 366, 6, 20}, "2026-364", "2027-002", "Dag nr"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.heading);
        PrintFixture f(c.axis);
        f.plan.AddHouse({.ID = "A", .YtaN = 100, .YtaB = 110});
        DataModule3->ReadAccessData();
        CalcState state;
        PrintHouseUse(*f.form, state,
                      {.VBeg = c.VBeg, .VEnd = c.VEnd, .xHnr = 1, .ShowOmg = false},
                      SourceOf({}));
        const QStringList rows = test::CellRows(f.recorder->Document()->pages.at(0));
        ASSERT_EQ(rows.size(), 5);
        EXPECT_EQ(rows[0], QStringLiteral("\n\r") + QString::fromUtf8(c.heading)
                               + QStringLiteral(" | Ledig yta\n\rHus A"));
        EXPECT_EQ(rows[1], QString::fromLatin1(c.VBeg) + QStringLiteral(" | 100"));
        EXPECT_EQ(rows[4], QString::fromLatin1(c.VEnd) + QStringLiteral(" | 100"));
    }
}

TEST_F(HousePrint, ProductsGroupTheirBatchesAndOnlyListedProductsReduceTheFreeArea)
{
    f.plan.AddProduct(QStringLiteral("P1"), QStringLiteral("Krukväxter"));
    f.plan.AddProduct(QStringLiteral("P2"), QStringLiteral("Snittblommor"));
    const std::vector<HouseUseBatch> batches{
        HouseBatch(1, "X1", 10, 11, 20, {1}, 1, QStringLiteral("P2")),
        HouseBatch(2, "X2", 10, 11, 10, {1}, 1, QStringLiteral("P1      ")), // padded code
        HouseBatch(3, "X3", 10, 11, 15, {1}, 1, QStringLiteral("P2")),
        HouseBatch(4, "X4", 10, 11, 5, {1}, 1, QStringLiteral("NONE"))};
    Print({.VBeg = AxisText(10), .VEnd = AxisText(11), .xHnr = 1, .ShowOmg = false}, batches, true);
    EXPECT_EQ(Rows(0), (QStringList{QStringLiteral("Produkt | %1 | %2").arg(AxisText(10), AxisText(11)),
                                    "Använd yta till P1 | 10 | 10", "Använd yta till P2 | 35 | 35",
                                    "Ledig yta av 100 m2 | 55 | 55"}))
        << Rows(0).join(QLatin1Char('\n')).toStdString();
    Print({.VBeg = AxisText(10), .VEnd = AxisText(11), .xHnr = 1, .ShowOmg = true}, batches, true);
    EXPECT_EQ(Rows(0),
              (QStringList{QStringLiteral("Produkt / Kulturomgång | Antal | %1 | %2 | Slutantal")
                               .arg(AxisText(10), AxisText(11)),
                           "ROSX2 | 1 000 | 10 | 10 | 900", "Använd yta till P1 | 10 | 10",
                           "ROSX1 | 1 000 | 20 | 20 | 900", "ROSX3 | 1 000 | 15 | 15 | 900",
                           "Använd yta till P2 | 35 | 35", "Ledig yta av 100 m2 | 55 | 55"}))
        << Rows(0).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(test::CutTexts(Doc()), QStringList());
    const QString pdf = test::PdfText(Doc(), f.programFolder.file("produkter.pdf"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Produkter i hus A"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Använd yta till P2")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("ROSX3")));
}

// What the house diagram shows of one house: its booked area, the chosen
// batch's and the running batches' area, its temperatures and its batches.
struct HouseFigures {
    std::vector<double> used, chosen, atStart, night, day;
    std::vector<int> batches;
    bool operator==(const HouseFigures &) const = default;
};

HouseFigures FiguresOf(const CalcState &state, int h)
{
    HouseFigures f;
    for (int p = RlView::low(); p <= RlView::high(); ++p) {
        f.used.push_back(state.HouseUsedArea[h][p]);
        f.chosen.push_back(state.BatchHouseArea[h][p]);
        f.atStart.push_back(state.HouseChartArea[h][p]);
        f.night.push_back(state.HouseNightTemp[h][p]);
        f.day.push_back(state.HouseDayTemp[h][p]);
    }
    for (const RlViewOmg &v : state.HouseBatchViews[h])
        f.batches.push_back(v.RNum);
    return f;
}

TEST_F(HousePrint, TheGrossMarginEngineGivesTheBatchesAndTheAreaPlanningStaysAsItWas)
{
    f.plan.AddProduct(QStringLiteral("P1"), QStringLiteral("Krukväxter"));
    for (int w = 1; w <= 60; ++w)
        f.plan.AddPrice(QStringLiteral("P1"), AxisText(w), 10, 5);
    // A crop that stands 1000 m² per 1000 plants while it is in place.
    f.plan.AddCrop({.IDK = "ROS", .KulturTyp = 2, .Sista = 2});
    f.plan.AddWorkRow({.IDK = "ROS", .RadNr = 1, .Mom = "Start"});
    f.plan.AddWorkRow({.IDK = "ROS", .RadNr = 2, .Mom = "Sälj", .Skord = 100, .Ettor = 100});
    f.plan.AddBatch({.IDK = "ROS",
                     .ID = "A1",
                     .IDP = "P1",
                     .TmSStart = AxisText(12),
                     .TmSSlut = AxisText(14),
                     .HVal = "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ",
                     .Till = "0",
                     .Antal = 0.04,
                     .RowTimes = {AxisText(12), AxisText(14)}});
    SetCalcFlag(3);
    SetCalcFlag(6);
    f.plan.WriteHeader();
    // The area planning's result in memory, as the house diagram reads it;
    // the batch's area in house A is the printout's own placement too, so
    // a mark in the chosen batch's table shows whose figures are left.
    LoadListPlan(*f.form);
    TGMCalc1(*state).InKalk(false);
    state->BatchHouseArea[1][Rel(13)] = 7;
    const HouseFigures before = FiguresOf(*state, 1);
    ASSERT_EQ(before.batches.size(), 1u) << "the area planning booked the batch";

    // The batch's results as the run stored them, booked into house A.
    const auto stored = [this] {
        return test::TableRows(f.plan.Conn(), {"Omg", "ArbRad"});
    };
    const QStringList results = stored();
    // House A's gross area: 110 to its 100 net.
    EXPECT_EQ(f.plan.Conn().queryValue(QStringLiteral("SELECT ArealSummaB FROM Omg")).toDouble(),
              23100);

    const HousePrintoutCall call{
        .VBeg = AxisText(11), .VEnd = AxisText(15), .xHnr = 1, .ShowOmg = false};
    const struct {
        const char *printout;
        std::function<void()> print;
    } printouts[] = {
        {"batches in the house", [&] { PrintHouseUse(*f.form, *state, {.VBeg = call.VBeg,
                                                                     .VEnd = call.VEnd,
                                                                     .xHnr = 1,
                                                                     .ShowOmg = true}); }},
        {"free area in the house", [&] { PrintHouseUse(*f.form, *state, call); }},
        {"products in the house", [&] { PrintProdHouseUse(*f.form, *state, call); }},
        {"area plan chart", [&] { PlottaHusGraf(*f.form, *state, 1, 0, true); }},
    };
    for (const auto &p : printouts) {
        SCOPED_TRACE(p.printout);
        if (f.form->VPEngine1.IsOpen())
            f.form->VPEngine1.CloseDoc();
        p.print();
        EXPECT_TRUE(IsCalcFlag(3));
        EXPECT_TRUE(IsCalcFlag(6));
        EXPECT_TRUE(ReadPlanHeaderFile(PlanFile).CalcFlags.contains(3));
        EXPECT_TRUE(FiguresOf(*state, 1) == before) << "the house diagram's figures are unchanged";
        EXPECT_EQ(stored(), results) << "the batch's stored results are unchanged";
    }
    if (f.form->VPEngine1.IsOpen())
        f.form->VPEngine1.CloseDoc();
    PrintHouseUse(*f.form, *state, call);
    EXPECT_EQ(Rows(0), (QStringList{"Vecka | Ledig yta Hus A", "2011-011 | 100", "2011-012 | 60",
                                    "2011-013 | 60", "2011-014 | 60", "2011-015 | 100"}))
        << Rows(0).join(QLatin1Char('\n')).toStdString();
}

// The batches the engine gives carry their crop's type: a field crop's
// half hectare stays hectares beside a pot plant's 500 plants (which take
// their room in house A first), each named by its unit.
TEST_F(HousePrint, EachBatchsQuantityIsInItsCropTypesUnit)
{
    f.plan.AddProduct(QStringLiteral("P1"), QStringLiteral("Krukväxter"));
    for (int w = 1; w <= 60; ++w)
        f.plan.AddPrice(QStringLiteral("P1"), AxisText(w), 10, 5);
    for (const auto &[code, type] : {std::pair{"POT", 1}, std::pair{"FAL", 4}}) {
        f.plan.AddCrop({.IDK = code, .KulturTyp = type, .Sista = 2});
        f.plan.AddWorkRow({.IDK = code, .RadNr = 1, .Mom = "Start"});
        f.plan.AddWorkRow({.IDK = code, .RadNr = 2, .Mom = "Sälj", .Skord = 100, .Ettor = 100});
        f.plan.AddBatch({.IDK = code,
                         .ID = "1",
                         .IDP = "P1",
                         .TmSStart = AxisText(12),
                         .TmSSlut = AxisText(14),
                         .HVal = "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ",
                         .Till = "0",
                         .Antal = 0.5,
                         .RowTimes = {AxisText(12), AxisText(14)}});
    }
    f.plan.Conn().execute(QStringLiteral("UPDATE ArbRad SET Yta = 10")); // m² per 1000 plants
    f.plan.WriteHeader();
    LoadListPlan(*f.form);
    PrintHouseUse(*f.form, *state, {.VBeg = AxisText(12), .VEnd = AxisText(13), .xHnr = 1});
    const QStringList rows = Rows(0);
    EXPECT_EQ(rows.filter(QRegularExpression(QStringLiteral("^(FAL|POT)1 \\|")))
                  .replaceInStrings(QRegularExpression(QStringLiteral("^(\\S+ \\| \\S+ \\S+).*")),
                                    QStringLiteral("\\1")),
              (QStringList{"POT1 | 500 st", "FAL1 | 0,500 ha"}))
        << rows.join(QLatin1Char('\n')).toStdString();
}


// A week plan over the 2026/27 new year (2026 has a week 53) whose two
// lanes each grow a pot plant ROS with a batch "1", 100 plants a m²:
// lane 1's 6 000 plants stand in house A (100 m² net) from week 52 to week
// 1, lane 2's 5 000 from week 53 to week 2 in A, then B for what A cannot
// take. Counted by hand: A holds 60, 100, 100, 50 m² in weeks 52, 53, 1,
// 2, its full weeks an empty cell; lane 2's batch has 40 there in weeks 53
// and 1, the other 10 in B. Each batch row names its lane.
TEST(HouseUseOverTheNewYear, TwoLanesOfOneCodeShareTheHouseAndAreToldApart)
{
    PrintFixture f({2026, 1, 200, 53, 50, 20});
    test::SwedishFormatGuard swedish;
    f.plan.AddHouse({.ID = "A", .YtaN = 100, .YtaB = 110});
    f.plan.AddHouse({.ID = "B", .YtaN = 1000, .YtaB = 1100});
    f.plan.AddProduct(QStringLiteral("P1"), QStringLiteral("Krukväxter"));
    for (int slot = 1; slot <= 70; ++slot)
        f.plan.AddPrice(QStringLiteral("P1"), AxisText(slot), 10, 5);
    const struct {
        const char *lane;
        double Antal;
        int first, last;
        const char *HVal;
    } lanes[] = {
        {"1", 6, 52, 54, "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "},
        {"2", 5, 53, 55, "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "},
    };
    for (const auto &l : lanes) {
        f.plan.AddCrop({.HGrupp = l.lane, .IDK = "ROS", .KulturTyp = 1, .Sista = 2});
        f.plan.AddWorkRow({.HGrupp = l.lane, .IDK = "ROS", .RadNr = 1, .Mom = "Start"});
        f.plan.AddWorkRow({.HGrupp = l.lane, .IDK = "ROS", .RadNr = 2, .Mom = "Sälj",
                           .Skord = 100, .Ettor = 100});
        f.plan.AddBatch({.HGrupp = l.lane,
                         .IDK = "ROS",
                         .ID = "1",
                         .IDP = "P1",
                         .TmSStart = AxisText(l.first),
                         .TmSSlut = AxisText(l.last),
                         .HVal = l.HVal,
                         .Till = "0",
                         .Antal = l.Antal,
                         .RowTimes = {AxisText(l.first), AxisText(l.last)}});
    }
    f.plan.Conn().execute(QStringLiteral("UPDATE ArbRad SET Yta = 100"));
    f.plan.Header().AktHusGrupp = QStringLiteral("0");
    f.plan.WriteHeader();
    DataModule3->ReadAccessData();
    LoadListPlan(*f.form);
    CalcState state;
    const auto rows = [&f] {
        QStringList flat;
        for (const QString &r : test::CellRows(f.recorder->Document()->pages.at(0)))
            flat << QString(r).replace(QLatin1Char('\r'), QLatin1Char(' ')).simplified();
        return flat;
    };
    PrintHouseUse(*f.form, state, {.VBeg = "2026-052", .VEnd = "2027-003", .xHnr = 1,
                                   .AndraHus = true, .ShowOmg = false});
    EXPECT_EQ(rows(), (QStringList{"Vecka | Ledig yta Hus A | Använd yta Hus B",
                                   "2026-052 | 40", "2026-053 | 10", "2027-001 | 10",
                                   "2027-002 | 50", "2027-003 | 100"}))
        << rows().join(QLatin1Char('\n')).toStdString();
    f.form->VPEngine1.CloseDoc();
    PrintHouseUse(*f.form, state, {.VBeg = "2026-052", .VEnd = "2027-003", .xHnr = 1,
                                   .ShowOmg = true});
    const QStringList batches = rows().filter(QStringLiteral("ROS1"));
    EXPECT_EQ(batches, (QStringList{"ROS1 (husgrupp 1) | 6 000 st | 60 | 60 | 60 | 6 000 st",
                                    "ROS1 (husgrupp 2) | 5 000 st | 40 | 40 | 50 | 5 000 st"}))
        << rows().join(QLatin1Char('\n')).toStdString();
    // Products in the house: both lanes' batches under P1, by hand 60, 100,
    // 100 and 50 m², and the free area left beside them.
    f.form->VPEngine1.CloseDoc();
    PrintProdHouseUse(*f.form, state, {.VBeg = "2026-052", .VEnd = "2027-003", .xHnr = 1,
                                       .ShowOmg = true});
    EXPECT_EQ(rows().mid(1), (QStringList{"ROS1 (husgrupp 1) | 6 000 st | 60 | 60 | 60 | 6 000 st",
                                          "ROS1 (husgrupp 2) | 5 000 st | 40 | 40 | 50 | 5 000 st",
                                          "Använd yta till P1 | 60 | 100 | 100 | 50",
                                          "Ledig yta av 100 m2 | 40 | 50 | 100"}))
        << rows().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace brumeo
