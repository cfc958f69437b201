// The economic printouts that count the batches' income name the product
// and the weeks whose sales lack a price row of their own: the income of
// such a batch counts as 0.

#include "print/budget/keyfigures.h"
#include "print/budget/priceanalysis.h"
#include "print/economic/grossmarginrun.h"

#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "tests/print/printfixture.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <gtest/gtest.h>

#include <functional>

namespace brumeo {
namespace {

// Roses of product P1 sold from their harvest in 2011-012 to their end in
// 2011-014; P1 has a price in 2011-013 only.
TEST(MissingPriceOnAPlan, EachPrintoutThatCountsTheIncomeNamesProductAndWeeks)
{
    test::SwedishFormatGuard swedish;
    test::ScriptedMessages messages;
    test::PrintFixture f;
    f.AddSettingsRows();
    f.plan.AddProduct(QStringLiteral("P1"), QStringLiteral("Röda"));
    f.plan.AddPrice(QStringLiteral("P1"), QStringLiteral("2011-013"), 5);
    f.plan.AddCrop({.IDK = "ROS", .Namn = "Rosor", .KulturTyp = 1});
    f.plan.AddWorkRow({.IDK = "ROS", .RadNr = 1, .Skord = 100, .Ettor = 100});
    f.plan.AddBatch({.IDK = "ROS",
                     .IDP = QStringLiteral("P1"),
                     .TmSStart = QStringLiteral("2011-010"),
                     .TmSSlut = QStringLiteral("2011-014"),
                     .Antal = 2,
                     .RowTimes = {QStringLiteral("2011-012")}});
    Gnd.NormBelaggning = 365;
    Gnd.Energiinnehall = 10;
    Gnd.Verkningsgrad = 90;
    f.plan.WriteHeader();
    DataModule3->ReadAccessData();

    const struct {
        const char *printout;
        std::function<void()> print;
    } printouts[] = {
        {"gross margin per batch",
         [&] { SkrivBidrKalkV(*f.form, QStringLiteral("per omgång"), false, 0, true, false); }},
        {"gross margin per 1000",
         [&] { SkrivBidrKalkT(*f.form, QStringLiteral("Per 1000"), true, 0, true, false); }},
        {"price analysis", [&] { SkrivPrisAnalys(*f.form, 0, true); }},
        {"key figures", [&] { SkrivNyckelTal(*f.form, 0, true); }},
    };
    for (const auto &p : printouts) {
        SCOPED_TRACE(p.printout);
        messages.Clear();
        if (f.form->VPEngine1.IsOpen())
            f.form->VPEngine1.CloseDoc();
        f.form->RunPrintout(p.print);
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().text,
                  QStringLiteral("Intäkten räknas som 0 för omgångar vars försäljning saknar pris:\n"
                                 "Pris saknas för vecka 2011-012, 2011-014  P1 Röda"))
            << messages.Last().text.toStdString();
    }
}

} // namespace
} // namespace brumeo
