// The diary's printout: the spraying log and the water checks of one
// period, every row as high as its tallest cell.

#include "print/diary/skrivdagbok.h"
#include "tests/print/printchecks.h"
#include "tests/print/printfixture.h"
#include "tests/support/swedishformat.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::PrintFixture;

// Returns the first object on the page whose text equals text exactly, or null if none does. The
// three-line comment is found with its line breaks.
const PrintObject *Find(const PrintPage &page, const QString &text)
{
    for (const PrintObject &o : page.objects)
        if (o.text == text)
            return &o;
    return nullptr;
}

class DiaryPrintout : public ::testing::Test {
protected:
    // Rows of period 2011-015 and one spraying row of 2011-020. Only the first period must print.
    // The printout runs once here, so each test checks the same document.
    DiaryPrintout()
    {
        f.AddSettingsRows();
        f.plan.Insert(QStringLiteral("Dagbok"), {{"TPkt", kPeriod}});
        // The comment holds three lines and the other cells one, so this row shows how a row gets
        // its height.
        f.plan.Insert(QStringLiteral("Sprutbok"),
                      {{"TPkt", kPeriod},
                       {"RadNr", 1},
                       {"Datum", QStringLiteral("03 jan")},
                       {"Motiv", QStringLiteral("Bladlöss")},
                       {"Preparat", QStringLiteral("Såpa")},
                       {"Kommentar", QStringLiteral("Första raden\nAndra raden\nTredje raden")}});
        // A second row with no date and no comment, to check it starts right under row 1.
        f.plan.Insert(QStringLiteral("Sprutbok"), {{"TPkt", kPeriod},
                                                   {"RadNr", 2},
                                                   {"Motiv", QStringLiteral("Trips")}});
        // N 123 is stored but must not appear in the water checks.
        f.plan.Insert(QStringLiteral("Vattenbok"), {{"TPkt", kPeriod},
                                                    {"RadNr", 1},
                                                    {"Datum", QStringLiteral("04 jan")},
                                                    {"Hus", QStringLiteral("Hus 2")},
                                                    {"pH", 6.5},
                                                    {"N", 123.0}});
        f.plan.Insert(QStringLiteral("Dagbok"), {{"TPkt", QStringLiteral("2011-020")}});
        f.plan.Insert(QStringLiteral("Sprutbok"), {{"TPkt", QStringLiteral("2011-020")},
                                                   {"RadNr", 1},
                                                   {"Motiv", QStringLiteral("Annan vecka")}});
        SkrivDagbok(*f.form, kPeriod, 1, false);
    }

    inline static const QString kPeriod = QStringLiteral("2011-015");
    PrintFixture f;
    test::SwedishFormatGuard swedish;
};

TEST_F(DiaryPrintout, ThreeLineCommentMakesTheWholeRowThreeLinesHigh)
{
    const PrintPage &page = f.recorder->Document()->pages.front();
    EXPECT_EQ(page.orientation, PrintOrientation::Landscape);
    const PrintObject *date = Find(page, QStringLiteral("03 jan"));
    const PrintObject *comment =
        Find(page, QStringLiteral("Första raden\nAndra raden\nTredje raden"));
    const PrintObject *next = Find(page, QStringLiteral("Trips"));
    ASSERT_TRUE(date && comment && next);
    EXPECT_EQ(comment->Lines().size(), 3);
    const double height = date->rect.bottom - date->rect.top;
    // The date cell holds one line but must be as high as the three-line comment, with 1 of slack
    // for rounding.
    EXPECT_GE(height, 3 * comment->LineHeight() - 1);
    EXPECT_DOUBLE_EQ(comment->rect.bottom, date->rect.bottom);
    EXPECT_DOUBLE_EQ(comment->rect.right, 2850);
    // The next row starts at the bottom of the tall row, so no cells overlap.
    EXPECT_DOUBLE_EQ(next->rect.top, date->rect.bottom);
    // The row without a date still starts at the left margin, blank.
    EXPECT_LT(next->rect.left - date->rect.left, 400);
    EXPECT_EQ(test::CutTexts(*f.recorder->Document()), QStringList());
}

TEST_F(DiaryPrintout, WaterChecksShowPhAndLtButNoNutrients)
{
    const QStringList rows = test::AllCellRows(*f.recorder->Document());
    EXPECT_TRUE(rows.contains(QStringLiteral("04 jan | Hus 2 | 6,5")))
        << rows.join(QLatin1Char('\n')).toStdString();
    // No nutrient values are printed, and no row from the other period.
    EXPECT_FALSE(rows.join(QLatin1Char('\n')).contains(QStringLiteral("123")));
    EXPECT_FALSE(rows.join(QLatin1Char('\n')).contains(QStringLiteral("Annan vecka")));
    const QString pdf =
        test::PdfText(*f.recorder->Document(), f.programFolder.path() + QStringLiteral("/d.pdf"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Växtskydd och näring 2011-015")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Kontroll av utgående gödselvatten")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Tredje raden")));
}

} // namespace
} // namespace brumeo
