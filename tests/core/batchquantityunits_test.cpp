// The quantity column of the batch choosers: every batch's quantity in its
// crop type's unit, named, though the column lists plants beside square
// metres and hectares.

#include "core/db/batchquantityunits.h"

#include "platform/db/dataset.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/swedishformat.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// The crop's type is found by the batch's lane and code: two lanes' crops
// of one code may be of different types.
TEST(BatchQuantityUnits, EachBatchShowsItsQuantityInItsCropsUnit)
{
    test::FixturePlan plan;
    test::SwedishFormatGuard swedish;
    plan.AddCrop({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("K"), .KulturTyp = 1});
    plan.AddCrop({.HGrupp = QStringLiteral("2"), .IDK = QStringLiteral("K"), .KulturTyp = 4});
    plan.AddCrop({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("S"), .KulturTyp = 3});
    plan.AddCrop({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("X"), .KulturTyp = 0});
    const struct {
        const char *group, *crop;
        double Antal;
        const char *shown;
    } cases[] = {
        {"1", "K", 1.5, "1 500 st"},
        {"2", "K", 0.012, "0,012 ha"},
        {"1", "S", 0.5, "500 m²"},
        {"1", "X", 0.25, "250"}, // a crop without a type: no unit to name
    };
    for (const auto &c : cases)
        plan.AddBatch({.HGrupp = QString::fromUtf8(c.group),
                       .IDK = QString::fromUtf8(c.crop),
                       .ID = QStringLiteral("1"),
                       .TmSStart = QStringLiteral("2011-010"),
                       .TmSSlut = QStringLiteral("2011-020"),
                       .Antal = c.Antal});
    Dataset batches(&plan.Conn());
    ShowBatchQuantityUnits(batches);
    batches.SetSQL(QStringLiteral("SELECT * FROM Omg ORDER BY Rnum"));
    batches.Open();
    for (const auto &c : cases) {
        EXPECT_EQ(batches.FieldByName(QStringLiteral("Antal")).DisplayText(),
                  QString::fromUtf8(c.shown))
            << c.group << c.crop;
        batches.Next();
    }
}

} // namespace
} // namespace brumeo
