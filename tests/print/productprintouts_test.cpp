// The printouts of the product windows: plan against outcome of one
// product with the refresh of its planned columns, and the discard lists.

#include "core/model/planloader.h"
#include "core/time/timeaxis.h"
#include "economy/calc/productplan.h"
#include "core/db/maindatamodule.h"
#include "print/product/kastlista.h"
#include "print/product/productfollowup.h"
#include "print/product/productlisting.h"
#include "tests/print/printchecks.h"
#include "tests/print/printfixture.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::AllCellRows;
using test::PrintFixture;

// Product P of crop K (pot plants): a batch of 2000 at slots 12..17 with a
// start row (2 h per 1000) and a harvest row at 15; a second batch of P
// at slots 40..45. The plan starts at slot 10.
class ProductPrintouts : public ::testing::Test {
protected:
    // Every test starts from the same plan: settings rows, product P packed 40 to a box, crop K
    // with a start row and a harvest row, and two batches.
    explicit ProductPrintouts(const test::PrintAxis &axis = {}) : f(axis)
    {
        f.AddSettingsRows();
        f.plan.AddProduct(QStringLiteral("P"), QStringLiteral("Pelargon"));
        // The discard list divides by this 40, so 100 pots give 2,5 boxes.
        f.plan.Conn().execute(QStringLiteral("UPDATE Produkter SET AntPerLada = 40"));
        f.plan.AddCrop({.IDK = QStringLiteral("K"), .KulturTyp = 1, .Sista = 2});
        Row(1, {{"MomTyp", 1}, {"Timmar", 2.0}, {"Passning", 0.5}});
        Row(2, {{"MomTyp", 3},
                {"Timmar", 1.0},
                {"Skord", 100.0},
                {"Ettor", 80.0},
                {"SkPrest", 50.0}});
        Batch(12, 15, 17);
        Batch(40, 43, 45);
    }

    // Builds one ArbRad INSERT. HGrupp 0, IDK K and RadNr come first, then the given fields, each
    // bound in order to a "?" placeholder.
    void Row(int radNr, std::vector<std::pair<QString, QVariant>> fields)
    {
        std::vector<std::pair<QString, QVariant>> row{
            {"HGrupp", QStringLiteral("0")}, {"IDK", QStringLiteral("K")}, {"RadNr", radNr}};
        row.insert(row.end(), fields.begin(), fields.end());
        QStringList names, marks;
        QVariantList values;
        for (const auto &[name, value] : row) {
            names << name;
            marks << QStringLiteral("?");
            values << value;
        }
        SqlParams params;
        for (const QVariant &v : values)
            params.push_back(v);
        f.plan.Conn().execute(QStringLiteral("INSERT INTO ArbRad (%1) VALUES (%2)")
                                  .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                              params);
    }

    // Each batch has Antal 2 and Utfall 90, with row times at its start and harvest slots.
    void Batch(int start, int harvest, int end)
    {
        f.plan.AddBatch({.IDK = QStringLiteral("K"),
                         .IDP = QStringLiteral("P"),
                         .TmSStart = test::AxisText(start),
                         .TmSSlut = test::AxisText(end),
                         .Antal = 2,
                         .Utfall = 90,
                         .RowTimes = {test::AxisText(start), test::AxisText(harvest)}});
        // The update has no WHERE clause, so every Omg row, including earlier batches, gets RelAvk
        // 1.
        f.plan.Conn().execute(QStringLiteral("UPDATE Omg SET RelAvk = 1"));
    }

    // Planned columns of the product's rows in Table, by period.
    std::map<QString, QString> Planned(const char *Table)
    {
        // Column 0 is the key. The other columns are read as doubles and written by
        // QString::number, so 480.0 appears as 480.
        std::map<QString, QString> planned;
        Statement st = f.plan.Conn().prepare(
            QStringLiteral("SELECT TmSPeriod, PlanKval1, PlanKval2, SkordeArb, PassArb, StartArb, "
                           "KrukArb, GlesArb, ToppArb, AnnatArb FROM %1 ORDER BY TmSPeriod")
                .arg(QString::fromLatin1(Table)));
        while (st.step()) {
            QStringList values;
            for (int c = 1; c < st.columnCount(); ++c)
                values << QString::number(st.columnDouble(c));
            planned[st.columnText(0)] = values.join(QLatin1Char(' '));
        }
        return planned;
    }

    // Rows of every page of the last recorded document.
    QStringList Rows() const { return AllCellRows(*f.recorder->Document()); }

    PrintFixture f;
    test::SwedishFormatGuard swedish;
    test::ScriptedMessages messages;
};

TEST_F(ProductPrintouts, RefreshLeavesEveryPeriodAsAFullRecomputationWould)
{
    // Stale planned values everywhere, in and outside the printed range.
    for (int s = 10; s <= 50; ++s)
        f.plan.Insert(QStringLiteral("Utfall"), {{"ProduktKod", QStringLiteral("P")},
                                                 {"TmSPeriod", test::AxisText(s)},
                                                 {"PlanKval1", 999.0},
                                                 {"SkordeArb", 99.0}});
    DataModule3->ReadAccessData();
    // A full recomputation of P gives the reference. The stale values are then written back, so
    // the printout must restore every period, not only 14 to 16.
    TProductPlan(MastData->Calc()).RecomputeProduct(ProductPlanTable::Utfall, QStringLiteral("P"));
    const auto full = Planned("Utfall");
    f.plan.Conn().execute(QStringLiteral("UPDATE Utfall SET PlanKval1 = 999, SkordeArb = 99"));

    UtfallQuorvel(*f.form, test::AxisText(14), test::AxisText(16), QStringLiteral("P"), 0, 1, false);
    EXPECT_EQ(Planned("Utfall"), full);
    // Periods 14..16 listed, both bounds included, then the totals.
    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 1 + 3 + 1);
    EXPECT_TRUE(rows[1].startsWith(test::AxisText(14)));
    EXPECT_TRUE(rows[3].startsWith(test::AxisText(16)));
    EXPECT_TRUE(rows[4].startsWith(QStringLiteral("Summa:")));
    EXPECT_EQ(test::CutTexts(*f.recorder->Document()), QStringList());
}

TEST_F(ProductPrintouts, AnErrorHalfwayLeavesThePlannedColumnsUnchanged)
{
    for (int s = 10; s <= 20; ++s)
        f.plan.Insert(QStringLiteral("Utfall"), {{"ProduktKod", QStringLiteral("P")},
                                                 {"TmSPeriod", test::AxisText(s)},
                                                 {"PlanKval1", 7.0}});
    const auto before = Planned("Utfall");
    // The write of the period held in StopAt fails, halfway through the range.
    f.plan.Conn().execute(QStringLiteral("CREATE TABLE StopAt (TmSPeriod TEXT)"));
    f.plan.Conn().execute(QStringLiteral("INSERT INTO StopAt VALUES (?)"), {test::AxisText(15)});
    f.plan.Conn().execute(QStringLiteral(
        "CREATE TRIGGER stop BEFORE UPDATE ON Utfall WHEN NEW.TmSPeriod IN (SELECT TmSPeriod FROM"
        " StopAt) AND NEW.PlanKval1 > 0 AND NEW.PlanKval1 <> 7 BEGIN SELECT RAISE(ABORT, 'stop');"
        " END"));
    EXPECT_ANY_THROW(UtfallQuorvel(*f.form, test::AxisText(12), test::AxisText(17), QStringLiteral("P"), 0, 1, false));
    // Periods written before 15 are rolled back as well, and the house group is back at 0.
    EXPECT_EQ(Planned("Utfall"), before);
    EXPECT_EQ(CurrentHouseGroup(), QStringLiteral("0"));
}

TEST_F(ProductPrintouts, ThirtySixthRowStartsPageTwoWithItsHead)
{
    for (int s = 10; s <= 50; ++s)
        f.plan.Insert(QStringLiteral("Pris"), {{"ProduktKod", QStringLiteral("P")},
                                               {"TmSPeriod", test::AxisText(s)},
                                               {"Pris1", s == 11 ? 0.0 : 12.5}});
    // Slots 10 to 45 are 36 periods: 35 fit on page one under the heading, and the 36th opens page
    // two under a repeated heading.
    Utfall(*f.form, test::AxisText(10), test::AxisText(45), QStringLiteral("P"), 0, 1, false);
    const auto &pages = f.recorder->Document()->pages;
    ASSERT_EQ(pages.size(), 2u);
    const QStringList first = test::CellRows(pages[0]);
    const QStringList second = test::CellRows(pages[1]);
    EXPECT_EQ(first.size(), 1 + 35);
    EXPECT_TRUE(first[0].startsWith(QStringLiteral("Tidpunkt | Planpris | Utfall | Plan.prod.")));
    EXPECT_TRUE(second[0].startsWith(QStringLiteral("Tidpunkt")));
    EXPECT_TRUE(second[1].startsWith(test::AxisText(45)));
    // A price of 0 is a blank cell.
    EXPECT_EQ(first[2], test::AxisText(11));
    // 12.5 is written as 12,50 under the Swedish format.
    EXPECT_TRUE(first[1].startsWith(test::AxisText(10) + QStringLiteral(" | 12,50")));
    EXPECT_EQ(test::CutTexts(*f.recorder->Document()), QStringList());
}

// The same product on a plan of weeks, of months and of days, the batch at
// slots 12..17 sown in 2026 and harvested (slot 15) in 2027: the harvest and
// its labour stand on the harvest period whatever the plan's period, the
// listed range names the plan's own periods and a plan of days heads its
// start labour as sowing.
struct FollowUpPlan {
    const char *name;
    test::PrintAxis axis;
    const char *range[3]; // slots 14..16
    // Text that the heading row must contain for start labour.
    const char *startHeading;
};

void PrintTo(const FollowUpPlan &c, std::ostream *os)
{
    *os << c.name;
}

// Each axis starts the plan at slot 1 for 20 periods; the range texts are checked against the axis
// before use.
const FollowUpPlan kFollowUpPlans[] = {
    {"Weeks", {2026, 40, 60, 53, 1, 20}, {"2026-053", "2027-001", "2027-002"}, "Startarbete"},
    {"Months", {2025, 12, 60, 12, 1, 20}, {"2027-001", "2027-002", "2027-003"}, "Startarbete"},
    {"Days", {2026, 354, 60, 366, 1, 20}, {"2027-002", "2027-003", "2027-004"}, "Sådd (tim)"},
};

class ProductFollowUpPlans : public ProductPrintouts,
                             public ::testing::WithParamInterface<FollowUpPlan> {
protected:
    // The base fixture is built on the parameter's axis.
    ProductFollowUpPlans() : ProductPrintouts(GetParam().axis) {}
};

TEST_P(ProductFollowUpPlans, HarvestStandsOnItsPeriodAcrossTheNewYear)
{
    const FollowUpPlan &c = GetParam();
    // If the axis gave other texts, the later row checks would compare against the wrong periods.
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(test::AxisText(14 + k), QString::fromLatin1(c.range[k]));
    UtfallQuorvel(*f.form, test::AxisText(14), test::AxisText(16), QStringLiteral("P"), 0, 1, false);
    const auto planned = Planned("Utfall");
    // The figures a plan of weeks gives (80 % of the harvest firsts), the
    // same on every kind of plan.
    ASSERT_TRUE(planned.count(test::AxisText(15)));
    // PlanKval1, PlanKval2 and SkordeArb of the harvest period; 480 and 120 split a total of 600
    // as 80 to 20.
    EXPECT_EQ(planned.at(test::AxisText(15)).section(u' ', 0, 2), QStringLiteral("480 120 3600"));
    // The sowing period gets no planned quantity.
    EXPECT_EQ(planned.at(test::AxisText(12)).section(u' ', 0, 0), QStringLiteral("0"));
    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 1 + 3 + 1) << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rows[0].contains(QString::fromUtf8(c.startHeading))) << rows[0].toStdString();
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(rows[1 + k].startsWith(QString::fromLatin1(c.range[k]))) << rows[1 + k].toStdString();
    EXPECT_EQ(test::CutTexts(*f.recorder->Document()), QStringList());
}

// Names each instance after its plan kind, as PrintTo does in failure messages.
INSTANTIATE_TEST_SUITE_P(Kinds, ProductFollowUpPlans, ::testing::ValuesIn(kFollowUpPlans),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PeriodDates, FirstDayOfThePeriodInThePlansUnit)
{
    // Gnd is global, so PeriodsPerYear is changed for each case and the saved copy is put back at
    // the end.
    const GndType saved = Gnd;
    struct Case {
        int perYear;
        const char *period, *date;
    };
    // Dates are fixed-width with padding spaces: week 12 of 2011 begins 21 March, week 1 begins 3
    // January and month 3 begins 1 March.
    const Case cases[] = {
        {53, "2011-012", "21 mars "}, {53, "2011-001", " 3 jan  "}, {12, "2011-003", " 1 mars "},
    };
    for (const Case &c : cases) {
        Gnd.PeriodsPerYear = static_cast<std::uint16_t>(c.perYear);
        EXPECT_EQ(PeriodDateText(QString::fromLatin1(c.period)), QString::fromUtf8(c.date))
            << c.perYear << " " << c.period;
    }
    Gnd = saved;
}

TEST(DiscardSelection, ByPlaceCountAndAllDays)
{
    struct Case {
        const char *orsak;
        bool allaDagar;
        const char *place;
        double count;
        bool listed;
    };
    // From the cases: "alla" lists any non-zero count whatever the place. With allaDagar, "lager"
    // lists even a count of 0. Otherwise the place must match after trimming and with case kept,
    // so "lager " matches but "Marknad" does not.
    const Case cases[] = {
        {"alla", false, "odling", 5, true},     {"alla", false, "", 5, true},
        {"alla", false, "odling", 0, false},    {"lager", true, "", 0, true},
        {"lager", true, "odling", 5, true},     {"lager", false, "lager ", 5, true},
        {"marknad", false, "Marknad", 5, false}, {"marknad", false, "marknad", 0, false},
        {"lager", false, "", 5, false},          {"lager", false, "odling", 5, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DiscardRowListed(QString::fromLatin1(c.orsak), c.allaDagar,
                                   QString::fromLatin1(c.place), c.count),
                  c.listed)
            << c.orsak << " " << c.allaDagar << " '" << c.place << "' " << c.count;
}

TEST_F(ProductPrintouts, DiscardListCountsBoxesAndLeavesEmptyPlacesUnwritten)
{
    // Three discards: 100 in lager with a reason, 30 with a NULL place, and 10 at "Odling" spelled
    // with a capital.
    const struct {
        int slot;
        QVariant count, place;
        const char *reason;
    } discards[] = {
        {20, 100, QStringLiteral("lager"), "Mjöldagg"},
        {21, 30, QVariant(), ""},
        {22, 10, QStringLiteral("Odling"), ""},
    };
    for (const auto &d : discards)
        f.plan.Insert(QStringLiteral("Utfall"), {{"ProduktKod", QStringLiteral("P")},
                                                 {"TmSPeriod", test::AxisText(d.slot)},
                                                 {"KastAntal", d.count},
                                                 {"KastPlats", d.place},
                                                 {"KastOrsak", QString::fromUtf8(d.reason)},
                                                 {"ProdKval1", 0.0},
                                                 {"ProdKval2", 50.0}});
    KastListaQuorvel(*f.form, test::AxisText(20), test::AxisText(22), QStringLiteral("alla"), QStringLiteral("P"), 0,
                     false, 1, false);
    // Boxes are count / 40 with one decimal: 100 gives 2,5, 30 gives 0,75 shown as 0,8, and 10
    // gives 0,25 shown as 0,3. The sum 3,5 is taken from the exact values. Only lager's 100 and
    // the unstated 30 reach place columns, so the total is 130. Heading cells span two lines, so
    // one-line headings begin with an empty line.
    EXPECT_EQ(Rows(),
              QStringList({
                  QStringLiteral("\nTidpunkt | Planerad\nprod. | Planerad\nförsäljn. | \nSålda | "
                                 "Kastade\nodling | Kastade\nlager | Kastade\nmarknad | "
                                 "Kastade\nospec. | Antal\nlådor | \nOrsak"),
                  // 100 pots at 40 a box; no place: not stated; a place
                  // with a capital: no place column, boxes still counted.
                  test::AxisText(20) + QStringLiteral(" | 100 | 2,5 |  Mjöldagg"),
                  test::AxisText(21) + QStringLiteral(" | 30 | 0,8"),
                  test::AxisText(22) + QStringLiteral(" | 0,3"),
                  QStringLiteral("Summa: | 100 | 30 | 3,5"),
                  QStringLiteral("Totalt antal kastade: | 130"),
              }));
    // The place never stated stays unstated.
    Statement st = f.plan.Conn().prepare(
        QStringLiteral("SELECT COUNT(*) FROM Utfall WHERE KastPlats IS NULL"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnInt(0), 1);
    EXPECT_EQ(test::CutTexts(*f.recorder->Document()), QStringList());
}

TEST_F(ProductPrintouts, EachListReadsBackFromPdf)
{
    // One discard of 100 at "marknad" with a reason is stored for slot 20.
    f.plan.Insert(QStringLiteral("Pris"), {{"ProduktKod", QStringLiteral("P")},
                                           {"TmSPeriod", test::AxisText(20)},
                                           {"KastAntal", 100},
                                           {"KastPlats", QStringLiteral("marknad")},
                                           {"KastOrsak", QStringLiteral("Gråmögel")}});
    // The plain discard list writes no grand total line; the Quorvel variant with its all-days
    // flag on writes one.
    KastLista(*f.form, test::AxisText(12), test::AxisText(20), QStringLiteral("marknad"), QStringLiteral("P"), 0, false,
              1, false);
    const QString kast =
        test::PdfText(*f.recorder->Document(), f.programFolder.path() + QStringLiteral("/k.pdf"));
    EXPECT_TRUE(kast.contains(QStringLiteral("Kastlista P")));
    EXPECT_TRUE(kast.contains(QStringLiteral("Gråmögel")));
    EXPECT_TRUE(kast.contains(QStringLiteral("2,5")));
    EXPECT_FALSE(kast.contains(QStringLiteral("Totalt antal kastade")));

    UtfallQuorvel(*f.form, test::AxisText(12), test::AxisText(17), QStringLiteral("P"), 0, 1, false);
    const QString follow =
        test::PdfText(*f.recorder->Document(), f.programFolder.path() + QStringLiteral("/u.pdf"));
    EXPECT_TRUE(follow.contains(QStringLiteral("Produktions- och arbetsuppföljning P")));
    EXPECT_TRUE(follow.contains(QStringLiteral("Summa:")));

    KastListaQuorvel(*f.form, test::AxisText(12), test::AxisText(20), QStringLiteral("alla"),
                     QStringLiteral("P"), 0, true, 1, false);
    const QString kastQ =
        test::PdfText(*f.recorder->Document(), f.programFolder.path() + QStringLiteral("/kq.pdf"));
    EXPECT_TRUE(kastQ.contains(QStringLiteral("Totalt antal kastade")));
    EXPECT_TRUE(kastQ.contains(QStringLiteral("försäljn.")));

    Utfall(*f.form, test::AxisText(12), test::AxisText(17), QStringLiteral("P"), 0, 1, false);
    const QString plan =
        test::PdfText(*f.recorder->Document(), f.programFolder.path() + QStringLiteral("/p.pdf"));
    EXPECT_TRUE(plan.contains(QStringLiteral("Plan och Utfall P")));
    EXPECT_TRUE(plan.contains(QStringLiteral("Arbete typ 4")));
}

} // namespace
} // namespace brumeo
