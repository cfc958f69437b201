// The week sheet: a crop's start rows, then its sale rows, for the chosen
// period only, of the batches within the plan.

#include "print/lists/weeksheet.h"
#include "tests/print/lists/listfixture.h"
#include "tests/print/printchecks.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::ListFixture;

TEST(WeekSheet, StartRowsComeBeforeSaleRowsAndShowOnlyTheChosenPeriod)
{
    ListFixture l;
    l.AddCrop({.IDK = "ROS", .Namn = "Rosor"});
    // Starts and sells in week 12, planted 800 of its 1000.
    const int both = l.AddBatch({.IDK = "ROS", .Start = "2011-012", .Sale = "2011-012", .ID = "A1"});
    l.f.plan.Conn().execute(QStringLiteral("UPDATE Omg SET UAntal = 0.8, HusVal0 = 'H1'"
                                           " WHERE Recnum = ?"),
                            {both});
    // Sells from week 12 to 14 (a pot plant sells until its end), 250 sold.
    const int sells = l.AddBatch(
        {.IDK = "ROS", .Start = "2011-010", .Sale = "2011-012", .Antal = 2, .ID = "B1"});
    l.f.plan.Conn().execute(QStringLiteral("UPDATE Omg SET TmSSlut = '2011-014' WHERE Recnum = ?"),
                            {sells});
    l.f.plan.Conn().execute(
        QStringLiteral("UPDATE OmgRad SET USkord = 250 WHERE OmgRnum = ? AND RadNr = 2"), {sells});
    // Starts in week 12 but after the plan length: never listed.
    l.AddBatch({.IDK = "ROS", .Start = "2011-012", .Sale = "2011-040", .ID = "C1",
                .Before = "2011-035"});
    Veckoblad(*l.f.form, "2011-012", 0, true);

    EXPECT_TRUE(l.Texts().contains(QStringLiteral("Veckoblad 2011-012")));
    EXPECT_EQ(l.FlatRows(),
              (QStringList{"Kultur | Start | Försäljning",
                           "Omgång | Hus | Planerade | Planterade | Saluklara | Sålda",
                           "ROS A1 | H1 | 1 000 st | 800 st", "ROS A1 | H1 | 1 000 st",
                           "ROS B1 | 667 st | 250 st"}));
    EXPECT_EQ(l.Cut(), QStringList());
    const QString pdf = test::PdfText(l.Doc(), l.f.programFolder.file("veckoblad.pdf"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Planterade"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("ROS A1")));
}

} // namespace
} // namespace brumeo
