// The template check: the batches the template gives for a range of
// periods and whether the plan has them, the batches that differ from the
// template, its pages, and what the template calculation could not do.

#include "core/db/sqlhelpers.h"
#include "core/model/planloader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "crops/rules/batchbuilder.h"
#include "platform/db/dataset.h"
#include "print/crop/mallutskrift.h"
#include "tests/print/printchecks.h"
#include "tests/print/printfixture.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::CellRows;
using test::PrintFixture;

// Crop "ROS" with a template of four rows (steps 2, 3, 1, 1 weeks; start
// row 1, end row 3): a batch ends 5 weeks after it starts. Batches are
// planned from their end week.
class TemplateCheck : public ::testing::Test {
protected:
    // The fixture's `kdata` is built from the plan's master data before any crop or template
    // exists, while `crop` is opened only after they are added (below).
    TemplateCheck() : crop(&f.plan.Conn()), kdata(f.plan.Mast())
    {
        f.plan.Header().MallTyp = 1;
        // `Header()` is changed in memory and then written, so the stored plan carries `MallTyp` =
        // 1 as well.
        f.plan.WriteHeader();
        f.plan.AddCrop({.IDK = QStringLiteral("ROS"), .Namn = QStringLiteral("Rosor"), .Sista = 4});
        // The returned id ties each template row added below to this template; rows 1 to 3 give 2
        // + 3 = 5 weeks, so a batch ending 2011-020 starts 2011-015.
        const int odl = f.plan.AddTemplate({.IDK = QStringLiteral("ROS"),
                                            .IDP = QStringLiteral("P1"),
                                            .Start = 1,
                                            .Slut = 3,
                                            .Del1 = 2});
        // Indexed by `r - 1` because row numbers are 1-based; row 4's step lies past end row 3 and
        // does not count toward the 5 weeks.
        const int steps[] = {2, 3, 1, 1};
        for (int r = 1; r <= 4; ++r) {
            f.plan.AddWorkRow({.IDK = QStringLiteral("ROS"), .RadNr = r});
            f.plan.AddTemplateRow(odl, QStringLiteral("0"), QStringLiteral("ROS"), r, 1, 53,
                                  steps[r - 1]);
        }
        // `MallUtskrift` is given this dataset, so only crop ROS is checked.
        OpenSQL(crop, QStringLiteral("SELECT * FROM Klt WHERE IDK = 'ROS'"));
        // The global `KData` points into this fixture; the destructor clears it before `kdata` is
        // destroyed, so no later test sees a dangling pointer.
        KData = &kdata;
    }
    ~TemplateCheck() override { KData = nullptr; }

    void Batch(const char *ID, double Antal, const char *start, const char *end)
    {
        // IDs are decoded as UTF-8 because the tests use the multibyte '·'; periods are plain
        // ASCII.
        f.plan.AddBatch({.IDK = QStringLiteral("ROS"),
                         .ID = QString::fromUtf8(ID),
                         .TmSStart = QString::fromLatin1(start),
                         .TmSSlut = QString::fromLatin1(end),
                         .Antal = Antal});
    }

    void Print(const char *from, const char *to)
    {
        MallUtskrift(*f.form, kdata, crop, QString::fromLatin1(from), QString::fromLatin1(to), 1,
                     false);
    }

    // Every page's cells, one text row per printed row, cells joined by " | ".
    QStringList AllRows() const { return test::AllCellRows(*f.recorder->Document()); }

    PrintFixture f;
    test::SwedishFormatGuard swedish;
    test::ScriptedMessages messages;
    Dataset crop;
    TKData kdata;
};

TEST_F(TemplateCheck, ListsTheTemplatesBatchesOfTheRangeAndTheBatchesThatDiffer)
{
    // Start 015 plus 5 weeks ends 020, matching the template's row for end week 020, so that row
    // is marked X.
    Batch("11015·11020", 2, "2011-015", "2011-020"); // as the template: created
    Batch("11016·11021", 0, "2011-016", "2011-021"); // as the template, no plants
    // From end 022 the template computes start 017, not 014, so this batch leaves row 3 without a
    // Skapad mark and is listed among the batches that differ.
    Batch("moved", 1, "2011-014", "2011-022");       // start moved by hand
    Print("2011-020", "2011-022");

    EXPECT_NE(f.recorder->FindText(QStringLiteral("Mallkontroll för ROS  2011-020 - 2011-022")),
              nullptr);
    const QStringList rows = AllRows();
    const qsizetype list = rows.indexOf(QStringLiteral("Omgångar som kan skapas med aktuell odlingsmall"));
    ASSERT_GE(list, 0) << rows.join(QLatin1Char('\n')).toStdString();
    // Row 3 has no Skapad cell because no matching batch exists; an empty cell adds no text.
    EXPECT_EQ(rows.mid(list + 1),
              (QStringList{"Rad  | Start | Slut | Skapad | Kulturtid",
                           "1 | 2011-015 | 2011-020 | X | 5", "2 | 2011-016 | 2011-021 | 0 | 5",
                           "3 | 2011-017 | 2011-022 | 5",
                           "Omgångar i planen som ej stämmer med odlingsmall",
                           "Omgång | Beräknad start | Beräknat slut",
                           "moved | 2011-017 | 2011-022"}));
    EXPECT_EQ(messages.Count(), 0);
    // No cell text was cut to fit.
    EXPECT_EQ(test::CutTexts(*f.recorder->Document()), QStringList());
}

TEST_F(TemplateCheck, TheSavedPdfShowsBothListsAndTheBatchThatDiffers)
{
    Batch("11015·11020", 2, "2011-015", "2011-020");
    Batch("moved", 1, "2011-014", "2011-022");
    Print("2011-020", "2011-022");
    const QString text = test::PdfText(*f.recorder->Document(),
                                       f.programFolder.file(QStringLiteral("mallkontroll.pdf")));
    for (const char *want : {"Mallkontroll för ROS", "Omgångar som kan skapas med aktuell odlingsmall",
                             "Omgångar i planen som ej stämmer med odlingsmall", "moved",
                             "2011-017", "Kulturtid"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
}

// The range 2011-020 to 2014-030 is long enough to need at least three pages.
TEST_F(TemplateCheck, ALongRangeBreaksAt2800WithTheRunningNumberGoingOn)
{
    Print("2011-020", "2014-030");
    const PrintDocument &doc = *f.recorder->Document();
    ASSERT_GE(doc.pages.size(), 3u);
    EXPECT_NE(f.recorder->FindText(QStringLiteral("Sida: 8:3")), nullptr);
    int expected = 1;
    for (const PrintPage &page : doc.pages)
        for (const PrintObject &o : page.objects) {
            // Only the running numbers are right-aligned and 90 wide, so this filter picks them
            // out.
            if (o.Style().alignment != AlignRight || o.rect.width() != 90)
                continue; // running numbers are the only right-aligned cells 90 wide
            EXPECT_EQ(o.text, QString::number(expected++));
            // The 100 beyond 2800 allows for the row begun just before the page breaks.
            EXPECT_LE(o.rect.top, 2800 + 100);
        }
    // One running number for each period from 2011-020 through 2014-030, inclusive, continuing
    // across page breaks without restarting.
    EXPECT_EQ(expected - 1, PeriodTextToIndex(u"2014-030") - PeriodTextToIndex(u"2011-020") + 1);
}

TEST_F(TemplateCheck, WhatTheTemplateCannotComputeIsShownOnceWithItsPeriods)
{
    // End weeks 001 to 005 would start 5 weeks earlier, before the time axis; these periods are
    // reported together in one message, with the affected batch named.
    Batch("early", 1, "2011-001", "2011-003");
    Print("2011-001", "2011-012");
    ASSERT_EQ(messages.Count(), 1);
    const QString text = messages.Last().text;
    EXPECT_TRUE(text.contains(QStringLiteral("Startvecka ligger före tidsaxelns början")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2011-001 – 2011-005"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("early"))) << text.toStdString();
    // A period the template cannot place keeps its number and empty cells.
    const QStringList rows = AllRows();
    EXPECT_TRUE(rows.contains(QStringLiteral("1"))) << rows.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TemplateCheck, ARangeEndingOffTheAxisIsRefusedBeforeAnyDocument)
{
    // 2031-001 is off the axis, so the check stops with one message before opening any document.
    Print("2011-020", "2031-001");
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(f.recorder->OpenCount(), 0);
}

} // namespace
} // namespace brumeo
