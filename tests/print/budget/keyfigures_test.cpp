// The plan key figures: the sums and ratios by hand on small inputs, and
// the document on the recording backend for a greenhouse plan, a plan
// without gross area and a field plan.

#include "print/budget/keyfigures.h"

#include "core/planfile/budgettotals.h"
#include "core/planfile/planheader.h"
#include "print/economic/reportcells.h"
#include "tests/print/budget/sheetrows.h"
#include "tests/print/printchecks.h"
#include "tests/print/printfixture.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include "core/model/planloader.h"
#include "print/batchprint.h"
#include "print/choicedialogs.h"
#include "print/core/printoutrows.h"
#include "print/printoutentries.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// Builds a batch whose amounts scale with the quantity in the sums below: with seven units in all
// the tests expect revenue 1 000 each, 10 on each cost line, a stock change of 20 - 5 = 15 each
// and 500 kWh of light each (3 500). Starting in the plan and running at the plan start are always
// set opposite to each other.
GrossMarginBatch Batch(double antal, bool startsInPlan)
{
    GrossMarginBatch b;
    b.KulturTyp = 1;
    b.Antal = antal;
    b.StartsInPlan = startsInPlan;
    b.RunningAtPlanStart = !startsInPlan;
    b.Intakt = 1000;
    b.IntaktExt = 3000;
    // Every cost line from 8 to 31 gets the same 10, so a line's sum shows directly how many units
    // it counted: 70 is all seven, 40 only those starting in the plan.
    for (int line = 8; line <= 31; ++line)
        b.Cost[line] = 10;
    b.IngLager = 5;
    b.UtgLager = 20;
    b.BelysnKWh = 500;
    return b;
}

// The period fields read as days, own labour available, permanent labour available and the labour
// need. The permanent staff is used first, then own work, and the rest goes to temporary staff: a
// need of 1 000 against 600 and 300 leaves 100 temporary.
TEST(KeyFigureSums, LabourSplitsOverPermanentOwnAndTemporaryStaff)
{
    KeyFigureInput in;
    in.periods = {
        {7, 300, 600, 1000, 0, 0, 0}, // 600 permanent, 300 own, 100 temporary
        {7, 50, 100, 80, 0, 0, 0},    // all within the permanent staff
        {7, 50, 100, 0, 0, 0, 0},     // no need adds nothing
        {7, 0, 0, -5, 0, 0, 0},
    };
    // Availability and days add up over every period, even those with no need: FastAvail 600 + 100
    // + 100 + 0 = 800, EgetAvail 300 + 50 + 50 = 400, Days 4 × 7 = 28. The need of -5 adds nothing
    // to any used figure.
    const KeyFigures k = ComputeKeyFigures(in);
    EXPECT_EQ(k.FastUsed, 680);
    EXPECT_EQ(k.EgetUsed, 300);
    EXPECT_EQ(k.Temp, 100);
    EXPECT_EQ(k.FastAvail, 800);
    EXPECT_EQ(k.EgetAvail, 400);
    EXPECT_EQ(k.Days, 28);
}

// Seven units: 3 running at the plan start, 2 own plants, 1 cuttings and 1 internal sale. Each
// cost line shows which of these it counts by its multiple of 10.
TEST(KeyFigureSums, BatchesStartedBeforeThePlanBearNoMaterialCost)
{
    KeyFigureInput in;
    GrossMarginBatch own = Batch(2, true);
    own.EgnaPlant = true;
    GrossMarginBatch cuttings = Batch(1, true);
    cuttings.KulturTyp = 7;
    GrossMarginBatch internal = Batch(1, true);
    internal.IntSell = true;
    in.batches = {Batch(3, false), own, cuttings, internal};
    const KeyFigures k = ComputeKeyFigures(in);

    EXPECT_EQ(k.SumAntal, 7);
    EXPECT_EQ(k.C[17], 70) << "CO2 counts for every batch";
    EXPECT_EQ(k.C[13], 40) << "royalty only for batches starting in the plan";
    // Only the cuttings and the internal batch count here, 2 × 10: the running batch and the own
    // plants are left out.
    EXPECT_EQ(k.C[12], 20) << "bought plants neither for the running batch nor own plants";
    EXPECT_EQ(k.C[8], 70);
    EXPECT_EQ(k.C[23], 70);
    EXPECT_EQ(k.Rev, 3 * 1000 + 2 * 1000 + 3000) << "cuttings by their outside revenue, "
                                                    "no internal sale";
    // Material is C[12] 20, nine lines at 40 each and one line at 70, as the expected sum spells
    // out.
    EXPECT_EQ(k.Material, 20 + 40 * 9 + 70);
    EXPECT_EQ(k.Sales, 7 * 70);
    // The stock change is (20 - 5) for each of the 7 units.
    EXPECT_EQ(k.StockChange, 7 * 15);
    EXPECT_EQ(k.Expenses, 70 + 140 + k.Material + k.Sales + 70 + 70);
    EXPECT_EQ(k.TB, k.Rev - k.Expenses + k.StockChange);
    EXPECT_EQ(k.LightKWh, 3500);
}

// The last period field is the spill area: 10 m² over 2 × 7 days gives SpillDays 140. A house with
// no gross area counts as spill, so N = 100 + 200 = 300, B = 120 + 250 = 370 and S = 20.
TEST(KeyFigureSums, AreasAndRatios)
{
    KeyFigureInput in;
    in.periods = {{7, 0, 0, 0, 90, 45, 10}, {7, 0, 0, 0, 0, 0, 10}};
    in.houses = {{100, 120}, {20, 0}, {200, 250}}; // the second is spill
    in.energyContent = 10;
    in.efficiency = 90;
    in.usedAreaDays = 3000;
    in.grossNetRatio = 1.2;
    GrossMarginBatch b = Batch(1, true);
    in.batches = {b};
    const KeyFigures k = ComputeKeyFigures(in);

    EXPECT_EQ(k.N, 300);
    EXPECT_EQ(k.B, 370);
    EXPECT_EQ(k.S, 20);
    // The fuel fields 90 and 45 come out as 10 and 5, a ninth each, which matches the energy
    // content 10 times the 90 % efficiency.
    EXPECT_DOUBLE_EQ(k.FuelCrops, 10);
    EXPECT_DOUBLE_EQ(k.FuelEmpty, 5);
    EXPECT_EQ(k.SpillDays, 140);
    // Area-days use the 14 days of both periods: 300 × 14 = 4 200 and 370 × 14 = 5 180. UB is U ×
    // 1.2 = 3 600, and UNoSpill is 3 000 - 140.
    EXPECT_EQ(k.NDays, 4200);
    EXPECT_EQ(k.BDays, 5180);
    EXPECT_EQ(k.U, 3000);
    EXPECT_DOUBLE_EQ(k.UB, 3600);
    EXPECT_EQ(k.UNoSpill, 2860);
    EXPECT_DOUBLE_EQ(k.Util, 3000.0 / 4200);
    // With spill the denominator grows by the spill houses' 20 m² over 14 days: 4 200 + 280 = 4
    // 480.
    EXPECT_DOUBLE_EQ(k.UtilSpill, 3000.0 / 4480);
    EXPECT_DOUBLE_EQ(k.UtilNoSpill, 2860.0 / 4200);
    EXPECT_DOUBLE_EQ(k.TBperN, k.TB / 4200);
    EXPECT_DOUBLE_EQ(k.TBperUB, k.TB / 3600);

    // Only a spill house and no batches: the net area and the area used are zero, and every ratio
    // is expected to be 0 rather than a division by zero.
    in.houses = {{50, 0}};
    in.batches.clear();
    const KeyFigures none = ComputeKeyFigures(in);
    EXPECT_EQ(none.N, 0);
    EXPECT_EQ(none.U, 0) << "no counted batch, no area-time used";
    EXPECT_EQ(none.TBperN, 0);
    EXPECT_EQ(none.TBperB, 0);
    EXPECT_EQ(none.Util, 0);
}

// Each test edits `in` and then renders it through Write with a chosen production type and
// options. The plan header globals and the labour costs set in SetUp feed the headings, units and
// labour table of the document.
class KeyFigureDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        Gnd.Valuta = QStringLiteral("kr");
        Gnd.Bransletyp = QStringLiteral("Olja");
        Gnd.Bransleenhet = QStringLiteral("m3");
        Gnd.ComparisonDays = 7;
        // The row texts of the heading file and the names the grower may
        // give the rows differ: the printout names the rows by the latter.
        for (int row = 11; row <= 31; ++row) {
            Gnd.KalkRubRad[row] = QStringLiteral("Rad %1").arg(row);
            Gnd.KalkRubNamn[row] = QStringLiteral("Namn %1").arg(row);
        }
        // These labour costs show up unchanged in the labour table rows, for example 60 000 and 90
        // 000 for the permanent staff.
        FastKulturKost() = 60000;
        FastTotKost() = 90000;
        EgenKulturKost() = 30000;
        EgenTotKost() = 45000;
        TillfKost() = 10000;
        in.periods = {{7, 300, 600, 1000, 90, 45, 0}};
        in.houses = {{100, 120}};
        in.energyContent = 10;
        in.efficiency = 90;
        in.usedAreaDays = 500;
        in.grossNetRatio = 1.2;
        in.batches = {Batch(2, true)};
    }

    // The rows of the first page, with the cells joined by " | ". Non-breaking spaces, which the
    // grouped numbers may hold, become plain spaces so the expected strings can be written with
    // ordinary spaces.
    QStringList Rows()
    {
        QStringList rows;
        for (QString row : test::CellRows(f.recorder->Document()->pages.at(0)))
            rows << row.replace(QChar(0xA0), u' ');
        return rows;
    }

    // Recomputes the key figures from `in` on every call, so a test may change the inputs before
    // writing. The test fails if any text is reported as cut.
    const PrintDocument &Write(int type, const KeyFigureOptions &o = {})
    {
        Gnd.Produktionstyp = type;
        WriteKeyFigures(*f.form, ComputeKeyFigures(in), o, 0, true);
        const PrintDocument &doc = *f.recorder->Document();
        const QStringList cut = test::CutTexts(doc);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        return doc;
    }

    test::SwedishFormatGuard swedish;
    test::PrintFixture f;
    KeyFigureInput in;
};

TEST_F(KeyFigureDocument, GreenhousePlanShowsPerAreaValuesAndTheTables)
{
    KeyFigureOptions o;
    o.BudgetShown = false;
    o.WholeMonths = false;
    // Not whole months: the budget part is replaced by the note that says why.
    const PrintDocument &doc = Write(1, o);
    const PrintPage &page = doc.pages.at(0);
    EXPECT_TRUE(f.recorder->FindText("Ekonomisk planöversikt   (medelhus)"));
    EXPECT_EQ(test::RowCells(page, "Summering bidragskalkyler"),
              (QStringList{"kr totalt", "kr/m² odlingsyta", "kr/m² växthusyta"}));
    // Revenue 2 × 1 000 = 2 000 becomes 20,00 per m² over 100 m² net and 16,67 over 120 m² gross.
    EXPECT_EQ(test::RowCells(page, "Intäkter"), (QStringList{"2 000", "20,00", "16,67"}));
    EXPECT_EQ(test::RowCells(page, "Namn 12"), (QStringList{"20", "0,20", "0,17"}));
    EXPECT_FALSE(test::HasRow(page, "Rad 12"));
    const QStringList rows = Rows();
    EXPECT_TRUE(rows.contains("Odlingsyta | 100 m² |    (netto) | Arealutnyttjande  (ytbehov/odlingsyta) | "
                              "71,4 % | Budget skrivs ej ut eftersom planeringsperioden inte "
                              "består av hela månader"))
        << rows.join(u'\n').toStdString();
    // 500 area-days over 7 comparison days gives 71 m² used, and 86 m² with the 1.2 gross ratio.
    // The gross margin per m² is scaled by the same 7 days.
    EXPECT_TRUE(rows.contains("Utnyttjad yta | 71 | 86 | "
                              + GroupedNumber(7 * ComputeKeyFigures(in).TB / 500, 2) + " | "
                              + GroupedNumber(7 * ComputeKeyFigures(in).TB / 600, 2)));
    // The fuel of 10 m³ gives 0,100 per m² net and 0,083 per m² gross. The 2 × 500 kWh of lighting
    // print as 1 MWh.
    EXPECT_TRUE(rows.contains("Olja (till kulturerna) | 10 |  m3 | 0,100 | 0,083"));
    EXPECT_TRUE(rows.contains("Belysningsel | 1 |  MWh  | 0,010 | 0,008"));
    EXPECT_TRUE(rows.contains(
        "Fast anställda | 600 | 600 | 100,0 % | 60 000 | 90 000 | 90 000"));
    EXPECT_TRUE(rows.contains("Eget arbete | 300 | 300 | 100,0 % | 30 000 | 45 000 | 0"));
    EXPECT_TRUE(rows.contains("Tillfälligt anställda | 100 | 10 000 | 10 000 | 10 000"));
    EXPECT_TRUE(rows.contains("Summa | 900 | 1 000 | 100 000 | 145 000 | 100 000"));
}

TEST_F(KeyFigureDocument, WithoutGrossAreaOnlyTotalsAreShown)
{
    // A gross area of 0 makes the only house spill, so the per-area columns go away. The
    // utilisation with spill is still 500 / (100 × 7) = 71,4 %.
    in.houses = {{100, 0}};
    KeyFigureOptions o;
    o.All = false;
    const PrintDocument &doc = Write(1, o);
    const PrintPage &page = doc.pages.at(0);
    EXPECT_EQ(test::RowCells(page, "Summering bidragskalkyler"), QStringList{"kr totalt"});
    EXPECT_EQ(test::RowCells(page, "Intäkter"), QStringList{"2 000"});
    EXPECT_TRUE(Rows().contains("Bränsle till tomma ytor  -  kan ej beräknas"));
    EXPECT_TRUE(Rows().contains("Slask | 100 m² | (med slask) | 71,4 %"));
    EXPECT_TRUE(Rows().contains("Olja (till kulturerna) | 10 |  m3")) << "no per-area columns";
}

// While the budget is out of date its part of the printout says why it is
// not printed, and the figures it computes (the area used and its
// utilisation, the labour costs) are left empty: what the plan holds of
// them is an earlier budget's.
TEST_F(KeyFigureDocument, AnOutOfDateBudgetSaysWhyAndLeavesItsFiguresEmpty)
{
    // The budget is not current and the areas are not checked. The budget's own figures must print
    // empty, while the gross-margin ratios, which come from `in`, still print.
    in.periods.front().spillArea = 10;
    in.houses = {{100, 120}, {20, 0}};
    KeyFigureOptions o;
    o.BudgetCurrent = false;
    o.AreasNotChecked = true;
    Write(1, o);
    const QStringList rows = Rows();
    for (const char *row :
         {"Odlingsyta | 100 m² |    (netto) | Arealutnyttjande  (ytbehov/odlingsyta) | Budget "
          "skrivs ej ut eftersom ytorna inte är kontrollerade (Definiera hus och antal först!)",
          "Växthusyta | 120 m² |    (brutto) | (utan slask)", "Slask | 20 m² | (med slask)",
          "Utnyttjad yta", "Fast anställda | 600 | 600 | 100,0 %",
          "Eget arbete | 300 | 300 | 100,0 %", "Tillfälligt anställda | 100",
          "Summa | 900 | 1 000"})
        EXPECT_TRUE(rows.contains(QString::fromUtf8(row))) << row << "\n"
                                                            << rows.join(u'\n').toStdString();
    // The figures of the gross-margin calculations stand.
    EXPECT_TRUE(rows.contains(QStringLiteral("Odlingsyta | 100 | 120 | ")
                              + GroupedNumber(7 * ComputeKeyFigures(in).TBperN, 2) + " | "
                              + GroupedNumber(7 * ComputeKeyFigures(in).TBperB, 2)));
}

TEST_F(KeyFigureDocument, FieldPlanShowsHectaresAndNoAreaOrEnergyTables)
{
    KeyFigureOptions o;
    o.BudgetShown = true;
    // Production type 4 is a field plan: per-area values are in hectares, and 2 000 kr over 100 m²
    // gives 20 kr/m², that is 200 000 kr/ha (166 667 over 120 m² gross).
    const PrintDocument &doc = Write(4, o);
    const PrintPage &page = doc.pages.at(0);
    EXPECT_TRUE(f.recorder->FindText("Ekonomisk planöversikt   (medelfält)"));
    EXPECT_EQ(test::RowCells(page, "Summering bidragskalkyler"),
              (QStringList{"kr totalt", "kr/ha nettoyta", "kr/ha bruttoyta"}));
    EXPECT_EQ(test::RowCells(page, "Intäkter"), (QStringList{"2 000", "200 000", "166 667"}));
    EXPECT_FALSE(f.recorder->FindText("Energiåtgång"));
    EXPECT_FALSE(f.recorder->FindText("Utnyttjad yta"));
    EXPECT_TRUE(Rows().contains("Nettoyta | 100 m² | Resultatbudget"));
    EXPECT_TRUE(f.recorder->FindText("Fast anställda"));

    // The document is also rendered to a PDF in the program folder, and its extracted text is
    // searched. This checks the real output and not only the recorder.
    const QString text = test::PdfText(doc, f.programFolder.file("keyfigures.pdf"));
    for (const char *expected : {"Ekonomisk planöversikt", "Summering bidragskalkyler",
                                 "Täckningsbidrag", "Tillfälligt anställda"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

} // namespace
} // namespace brumeo

namespace brumeo {
namespace {

// The printout as started on a plan: its options from its own settings row,
// the gross margins recomputed and the plan reloaded first.
TEST(KeyFiguresOnAPlan, OptionsComeFromItsOwnSettingsRow)
{
    test::SwedishFormatGuard swedish;
    test::ScriptedMessages messages;
    test::PrintFixture f;
    f.AddSettingsRows();
    f.plan.AddProduct(QStringLiteral("P1"), QStringLiteral("Röda"));
    f.plan.AddCrop({.IDK = "ROS", .Namn = "Rosor", .KulturTyp = 1});
    f.plan.AddWorkRow({.IDK = "ROS", .RadNr = 1, .Skord = 100, .Ettor = 100});
    f.plan.AddBatch({.IDK = "ROS",
                     .IDP = QStringLiteral("P1"),
                     .TmSStart = QStringLiteral("2011-012"),
                     .TmSSlut = QStringLiteral("2011-020"),
                     .Antal = 2,
                     .RowTimes = {QStringLiteral("2011-015")}});
    // Turning off Alla and Kultur in the printout's own settings row is what changes the heading
    // to the "valda produkter" form. This shows that the options are read from that row.
    f.plan.Conn().execute(
        QStringLiteral("UPDATE Utskrifter SET Alla = 0, Kultur = 0 WHERE Nr = ?"),
        {SettingsRowOf(Printout::KeyFigures)});
    f.plan.WriteHeader();
    DataModule3->ReadAccessData();

    // Started the way it is on a plan, with the gross margins recomputed and the plan reloaded
    // before writing.
    SkrivNyckelTal(*f.form, 0, true);
    EXPECT_TRUE(f.recorder->FindText("Ekonomisk planöversikt för valda produkter"));
    EXPECT_TRUE(f.recorder->FindText("Bränsle till tomma ytor  -  kan ej beräknas"));
    EXPECT_TRUE(f.recorder->FindText("Summa"));
    EXPECT_EQ(messages.Count(), 0);
}

// Two batches and the areas not checked: the budget may not be computed.
// The key figures print all the same, from their menu item and from the
// batch print, their budget part saying why; the batch print goes on past
// them and past the labour chart, which stops as its budget refuses, and
// the area planning is asked for once.
TEST(KeyFiguresOnAPlan, PrintedWithTheAreasNotCheckedTheBudgetPartSayingWhy)
{
    test::SwedishFormatGuard swedish;
    test::ScriptedMessages messages;
    test::PrintFixture f;
    f.AddSettingsRows({6, 7, 9});
    f.plan.AddCrop({.IDK = "ROS", .Namn = "Rosor", .KulturTyp = 1});
    f.plan.AddWorkRow({.IDK = "ROS", .RadNr = 1, .Skord = 100, .Ettor = 100});
    for (const char *start : {"2011-012", "2011-014"})
        f.plan.AddBatch({.IDK = "ROS",
                         .TmSStart = QString::fromLatin1(start),
                         .TmSSlut = QStringLiteral("2011-020"),
                         .Antal = 2,
                         .RowTimes = {QStringLiteral("2011-015")}});
    // Clearing the area-plan flag makes the areas unchecked. The budget matrix flag marks the
    // budget as due, so it must be recomputed and is refused.
    ClearCalcFlag(kAreaPlanDone);
    SetCalcFlag(kBudgetMatrixDue);
    Gnd.NormBelaggning = 365;
    Gnd.Energiinnehall = 10;
    Gnd.Verkningsgrad = 90;
    f.plan.WriteHeader();
    DataModule3->ReadAccessData();
    // A week plan: its budget is not printed in any case.
    const QString note =
        QStringLiteral("Budget skrivs ej ut eftersom planeringsperioden inte består av hela månader "
                       "och ytorna inte är kontrollerade (Definiera hus och antal först!)");

    PrintoutCall call;
    call.nr = SettingsRowOf(Printout::KeyFigures);
    // Runs the menu entry of the printout with its settings row number, as the application would.
    f.form->RunPrintout([&] { StartOf(Printout::KeyFigures).entry(*f.form, call); });
    ASSERT_NE(f.recorder->Document(), nullptr);
    EXPECT_TRUE(f.recorder->FindText(note));
    EXPECT_TRUE(f.recorder->FindText("Summering bidragskalkyler"));
    EXPECT_EQ(messages.Count(), 0);
    // Closed so that the batch print below opens its own document, which is then counted.
    f.form->VPEngine1.CloseDoc();

    TUtskrValForm periods;
    const int opened = f.recorder->OpenCount();
    BatchPrintResult r;
    // Only the key figures are expected as printed and only the labour chart as stopped. The batch
    // print must not throw when the labour chart's budget refuses.
    ASSERT_NO_THROW(r = RunBatchPrint(*f.form, periods));
    EXPECT_EQ(r.printed, QStringList{PrintoutLine(Printout::KeyFigures)});
    EXPECT_EQ(r.stopped, QStringList{PrintoutLine(Printout::LabourChart)});
    // Exactly one document is opened by the whole batch print.
    EXPECT_EQ(f.recorder->OpenCount(), opened + 1);
    EXPECT_TRUE(f.recorder->FindText(note));
    // The question about the area planning reaches the user once. The key figures print their note
    // instead of asking.
    ASSERT_EQ(messages.Count(), 1) << "told once, by the labour chart's budget";
    EXPECT_EQ(messages.Last().text, QStringLiteral("Definiera hus och antal först!"));
}

} // namespace
} // namespace brumeo
