// Every printout reads the settings row that the settings window shows
// beside its name: the rows are those an installed plan gets, and ticking
// a printout's own marks changes what it prints while the marks of every
// other row leave it as it was.

#include "tests/print/printfixture.h"

#include "core/planfile/planheader.h"
#include "print/printoutentries.h"
#include "tests/print/printchecks.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <map>

namespace brumeo {
namespace {

using test::AxisText;
using test::PrintFixture;

// The rows of the installed row table, by number.
std::map<int, QString> InstalledRows()
{
    QFile file(QDir(test::sourceDataDir()).filePath(QStringLiteral("UTSKrub.csv")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QStringDecoder cp1252("Windows-1252");
    std::map<int, QString> rows;
    for (const QString &line : QString(cp1252(file.readAll())).split(QStringLiteral("\r\n"))) {
        const qsizetype semicolon = line.indexOf(QLatin1Char(';'));
        if (semicolon > 0)
            rows[line.left(semicolon).toInt()] = line.mid(semicolon + 1);
    }
    return rows;
}

TEST(SettingsRows, EveryPrintoutsRowCarriesItsNameInTheInstalledTable)
{
    const std::map<int, QString> installed = InstalledRows();
    int count = 0;
    const PrintoutRow *rows = PrintoutRows(&count);
    ASSERT_GT(count, 0);
    for (int i = 0; i < count; ++i) {
        const auto it = installed.find(rows[i].row);
        ASSERT_NE(it, installed.end()) << rows[i].routine;
        EXPECT_EQ(it->second, QString::fromUtf16(rows[i].name)) << rows[i].routine;
    }
}

// A plan of two crops and two products, one of each chosen, each crop with
// a batch of each product inside the plan, and every installed settings
// row with all marks at their defaults (all, per crop, portrait).
class PrintoutOwnRow : public ::testing::TestWithParam<Printout> {
protected:
    PrintoutOwnRow()
    {
        const std::map<int, QString> installed = InstalledRows();
        for (const auto &[nr, name] : installed)
            f.plan.Insert(QStringLiteral("Utskrifter"), {{"Nr", nr},
                                                         {"Namn", name},
                                                         {"Alla", true},
                                                         {"Kultur", true},
                                                         {"Liggande", false},
                                                         {"SkrivUt", false},
                                                         {"Innehall", false},
                                                         {"Antal", 1}});
        f.plan.AddHouse({.ID = "A", .YtaN = 1000, .YtaB = 1100});
        f.plan.AddProduct(QStringLiteral("P1"), QStringLiteral("Krukväxter"), true);
        f.plan.AddProduct(QStringLiteral("P2"), QStringLiteral("Snittblommor"), false);
        for (int w = 1; w <= 60; ++w)
            for (const char *p : {"P1", "P2"})
                f.plan.AddPrice(QString::fromLatin1(p), AxisText(w), 10, 5);
        const struct {
            const char *IDK, *Namn;
            bool Vald;
        } crops[] = {{"ROS", "Rosor", true}, {"TUL", "Tulpaner", false}};
        int start = 12;
        for (const auto &c : crops) {
            f.plan.AddCrop({.IDK = c.IDK, .Namn = c.Namn, .KulturTyp = 2, .Vald = c.Vald, .Sista = 2});
            f.plan.AddWorkRow({.IDK = c.IDK, .RadNr = 1, .Mom = "Start"});
            f.plan.AddWorkRow(
                {.IDK = c.IDK, .RadNr = 2, .Mom = "Sälj", .Skord = 100, .Ettor = 100});
            for (const char *p : {"P1", "P2"}) {
                f.plan.AddBatch({.IDK = c.IDK,
                                 .IDP = QString::fromLatin1(p),
                                 .TmSStart = AxisText(start),
                                 .TmSSlut = AxisText(start + 3),
                                 .HVal = "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ",
                                 .Antal = 2,
                                 .RowTimes = {AxisText(start), AxisText(start + 3)}});
                ++start;
            }
        }
        SetCalcFlag(3);
        f.plan.WriteHeader();
    }

    // What a run of the printout shows: the orientation and texts of its
    // pages, the orientation letters and the grouping flags it leaves.
    QString Run()
    {
        Gnd.UtskriftFlags.clear();
        GlobSettings.Orientering = QString();
        PrintoutCall call;
        // The number a caller passes is no settings row (the contents page
        // is started with its row, 0).
        call.nr = GetParam() == Printout::Contents ? 0 : 99;
        call.Mode = 1;
        call.PrSetup = false;
        call.VBeg = AxisText(10);
        call.VEnd = AxisText(29);
        f.form->RunPrintout([&] { StartOf(GetParam()).entry(*f.form, call); });
        QString seen = GlobSettings.Orientering.str() + QLatin1Char('\n');
        for (int k = 0; k <= 47; ++k)
            seen += Gnd.UtskriftFlags.contains(k) ? QLatin1Char('1') : QLatin1Char('0');
        const PrintDocument *doc = f.recorder->Document();
        if (!doc)
            return seen;
        for (const PrintPage &page : doc->pages)
            seen += page.orientation == PrintOrientation::Landscape ? QStringLiteral("\nL")
                                                                    : QStringLiteral("\nP");
        return seen + QLatin1Char('\n') + f.recorder->Texts().join(QLatin1Char('|'));
    }

    // Chosen crops or products only, per product, landscape: the row
    // numbered Nr, or every row but that one.
    void Tick(bool ownRow)
    {
        f.plan.Conn().execute(
            QStringLiteral("UPDATE Utskrifter SET Alla = 0, Kultur = 0, Liggande = 1 WHERE ")
                + QLatin1String(ownRow ? "Nr = ?" : "Nr <> ?"),
            {SettingsRowOf(GetParam())});
    }

    PrintFixture f;
    test::SwedishFormatGuard swedish;
    test::ScriptedMessages boxes;
};

TEST_P(PrintoutOwnRow, ItsOwnMarksChangeItAndNoOtherRowsDo)
{
    const QString plain = Run();
    Tick(false);
    EXPECT_EQ(Run(), plain) << "the marks of the other rows change nothing";
    Tick(true);
    EXPECT_NE(Run(), plain) << "its own marks change what it prints";
}

// The printouts that read a settings row.
INSTANTIATE_TEST_SUITE_P(
    EveryPrintoutWithOptions, PrintoutOwnRow,
    ::testing::Values(Printout::Contents, Printout::AreaPlan, Printout::FreeAreas,
                      Printout::GrossMarginPer1000, Printout::GrossMarginPerBatch,
                      Printout::PriceAnalysis, Printout::KeyFigures, Printout::WeeklyWorkList,
                      Printout::InventoryList, Printout::PlantingPerCrop, Printout::CropChart,
                      Printout::SalesForecastWeek, Printout::SalesForecast4Weeks,
                      Printout::PlantingList, Printout::SalesPerCrop,
                      Printout::SowingAndPlanting, Printout::SprayAndWaterBook),
    [](const ::testing::TestParamInfo<Printout> &info) {
        return std::string(PrintoutOfRow(SettingsRowOf(info.param))->routine);
    });

} // namespace
} // namespace brumeo
