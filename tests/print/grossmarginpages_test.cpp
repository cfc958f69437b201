// Pages of the gross-margin reports per batch and per 1000 plants, read
// from the recorded document: the rows of every pass against a reference,
// cells that stay in their columns for every crop type, page breaks with
// continued headings, and a plan without reported batches.

#include "tests/print/grossmarginreports.h"
#include "tests/print/printfixture.h"
#include "tests/print/printchecks.h"

#include "platform/printengine/pagerenderer.h"
#include "platform/printengine/textmeasurer.h"
#include "print/economic/bidrkalkt.h"
#include "print/economic/bidrkalkv.h"
#include "tests/support/pdfwords.h"
#include "tests/support/swedishformat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace brumeo {
namespace {

using test::PageRows;
using test::PrintFixture;

// Rows joined with line breaks give one string per page, so a failed comparison prints the whole
// page as text instead of comparing list elements one by one.
QString Joined(const QStringList &rows)
{
    return rows.join(QLatin1Char('\n'));
}

// The rows of a page compared with a reference, with the whole page in the
// message when they differ.
void ExpectRows(const PrintPage &page, const QStringList &expected)
{
    EXPECT_EQ(Joined(PageRows(page)).toStdString(), Joined(expected).toStdString());
}

TEST(GrossMarginPages, PerBatchReportWritesFourPassesOfTheTwoBatches)
{
    // The fixture's form is what the writer draws on, and its recorder keeps the drawn pages that
    // the checks below read back.
    PrintFixture f;
    // The references use Swedish number formatting (2 000, 17,50, 80 %), so the guard must be in
    // place before the writer runs.
    test::SwedishFormatGuard swedish;
    // The title text passed here reappears inside the headings checked below, between the report
    // name and " (medelhus) per kultur".
    WritePerBatchDocument(*f.form, test::TwoBatchReport(GrossMarginKind::PerBatch),
                          QStringLiteral("per omgång"), 0, true);
    const PrintDocument &doc = *f.recorder->Document();
    // If the page count is wrong, the indexed checks that follow would read pages that do not
    // exist, so this assertion stops the test first.
    ASSERT_EQ(doc.pages.size(), 4u) << "each pass on a page of its own";
    const QString title = QStringLiteral(" per omgång (medelhus) per kultur");
    EXPECT_NE(f.recorder->FindText(QStringLiteral("BIDRAGSKALKYL") + title), nullptr);
    // FindText reports the page index of the text through its second argument, and -1 stays if
    // nothing is found, so a missing heading fails the check against 1 rather than matching by
    // chance.
    int page = -1;
    f.recorder->FindText(QStringLiteral("SÄRKOSTNADER") + title, &page);
    EXPECT_EQ(page, 1);
    // Each page carries its own page text, with the pass number p after the colon; in this report
    // the part before the colon is 6.
    for (int p = 1; p <= 4; ++p)
        EXPECT_NE(f.recorder->FindText(QStringLiteral("Sida: 6:%1").arg(p)), nullptr) << p;

    // The group line sums its batches: incomes 8 000 + 3 000 = 11 000, costs 984 + 14 = 998,
    // margin 2 000 + 500 = 2 500 and area time 20 + 1 = 21, and its 119,05 equals 2 500 over 21.
    // Its quantity of 2 000 leaves out STI's bracketed 1 000, while SUMMA counts 3 000.
    ExpectRows(
        doc.pages[0],
        {
            "550L:Kultur 700R: Antal 850R:Ingående 1000R:Utgående 1170R:Inkomster 1340R:Särkost- "
            "1510R:Täcknings- 1680R:Dygns·m² 1920L:TB/vecka·m²",
            "700R:vid start 850R:lagervärde 1000R:lagervärde 1340R:nader 1510R:bidrag 1680R:Netto "
            "1830R:Netto 1950R:Brutto",
            "----",
            "550L:Rosor",
            "550L:ROS 700R:2 000 st 850R:20 1000R:300 1170R:11 000 1340R:998 1510R:2 500 1680R:21 "
            "1830R:119,05 1950R:100,00",
            "----",
            "350L:ROS 520L:2011-012 700R:2 000 st 850R:0 1000R:300 1170R:8 000 1340R:984 1510R:2 000 "
            "1680R:20 1830R:17,50 1950R:14,00",
            "350L:STI 520L:2011-005 550L:< 700R:(1 000 st) 850R:20 1000R:0 1170R:3 000 1340R:14 "
            "1510R:500 "
            "1680R:1 1830R:7,00 1950R:3,50",
            "520L:för eget bruk 1170R:(2 000)",
            "----",
            "500R:SUMMA 700R:3 000 st 850R:20 1000R:300 1170R:11 000 1340R:398 1510R:2 500 1680R:21 "
            "1830R:119,05 1950R:100,00",
            "500R:TOMMA YTOR 1340R:0 1510R:2 500 1830R:119,05 1950R:100,00",
        });
    // The group's first cost of 210 is 200 + 10 from its two batches. ROS's own plants, shown as
    // (600), stay out of both the group line and the sum, which show 0 in that column.
    ExpectRows(doc.pages[1], {
                                 "1770L:Produktionskostnader",
                                 "550L:Kultur 700R: Antal 880R:A8 1040R:A9 1200R:A11 1330R:A12 "
                                 "1460R:A13 1590R:A14 1720R:A15 "
                                 "1850R:A16 1980R:A17",
                                 "700R:vid start 880R:B8 1040R:B9 1200R:B11 1330R:B12 1460R:B13 "
                                 "1590R:B14 1720R:B15 1850R:B16 "
                                 "1980R:B17",
                                 "----",
                                 "550L:Rosor",
                                 "550L:ROS 700R:2 000 st 880R:210 1040R:100 1200R:40 1330R:0 1460R:0 "
                                 "1590R:0 1720R:0 1850R:0 "
                                 "1980R:0",
                                 "----",
                                 "350L:ROS 520L:2011-012 700R:2 000 st 880R:200 1040R:100 1200R:40 "
                                 "1330R:(600) 1460R:0 1590R:0 "
                                 "1720R:0 1850R:0 1980R:0",
                                 "350L:STI 520L:2011-005 550L:< 700R:(1 000 st) 880R:10 1040R:0 "
                                 "1200R:0 1330R:0 1460R:0 1590R:0 "
                                 "1720R:0 1850R:0 1980R:0",
                                 "----",
                                 "500R:SUMMA 700R:3 000 st 880R:210 1040R:100 1200R:40 1330R:0 "
                                 "1460R:0 1590R:0 1720R:0 1850R:0 "
                                 "1980R:0",
                                 "350R:TOMMA YTOR 1040R:0",
                             });
    // This pass ends at SUMMA with no empty-area line. The group's 4 in the A23 column comes only
    // from the STI batch.
    ExpectRows(
        doc.pages[2],
        {
            "1580L:Poduktionskostnader",
            "550L:Kultur 700R: Antal 840R:A18 980R:A19 1120R:A20 1260R:A21 1400R:A22 1540R:A23 "
            "1680R:A24",
            "700R:vid start 840R:B18 980R:B19 1120R:B20 1260R:B21 1400R:B22 1540R:B23 1680R:B24",
            "----",
            "550L:Rosor",
            "550L:ROS 700R:2 000 st 840R:0 980R:0 1120R:0 1260R:0 1400R:0 1540R:4 1680R:0",
            "----",
            "350L:ROS 520L:2011-012 700R:2 000 st 840R:0 980R:0 1120R:0 1260R:0 1400R:0 1540R:0 "
            "1680R:0",
            "350L:STI 520L:2011-005 550L:< 700R:(1 000 st) 840R:0 980R:0 1120R:0 1260R:0 1400R:0 "
            "1540R:4 "
            "1680R:0",
            "----",
            "500R:SUMMA 700R:3 000 st 840R:0 980R:0 1120R:0 1260R:0 1400R:0 1540R:4 1680R:0",
        });
    // In this pass the batch quantity is the quantity to sell: 1 000 for ROS, against 2 000 at
    // start. The STI quantity also loses its parentheses here.
    ExpectRows(
        doc.pages[3],
        {
            "1520L:Försäljningsbundna kostnader",
            // The crop-type unit after the yield gets the room it needs: the
            // first cell of every row gives it, so the columns keep their
            // headings and end at the right margin.
            "459L:Kultur 609R: Antal 739R:A25 869R:A26 999R:A27 1129R:A28 1259R:A29 1399R:A31 "
            "1519R:Pris 1639R:Pris 1769R:Andel 1899R:% Sålda",
            "609R:att sälja 739R:B25 869R:B26 999R:B27 1129R:B28 1259R:B29 1399R:B31 1519R:kv.1 "
            "1639R:kv.2 1769R:1:or",
            "----",
            "550L:Rosor",
            "459L:ROS 609R:2 000 st 739R:20 869R:0 999R:0 1129R:0 1259R:24 1399R:0 1519R:7,25 "
            "1639R:2,00 1769R:90 % 1869R:14 2020L: stickl/planta",
            "----",
            "259L:ROS 429L:2011-012 609R:1 000 st 739R:20 869R:0 999R:0 1129R:0 1259R:24 1399R:0 "
            "1519R:12,50 1639R:3,00 1769R:80 % 1869R:90 2020L: % att sälja",
            "259L:STI 429L:2011-005 459L:< 609R:1 000 st 739R:0 869R:0 999R:0 1129R:0 1259R:0 "
            "1399R:0 1519R:2,00 1639R:(1,00) 1769R:100 % 1869R:40 2020L: stickl/planta",
            "----",
            "409R:SUMMA 609R:2 000 st 739R:20 869R:0 999R:0 1129R:0 1259R:24 1399R:0 1519R:7,25 "
            "1639R:2,00 1769R:90 % 1899R:1 393 %",
        });
}

// The per-1000 report has three passes, and neither the group lines nor any page carry a SUMMA
// line.
TEST(GrossMarginPages, Per1000ReportWritesThreePassesWithoutSums)
{
    PrintFixture f;
    test::SwedishFormatGuard swedish;
    WritePer1000Document(*f.form, test::TwoBatchReport(GrossMarginKind::Per1000),
                         QStringLiteral("Per 1000"), 0, true);
    const PrintDocument &doc = *f.recorder->Document();
    ASSERT_EQ(doc.pages.size(), 3u);
    EXPECT_NE(f.recorder->FindText(QStringLiteral("BIDRAGSKALKYL Per 1000 (medelhus) per kultur")),
              nullptr);
    // In this report the part before the colon of the page text is 5, and the last of the three
    // pages is number 3.
    EXPECT_NE(f.recorder->FindText(QStringLiteral("Sida: 5:3")), nullptr);
    // A null result proves that no page holds the text SUMMA at all.
    EXPECT_EQ(f.recorder->FindText(QStringLiteral("SUMMA")), nullptr);
    // Per 1000, the group line shows only the crop's name with no figures. The yield is followed
    // by its unit as a separate left-aligned cell, such as " % att sälja" or " stickl/planta", and
    // the own-use revenue stands in parentheses.
    ExpectRows(doc.pages[0], {
                                 "550L:Kultur 700R:Pris 850R:Pris 1000R:Andel 1150R:% Sålda "
                                 "1300R:Intäkter 1450R:Särkost- "
                                 "1600R:Täcknings- 1750R:Dygns·m² 1990L:TB/vecka·m²",
                                 "700R:kv.1 850R:kv.2 1000R:1:or 1450R:nader 1600R:bidrag "
                                 "1750R:Netto 1900R:Netto 2020R:Brutto",
                                 "----",
                                 "550L:Rosor",
                                 "550L:ROS",
                                 "----",
                                 "350L:ROS 520L:2011-012 700R:12,50 850R:3,00 1000R:80 % 1100R:90 "
                                 "1150L: % att sälja 1300R:4 000 "
                                 "1450R:492 1600R:1 000 1750R:10 1900R:17,50 2020R:14,00",
                                 "350L:STI 520L:2011-005 550L:< 700R:2,00 850R:(1,00) 1000R:100 % "
                                 "1100R:40 1150L: stickl/planta "
                                 "1300R:3 000 1450R:44 1600R:500 1750R:1 1900R:7,00 2020R:3,50",
                                 "520L:för eget bruk 1300R:(2 000)",
                             });
    // The second page is not compared. This third page lists the sales-bound costs A20 to A31 with
    // no group figures.
    ExpectRows(doc.pages[2], {
                                 "1870L:Försäljningsbundna kostnader",
                                 "550L:Kultur 670R:A20 790R:A21 910R:A22 1030R:A23 1150R:A24 "
                                 "1270R:A25 1390R:A26 1510R:A27 "
                                 "1630R:A28 1750R:A29 1870R:A30 1990R:A31",
                                 "670R:B20 790R:B21 910R:B22 1030R:B23 1150R:B24 1270R:B25 "
                                 "1390R:B26 1510R:B27 1630R:B28 "
                                 "1750R:B29 1870R:B30 1990R:B31",
                                 "----",
                                 "550L:Rosor",
                                 "550L:ROS",
                                 "----",
                                 "350L:ROS 520L:2011-012 670R:0 790R:0 910R:0 1030R:0 1150R:0 "
                                 "1270R:10 1390R:0 1510R:0 1630R:0 "
                                 "1750R:5 1870R:7 1990R:0",
                                 "350L:STI 520L:2011-005 550L:< 670R:0 790R:0 910R:0 1030R:4 "
                                 "1150R:0 1270R:0 1390R:0 1510R:0 "
                                 "1630R:0 1750R:0 1870R:0 1990R:0",
                             });
}

TEST(GrossMarginPages, ProductGroupsShowTheProductAndItsCodeSetIn)
{
    PrintFixture f;
    GrossMarginReport r = test::EmptyReport(GrossMarginKind::Per1000);
    // With PerProduct set, the first heading reads "Produkt" instead of "Kultur", the group line
    // shows its code after two blanks, and the title ends in "per produkt".
    r.PerProduct = true;
    r.Groups.push_back(
        {QStringLiteral("Röda rosor"), QStringLiteral("RR"), {test::PlainBatch("1", 1)}});
    WritePer1000Document(*f.form, r, QStringLiteral("Per 1000"), 0, true);
    const QStringList rows = PageRows(f.recorder->Document()->pages[0]);
    EXPECT_EQ(
        rows.mid(0, 1),
        QStringList{"550L:Produkt 700R:Pris 850R:Pris 1000R:Andel 1150R:% Sålda 1300R:Intäkter "
                    "1450R:Särkost- 1600R:Täcknings- 1750R:Dygns·m² 1990L:TB/vecka·m²"});
    EXPECT_TRUE(rows.contains(QStringLiteral("550L:  RR"))) << Joined(rows).toStdString();
    EXPECT_NE(f.recorder->FindText(QStringLiteral("BIDRAGSKALKYL Per 1000 (medelhus) per produkt")),
              nullptr);
}

// Every crop type, also 0 and 8 which have no revenue, yield or margins per
// area, writes the same cells, so every later cell stays in its column.
TEST(GrossMarginPages, BatchLinesOfEveryCropTypeKeepTheirColumns)
{
    // Both kinds go through the same check, and each gets a fresh fixture so that pages from the
    // first kind do not mix with the second.
    for (const GrossMarginKind kind : {GrossMarginKind::PerBatch, GrossMarginKind::Per1000}) {
        PrintFixture f;
        GrossMarginReport r = test::EmptyReport(kind);
        GrossMarginGroup g{QStringLiteral("Alla"), QStringLiteral("A"), {}};
        for (int type = 0; type <= 8; ++type)
            g.Batches.push_back(test::PlainBatch(QStringLiteral("T%1").arg(type), type));
        r.Groups.push_back(g);
        if (kind == GrossMarginKind::PerBatch)
            WritePerBatchDocument(*f.form, r, QString(), 0, true);
        else
            WritePer1000Document(*f.form, r, QString(), 0, true);
        for (const PrintPage &page : f.recorder->Document()->pages) {
            // Type 1 serves as the reference row, and at least nine cells are required so that an
            // empty or shortened reference cannot make every comparison pass.
            const auto reference = test::RowCells(page, QStringLiteral("T1"));
            ASSERT_GE(reference.size(), 9u);
            for (int type = 0; type <= 8; ++type)
                EXPECT_EQ(test::RowCells(page, QStringLiteral("T%1").arg(type)), reference)
                    << "type " << type
                    << (kind == GrossMarginKind::PerBatch ? " per batch" : " per 1000");
        }
    }
}

// A crop's group line shows what the line of its one batch shows, for every
// crop type: the margins per area (per area-time unit, field vegetables
// and bare-root plants per area) and the yield in the crop type's unit. The
// engine stores the sold quantity per 1000 units as the yield (Utfall)
// times the type's quantity factor: 10, 1000, 1000, 1, 10, 1000, 1000.
TEST(GrossMarginPages, AGroupOfOneBatchShowsWhatItsBatchShows)
{
    test::SwedishFormatGuard swedish;
    // The factor is indexed by crop type, and index 0 is never read because the loop starts at 1.
    // For type 2, for example, a yield of 37 gives a sold quantity of 37 × 1000 = 37 000.
    const double factor[] = {0, 10, 1000, 1000, 1, 10, 1000, 1000};
    for (int type = 1; type <= 7; ++type) {
        PrintFixture f;
        GrossMarginReport r = test::EmptyReport(GrossMarginKind::PerBatch);
        // The batch's margins per area are set from its own TB and area sums, so that they match
        // what the group line derives from the same single batch.
        GrossMarginBatch b = test::PlainBatch(QStringLiteral("b"), type, 2);
        b.Utfall = 37;
        b.NoSoldTotalt = 37 * factor[type];
        b.NettoTB = b.TB / b.ArealSummaPer;
        b.BruttoTB = b.NettoTB * b.ArealSummaN / b.ArealSummaB;
        r.Groups.push_back({QStringLiteral("Grupp"), QStringLiteral("G"), {b}});
        WritePerBatchDocument(*f.form, r, QString(), 0, true);
        // Pass 1 whole; pass 4 from the share of first class on (a cutting's
        // second price stands in parentheses on its batch line only).
        for (const int pass : {0, 3}) {
            const QStringList rows = test::CellRows(f.recorder->Document()->pages[pass]);
            // Group rows start with "G | ", and mid(4) drops those four characters. Batch rows
            // start with K, a digit and " | b | ", and mid(9) drops those nine. What remains is
            // the cells from the quantity on, compared as one text.
            QString group = rows.filter(QRegularExpression("^G \\| ")).value(0).mid(4);
            QString batch = rows.filter(QRegularExpression("^K\\d \\| b \\| ")).value(0).mid(9);
            if (pass == 3) {
                // On the fourth page, everything up to the first " % | " is removed from both
                // rows, which leaves the cells from the share of first class on.
                group = group.section(QStringLiteral(" % | "), 1);
                batch = batch.section(QStringLiteral(" % | "), 1);
            }
            // An empty batch row would make an empty group row look equal to it, so a found batch
            // row is required first.
            EXPECT_FALSE(batch.isEmpty());
            EXPECT_EQ(group.toStdString(), batch.toStdString())
                << "type " << type << ", pass " << pass + 1;
        }
        // Type 2 shows its yield with one decimal and the other types as a whole number, each
        // between cell separators on the batch's sales line.
        const QString yield = type == 2 ? QStringLiteral("37,0") : QStringLiteral("37");
        const QStringList last = test::CellRows(f.recorder->Document()->pages[3]);
        EXPECT_TRUE(last.filter(QRegularExpression("^K\\d \\| b \\| ")).value(0).contains(
            QStringLiteral("| ") + yield + QStringLiteral(" |")))
            << "type " << type << ": its yield as typed, in its unit";
    }
}

// A page holds 55 lines below its headings; a group block (3 lines) goes
// to a new page when the lines left cannot hold it with its batches.
TEST(GrossMarginPages, LongGroupsContinueOnNewPagesWithTheirHeadings)
{
    struct Case {
        int firstGroup, secondGroup;
        bool secondOnNewPage;
    };
    // With 55 lines, a first group of 44 batches uses 3 + 44 = 47 and leaves 8. A second block
    // with 5 batches needs 3 + 5 = 8 and stays, while with 6 it needs 9 and moves. A first group
    // of 50 leaves 2, too few for the next block. A second group of 40 after 42 stays on the first
    // page and goes on past it.
    const Case cases[] = {{42, 40, false}, {44, 5, false}, {44, 6, true}, {50, 1, true}};
    for (const Case &c : cases) {
        PrintFixture f;
        GrossMarginReport r = test::EmptyReport(GrossMarginKind::PerBatch);
        GrossMarginGroup a{QStringLiteral("Första"), QStringLiteral("A"), {}};
        for (int i = 1; i <= c.firstGroup; ++i)
            a.Batches.push_back(test::PlainBatch(QStringLiteral("a%1").arg(i), 1));
        GrossMarginGroup b{QStringLiteral("Andra"), QStringLiteral("B"), {}};
        for (int i = 1; i <= c.secondGroup; ++i)
            b.Batches.push_back(test::PlainBatch(QStringLiteral("b%1").arg(i), 1));
        r.Groups = {a, b};
        WritePerBatchDocument(*f.form, r, QString(), 0, true);

        // Both indexes start at -1, so a group name that is never found cannot pass as being on
        // page 0.
        int first = -1, second = -1;
        f.recorder->FindText(QStringLiteral("Första"), &first);
        f.recorder->FindText(QStringLiteral("Andra"), &second);
        EXPECT_EQ(second, c.secondOnNewPage ? first + 1 : first)
            << c.firstGroup << "+" << c.secondGroup;
        // The continued page repeats the headings, with a blank line below.
        if (c.secondOnNewPage) {
            const QStringList rows = PageRows(f.recorder->Document()->pages[second]);
            ASSERT_GE(rows.size(), 4);
            EXPECT_TRUE(rows[0].startsWith(QStringLiteral("550L:Kultur"))) << rows[0].toStdString();
            // The group's name is the fourth row, after the two heading lines and the line below
            // them.
            EXPECT_EQ(rows[3], QStringLiteral("550L:Andra"));
        }
    }

    // One group of 60 batches: 53 batch lines fit below the group block.
    PrintFixture f;
    GrossMarginReport r = test::EmptyReport(GrossMarginKind::PerBatch);
    GrossMarginGroup a{QStringLiteral("Lång"), QStringLiteral("L"), {}};
    for (int i = 1; i <= 60; ++i)
        a.Batches.push_back(test::PlainBatch(QStringLiteral("n%1").arg(i), 1));
    r.Groups = {a};
    WritePerBatchDocument(*f.form, r, QString(), 0, true);
    int last = -1, next = -1;
    // Batch n53 is the last on page 0 and n54 opens page 1, so this single group breaks inside its
    // batch list.
    f.recorder->FindText(QStringLiteral("n53"), &last);
    f.recorder->FindText(QStringLiteral("n54"), &next);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(f.recorder->PageCount(), 8) << "two pages for each of the four passes";
    // The number after the colon runs across the passes up to 8, rather than starting again for
    // each pass.
    EXPECT_NE(f.recorder->FindText(QStringLiteral("Sida: 6:8")), nullptr)
        << "page numbers run across the passes";
}

// "Save as PDF" of a report: every written cell is in the file, on its
// page, against the edge it is aligned to.
TEST(GrossMarginPages, TheSavedPdfShowsEveryCellOnItsPageAtItsEdge)
{
    PrintFixture f;
    test::SwedishFormatGuard swedish;
    WritePerBatchDocument(*f.form, test::TwoBatchReport(GrossMarginKind::PerBatch),
                          QStringLiteral("per omgång"), 0, true);
    const PrintDocument &doc = *f.recorder->Document();
    const QString pdf = f.programFolder.file(QStringLiteral("bidrkalk.pdf"));
    // The PDF is written from the recorded document itself, so every text object checked below is
    // one that appears in the file.
    WritePdf(doc, pdf);
    const std::vector<test::PdfWord> words = test::ReadPdfWords(pdf);
    ASSERT_FALSE(words.empty()) << "pdftotext read nothing";
    // The last word read is on the last page, so the PDF holds as many pages with text as the
    // document has.
    EXPECT_EQ(words.back().page + 1, int(doc.pages.size()));

    // k turns the layout units of the print rectangles into PDF points, which are the units of the
    // word boxes.
    constexpr double k = test::PointsPerUnit;
    TextMeasurer measurer;
    // The width of the blanks a text starts or ends with, in points.
    const auto blanks = [&](const PrintObject &obj, bool atEnd) {
        const QString &line = obj.Line(0);
        qsizetype n = 0;
        while (n < line.size() && line[atEnd ? line.size() - 1 - n : n] == QLatin1Char(' '))
            ++n;
        return measurer.TextWidth(QString(n, QLatin1Char(' ')), obj.Style().font) * k;
    };
    int cells = 0;
    for (int p = 0; p < int(doc.pages.size()); ++p)
        for (const PrintObject &obj : doc.pages[p].objects) {
            if (obj.kind != PrintObjectKind::Text)
                continue;
            // The first line as laid out (a text too wide for its cell is cut).
            const QStringList parts =
                obj.Lines().front().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.isEmpty())
                continue;
            ++cells;
            const bool right = obj.Style().alignment == AlignRight;
            const auto found =
                std::find_if(words.begin(), words.end(), [&](const test::PdfWord &w) {
                    // A word belongs to the cell when its vertical middle lies within the
                    // rectangle, with 2 points of slack below, and its aligned edge is within half
                    // a point of the rectangle's edge less the blanks.
                    const double middle = (w.yMin + w.yMax) / 2;
                    return w.page == p && middle > obj.rect.top * k
                           && middle < obj.rect.bottom * k + 2
                           && (right ? std::abs(w.xMax - (obj.rect.right * k - blanks(obj, true)))
                                               < 0.5
                                           && w.text.endsWith(parts.last())
                                     : std::abs(w.xMin - (obj.rect.left * k + blanks(obj, false)))
                                               < 0.5
                                           && w.text.startsWith(parts.first()));
                });
            EXPECT_NE(found, words.end()) << "page " << p + 1 << ": " << obj.text.toStdString();
        }
    // More than 100 matched cells shows that the loop really walked the report's pages and did not
    // skip them all as empty.
    EXPECT_GT(cells, 100);
}

TEST(GrossMarginPages, PlanWithoutReportedBatchesWritesHeadingsAndZeroTotals)
{
    // With All set, the first page ends with an empty-area line after SUMMA, and without it the
    // page ends at SUMMA. Both variants still produce four pages.
    for (const bool all : {true, false}) {
        PrintFixture f;
        test::SwedishFormatGuard swedish;
        GrossMarginReport r = test::EmptyReport(GrossMarginKind::PerBatch);
        r.All = all;
        WritePerBatchDocument(*f.form, r, QStringLiteral("per omgång"), 0, true);
        ASSERT_EQ(f.recorder->PageCount(), 4);
        const QStringList rows = PageRows(f.recorder->Document()->pages[0]);
        // From the fourth row on, the page holds only a rule and the zero totals, with money per
        // area written as 0,00.
        EXPECT_EQ(
            rows.mid(3).join('\n').toStdString(),
            QStringList(
                {"----",
                 "500R:SUMMA 700R:0 850R:0 1000R:0 1170R:0 1340R:0 1510R:0 1680R:0 1830R:0,00 "
                 "1950R:0,00"})
                    .join('\n')
                    .toStdString()
                + (all ? "\n500R:TOMMA YTOR 1340R:0 1510R:0 1830R:0,00 1950R:0,00" : ""));
    }
}

TEST(GrossMarginPages, FieldCropPlansShowGrandAreaFiguresUnscaledAndNoEmptyAreas)
{
    PrintFixture f;
    test::SwedishFormatGuard swedish;
    GrossMarginReport r = test::EmptyReport(GrossMarginKind::PerBatch);
    // Production type 4 gets no empty-area line, even though fuel for empty areas is set. The 365
    // comparison days turn the area time of 210 into 0,6 on the batch and group lines.
    r.Produktionstyp = 4;
    r.ComparisonDays = 365;
    r.EmptyAreaFuel = 5000;
    r.Groups.push_back(
        {QStringLiteral("Morötter"), QStringLiteral("MO"), {test::PlainBatch("1", 4, 3)}});
    WritePerBatchDocument(*f.form, r, QString(), 0, true);
    EXPECT_EQ(f.recorder->FindText(QStringLiteral("TOMMA YTOR")), nullptr);
    const QStringList rows = PageRows(f.recorder->Document()->pages[0]);
    // Area time 3 x 70 = 210 unscaled; the net margin per sold unit
    // 3000 x 30 / (210 x 1,5), gross x 30 / 36. Per batch the area time is
    // 210 / 365 with one decimal; the group's margin per hectare
    // 3000 x 30 / (210 x 3), gross x 30 / 36, unscaled as its batch's. The batch's 3 ha stay hectares, under
    // "Areal ha", on its line, its group's and the sum.
    EXPECT_TRUE(rows.last().endsWith(QStringLiteral("1640R:210 1770R:286 1900R:238")))
        << rows.last().toStdString();
    // The sum line gives the area in hectares with three decimals, as the batch and group lines
    // do.
    EXPECT_TRUE(rows.last().startsWith(QStringLiteral("500R:SUMMA 700R:3,000 ha ")))
        << rows.last().toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("550L:MO 700R:3,000 ha 850R:0 1000R:0 1170R:12 000 "
                                             "1340R:690 1510R:3 000 1680R:0,6 1830R:143 "
                                             "1950R:119")))
        << Joined(rows).toStdString();
    // The batch line begins with K4, then the batch name 1. Its quantity, incomes, costs, margin
    // and area time are the same as on its group line.
    EXPECT_TRUE(rows.contains(QStringLiteral(
        "350L:K4 520L:1 700R:3,000 ha 850R:0 1000R:0 1170R:12 000 1340R:690 1510R:3 000 1680R:0,6 "
        "1830R:20 1950R:10")))
        << Joined(rows).toStdString();
}

} // namespace
} // namespace brumeo
