// The item lists of line production: the lanes' planning status with its
// marking, the crop and product overviews with their batch counts and ends,
// and rows made taller by long comments.

#include "print/lineprod/marvotextutskrift.h"
#include "print/lineprod/statuslistor.h"
#include "tests/print/lineprod/lineprodplan.h"
#include "tests/print/printchecks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brumeo {
namespace {

using test::LineProdPlan;

// Marked requires all three parts of the style at once: a solid background, the colour (192, 0, 0)
// and white text. An object with only one or two of them does not count.
bool Marked(const PrintObject &o)
{
    return o.Style().bkgMode == BkgSolid && o.Style().bkgColor == QColor(192, 0, 0)
           && o.Style().textColor == QColor(Qt::white);
}

// The texts of the row whose first cell is first (same top), in order.
QStringList RowOf(const LineProdPlan &f, const QString &first)
{
    // Several texts can read the same as the first cell. Only those whose top is below 300
    // qualify, which keeps out texts near the page top. Of those, the last one Find returns
    // becomes the row's start.
    const PrintObject *start = nullptr;
    for (const PrintObject *o : f.Find(first))
        if (o->rect.top > 300)
            start = o;
    QStringList row;
    // With no start cell the row is an empty list, so a comparison fails on the value and no null
    // is dereferenced.
    if (!start)
        return row;
    // A text belongs to the row when its vertical span overlaps start's span. Texts that only
    // touch an edge are excluded, so the next row, beginning exactly at start's bottom, stays out.
    // Framed texts are skipped as well. Cells come in page-then-drawing order, not sorted by left
    // edge.
    for (const PrintPage &page : f.Doc().pages)
        for (const PrintObject &o : page.objects)
            if (o.kind == PrintObjectKind::Text && o.rect.bottom > start->rect.top
                && o.rect.top < start->rect.bottom && !o.framed)
                row << o.text;
    return row;
}

// The day is 2011-036. Lane 1 is planned exactly to it, lane 2 stops one period short and lane 3
// has no planned-until point at all.
TEST(LanePlanStatus, MarksTheLanesWhosePlanningDoesNotReachTheDay)
{
    LineProdPlan f;
    f.Lane(QStringLiteral("1"));
    f.Lane(QStringLiteral("2"));
    f.Lane(QStringLiteral("3"));
    // set writes the lock point, the planned-until point and the comment of the lane with that ID.
    // A default QVariant writes NULL.
    const auto set = [&](const char *lane, const QVariant &lock, const QVariant &till,
                         const QVariant &comment) {
        f.plan.Conn().execute(QStringLiteral("UPDATE HusGrupp SET LpLockTpkt = ?, PlanTill = ?,"
                                             " Kommentar = ? WHERE ID = ?"),
                              {lock, till, comment, QString::fromLatin1(lane)});
    };
    // The sentence is repeated four times so the comment cannot fit on one line of its cell and
    // has to wrap.
    const QString longComment =
        QStringLiteral("Banan rengörs i vecka 10 och får nya rännor innan nästa omgång sås. ")
            .repeated(4);
    set("1", QStringLiteral("2011-020"), QStringLiteral("2011-036"), longComment);
    set("2", QVariant(), QStringLiteral("2011-035"), QVariant());
    set("3", QVariant(), QVariant(), QStringLiteral("   "));
    // Both batches are in lane 1. The SAL batch ends at 2011-060, later than BAS at 2011-050, and
    // the row expects "SAL  B1". So the latest batch is chosen by its end, not by the order the
    // batches were added.
    f.Batch("1", "SAL", "P1", "2011-001", "2011-060", 1.0);
    f.Batch("1", "BAS", "P1", "2011-002", "2011-050", 1.0); // harvested earlier

    PlanStatus(*f.form, QStringLiteral("2011-036"), 0, false, 0, true);
    // The heading holds the day and its date form, with the exact spacing.
    EXPECT_NE(f.One(QStringLiteral("Planeringsstatus  2011-036     5 feb")), nullptr);
    // Cells print the period without the century digits, so 2011-036 appears as 11-036. Each of
    // these texts is unique on the page, so One finds it.
    const PrintObject *reaches = f.One(QStringLiteral("11-036"));
    const PrintObject *dayBefore = f.One(QStringLiteral("11-035"));
    const PrintObject *lock = f.One(QStringLiteral("11-020"));
    ASSERT_TRUE(reaches && dayBefore && lock);
    EXPECT_FALSE(Marked(*reaches));
    EXPECT_TRUE(Marked(*dayBefore));
    // The lock point is set smaller, in 8 points, and stands 10 below the top of the planned-until
    // cell in its own row.
    EXPECT_EQ(lock->Style().font.size, 8);
    EXPECT_EQ(lock->rect.top, reaches->rect.top + 10);
    // Lane 1's cells are the lane, its name, the lock point, the planned-until point, an empty
    // cell, the latest batch with its crop, and the comment.
    EXPECT_EQ(RowOf(f, QStringLiteral("1")),
              (QStringList{"1", "Bana 1", "11-020", "11-036", "", "SAL  B1", longComment}));
    EXPECT_EQ(RowOf(f, QStringLiteral("2")),
              (QStringList{"2", "Bana 2", "", "11-035", "", ""}))
        << "no latest batch, no comment";
    // Lane 3 has no planned-until point: a marked blank cell.
    const QStringList three = RowOf(f, QStringLiteral("3"));
    // Lane 3's comment of blanks adds no cell, so its row has six cells, the same as lane 2 whose
    // comment is NULL.
    ASSERT_EQ(three.size(), 6);
    int markedBlanks = 0;
    // At least one empty text on page 0 must carry the mark; that is lane 3's blank planned-until
    // cell.
    for (const PrintObject &o : f.Doc().pages[0].objects)
        markedBlanks += Marked(o) && o.text.isEmpty() ? 1 : 0;
    EXPECT_GE(markedBlanks, 1);
    // The long comment makes lane 1's row taller: lane 2 starts below it.
    const PrintObject *comment = f.One(longComment);
    ASSERT_NE(comment, nullptr);
    // More than one line shows the comment really wrapped.
    EXPECT_GT(comment->Lines().size(), 1);
    const PrintObject *lane2 = nullptr;
    // Other texts may also read "2". Only the one with its left edge at 150 + 30 is taken as the
    // first cell of lane 2's row.
    for (const PrintObject *o : f.Find(QStringLiteral("2")))
        if (o->rect.left == 150 + 30)
            lane2 = o;
    ASSERT_NE(lane2, nullptr);
    // Lane 2 starts exactly at the bottom of the wrapped comment, so lane 1's row height follows
    // its tallest cell.
    EXPECT_EQ(lane2->rect.top, comment->rect.bottom);
    // No text may be cut by its cell. On failure the message lists the cut texts, separated by
    // '|'.
    EXPECT_TRUE(test::CutTexts(f.Doc()).isEmpty()) << test::CutTexts(f.Doc()).join('|').toStdString();
}

// BAS is grown in both lanes; ENSAM has one batch and TOM has none.
TEST(CropAndProductOverviews, CountEachItemsBatchesWithTheFirstAndLastByHarvest)
{
    LineProdPlan f;
    f.Lane(QStringLiteral("1"));
    f.Lane(QStringLiteral("2"));
    f.Crop(QStringLiteral("1"), QStringLiteral("BAS"), 50, QStringLiteral("eko"));
    f.Crop(QStringLiteral("1"), QStringLiteral("ENSAM"), 72, QStringLiteral("konv"));
    f.Crop(QStringLiteral("1"), QStringLiteral("TOM"), 100, QStringLiteral("konv"));
    f.Crop(QStringLiteral("2"), QStringLiteral("BAS"), 40, QString());
    // Lane 2's crops get a NULL list and 12.5 in HalPerRanna. The value prints with a decimal
    // comma as "12,5".
    f.plan.Conn().execute(QStringLiteral("UPDATE Klt SET Lista = NULL, HalPerRanna = 12.5"
                                         " WHERE HGrupp = '2'"));
    f.Product(QStringLiteral("P1"), 12, QStringLiteral("Basilika i kruka"));
    f.Product(QStringLiteral("P2"), QVariant());
    // As the trailing comments show, the batches take IDs B1 to B5 in the order they are added. B2
    // ends earliest (2011-040) and B3 latest (2011-070), so the first and last batches are picked
    // by harvest, not by the order they were added.
    f.Batch("1", "BAS", "P1", "2011-001", "2011-060", 1.0); // B1
    f.Batch("1", "BAS", "P1", "2011-002", "2011-040", 1.0); // B2: first by harvest
    f.Batch("1", "BAS", "P1", "2011-003", "2011-070", 1.0); // B3: last
    f.Batch("1", "ENSAM", "P1", "2011-004", "2011-050", 1.0); // B4
    f.Batch("2", "BAS", "P1", "2011-005", "2011-045", 1.0); // B5: the other lane's BAS

    KulturOversikt(*f.form, 0, false, 0, true);
    EXPECT_EQ(f.Doc().pages[0].orientation, PrintOrientation::Landscape);
    // Two lanes' crops of one code: each names its lane.
    const PrintObject *bas1 = f.One(QStringLiteral("BAS (bana 1)"));
    const PrintObject *bas2 = f.One(QStringLiteral("BAS (bana 2)"));
    ASSERT_TRUE(bas1 && bas2);
    // No cell reads a bare "BAS"; both crops carry their lane.
    EXPECT_TRUE(f.Find(QStringLiteral("BAS")).empty());
    // ENSAM's single batch B4 is both its first and its last batch. TOM, with no batches, shows a
    // count of 0 and two empty batch cells.
    EXPECT_EQ(RowOf(f, QStringLiteral("ENSAM")),
              (QStringList{"ENSAM", "1", "", "konv", "", "72", "", "B4", "B4"}));
    EXPECT_EQ(RowOf(f, QStringLiteral("TOM")),
              (QStringList{"TOM", "0", "", "konv", "", "100", "", "", ""}));
    const PrintObject *count3 = nullptr;
    const PrintObject *first = f.One(QStringLiteral("B2"));
    const PrintObject *last = f.One(QStringLiteral("B3"));
    ASSERT_TRUE(first && last);
    // The count cell is the "3" on the same row as lane 1's BAS. Lane 1's BAS has B1 to B3, while
    // B5 of lane 2 is counted on its own row.
    for (const PrintObject *o : f.Find(QStringLiteral("3")))
        count3 = o->rect.top == bas1->rect.top ? o : count3;
    EXPECT_NE(count3, nullptr) << "three batches of lane 1's BAS, not lane 2's";
    EXPECT_EQ(first->rect.top, bas1->rect.top);
    // The other lane's crop: 20 lower than the previous row's bottom; its
    // empty list keeps the next columns in place.
    const PrintObject *tom = f.One(QStringLiteral("TOM"));
    // Lane 1's crops end with TOM. Lane 2's first crop row therefore starts 20 below TOM's bottom.
    EXPECT_EQ(bas2->rect.top, tom->rect.bottom + 20);
    // The widths summed after the margin belong to the columns to the left of "12,5". The value
    // keeps that position even though lane 2's list cell is empty.
    EXPECT_EQ(f.One(QStringLiteral("12,5"))->rect.left, LandscapeMargins.left + 30 + 270 + 100 + 50 + 80);
    EXPECT_TRUE(test::CutTexts(f.Doc()).isEmpty());

    // g is a fresh plan with no lanes or crops, used for the product overview. P1's two batches
    // give a count of 2, with B2 first (ends 2011-040) and B1 last (ends 2011-060). P2 has no
    // value, so its cells are blank and its count is 0.
    LineProdPlan g;
    g.Product(QStringLiteral("P1"), 12, QStringLiteral("Basilika i kruka"));
    g.Product(QStringLiteral("P2"), QVariant());
    g.Batch("1", "BAS", "P1", "2011-001", "2011-060", 1.0);
    g.Batch("1", "BAS", "P1", "2011-002", "2011-040", 1.0);
    MarvoProduktOversikt(*g.form, 0, false, 0, true);
    EXPECT_EQ(RowOf(g, QStringLiteral("P1")),
              (QStringList{"P1", "2", "12", "", "Basilika i kruka", "B2", "B1"}));
    EXPECT_EQ(RowOf(g, QStringLiteral("P2")), (QStringList{"P2", "0", "", "", "", "", ""}));
}

TEST(CropAndProductOverviews, ARowThatWouldStartBelowTheLimitGoesToANewPageUnderTheHeadings)
{
    LineProdPlan f;
    // Names are padded to two digits, P01 to P60, so P60 is the last row.
    for (int p = 1; p <= 60; ++p)
        f.Product(QStringLiteral("P%1").arg(p, 2, 10, QLatin1Char('0')), 10);
    MarvoProduktOversikt(*f.form, 0, false, 0, true);
    ASSERT_EQ(f.Doc().pages.size(), 2u);
    // Each of the two pages repeats the column headings exactly once.
    for (int page : {0, 1})
        EXPECT_EQ(f.Find(QStringLiteral("Beskrivning"), page).size(), 1u);
    // None of the products has a batch, so each row's count reads "0". The lowest count on page 0
    // must start no lower than 1900.
    double lastTop = 0;
    for (const PrintObject *o : f.Find(QStringLiteral("0"), 0))
        lastTop = std::max(lastTop, o->rect.top);
    EXPECT_LE(lastTop, 1900);
    // The first row of the new page stands a blank line below the headings.
    const PrintObject *heading = f.One(QStringLiteral("Beskrivning"), 1);
    const PrintObject *first = nullptr;
    // The topmost "0" on page 1 belongs to the first row placed under the repeated headings.
    for (const PrintObject *o : f.Find(QStringLiteral("0"), 1))
        if (!first || o->rect.top < first->rect.top)
            first = o;
    ASSERT_TRUE(heading && first);
    // More than 10 below the heading's bottom is the blank line.
    EXPECT_GT(first->rect.top, heading->rect.bottom + 10);
    EXPECT_EQ(f.Find(QStringLiteral("P60"), 1).size(), 1u);
}

TEST(LaneTexts, ListsTheLaneCropsAndEveryBatchOrRowWithAComment)
{
    LineProdPlan f;
    f.Lane(QStringLiteral("1"));
    // Lane 1 is set as the chosen lane; the printout's title names "bana 1".
    f.plan.Header().AktHusGrupp = QStringLiteral("1");
    f.plan.Conn().execute(QStringLiteral("UPDATE HusGrupp SET LpLockTpkt = '2011-020',"
                                         " Kommentar = 'Ny ränna' WHERE ID = '1'"));
    f.Crop(QStringLiteral("1"), QStringLiteral("SAL"), 100);
    // The template ties crop SAL in lane 1 to KRUK, which the printout lists under the crops.
    f.plan.AddTemplate({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("SAL"),
                        .IDP = QStringLiteral("KRUK")});
    // Row r gets the time "2011-0" followed by 10 + r, so a batch's first row is 2011-010 and its
    // fifth row is 2011-014. The return value is the batch's record number, used to address its
    // rows' comments.
    const auto batch = [&](const char *id, const char *comment, int rows) {
        test::BatchSpec b{.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("SAL"),
                          .ID = QString::fromLatin1(id), .TmSStart = QStringLiteral("2011-010"),
                          .TmSSlut = QStringLiteral("2011-040")};
        for (int r = 0; r < rows; ++r)
            b.RowTimes.push_back(QStringLiteral("2011-0%1").arg(10 + r));
        const int recnum = f.plan.AddBatch(b);
        f.plan.Conn().execute(QStringLiteral("UPDATE Omg SET Kommentar = ? WHERE Recnum = ?"),
                              {QString::fromUtf8(comment), recnum});
        return recnum;
    };
    const auto rowComment = [&](int batch, int row, const char *comment) {
        f.plan.Conn().execute(
            QStringLiteral("UPDATE OmgRad SET Kommentar = ? WHERE OmgRnum = ? AND RadNr = ?"),
            {QString::fromUtf8(comment), batch, row});
    };
    // A1 has only a batch comment. A2 has only row comments, on rows 1, 2 and 5, where row 2's is
    // just blanks. A3 has neither, so it must not be listed.
    batch("A1", "Tidig sådd", 0);
    const int rowsOnly = batch("A2", "", 5);
    rowComment(rowsOnly, 1, "Frö från ny leverantör");
    rowComment(rowsOnly, 2, "   ");
    rowComment(rowsOnly, 5, "Extra kontroll");
    batch("A3", "", 2); // nothing to say

    MarvoTextUtskrift(*f.form, 0, true);
    const QStringList texts = f.recorder->Texts();
    const auto has = [&](const char *t) { return texts.contains(QString::fromUtf8(t)); };
    EXPECT_TRUE(has("Kommentarer för bana 1"));
    EXPECT_TRUE(has("Sida: 8:1"));
    EXPECT_TRUE(has("Bana Bana 1"));
    EXPECT_TRUE(has("LP-lås till:   2011-020"));
    // Without a planned-until point, neither a value nor its label is printed.
    EXPECT_FALSE(texts.filter(QStringLiteral("Planering t.o.m")).size())
        << "no planned-until point: the cell is empty, label included";
    EXPECT_TRUE(has("Ny ränna"));
    EXPECT_TRUE(has("Kulturer:"));
    EXPECT_TRUE(has("KRUK"));
    EXPECT_TRUE(has("A1") && has("Tidig sådd"));
    EXPECT_TRUE(has("A2")) << "a batch whose rows have comments";
    EXPECT_FALSE(has("A3"));
    EXPECT_TRUE(has("Sådd") && has("Frö från ny leverantör"));
    // The blank comment of row 2 lists nothing, so that row's entry never appears.
    EXPECT_FALSE(has("Utställning")) << "a row comment of blanks is not listed";
    // Row 5: its date and comment with no step between them.
    const PrintObject *extra = f.One(QStringLiteral("Extra kontroll"));
    // Row 5's time is 2011-0 plus 14. Its comment's left edge equals the date's right edge, so
    // nothing stands between them.
    const PrintObject *date = f.One(QStringLiteral("2011-014"));
    ASSERT_TRUE(extra && date);
    EXPECT_EQ(extra->rect.left, date->rect.right);
    // As in the other tests, no text may be cut by its cell.
    EXPECT_TRUE(test::CutTexts(f.Doc()).isEmpty()) << test::CutTexts(f.Doc()).join('|').toStdString();
}

} // namespace
} // namespace brumeo
