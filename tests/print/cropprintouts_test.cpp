// The crop text, batch and full crop printouts: what they print of a
// crop, its batches, rows, costs, lighting and template, where, and that
// nothing is cut.

#include "core/db/sqlhelpers.h"
#include "platform/db/dataset.h"
#include "print/crop/kltutskrift.h"
#include "print/crop/omgutskrift.h"
#include "print/crop/textutskrift.h"
#include "tests/print/printchecks.h"
#include "tests/print/printfixture.h"
#include "tests/support/swedishformat.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QRegularExpression>

#include <functional>

namespace brumeo {
namespace {

using test::CellRows;
using test::PrintFixture;

// A pot-plant crop "ROS" of three work rows (row 3 the harvest, 900 plants
// alive per 1000 at the end), its product "P1" priced at 2011-020.
class CropPrintout : public ::testing::Test {
protected:
    // Each fixture builds one crop in the plan's database, and the two datasets run on that same
    // connection. Tests then add batches and change rows with plain SQL before they print.
    CropPrintout() : crop(&f.plan.Conn()), batch(&f.plan.Conn())
    {
        // The pot type, code and comment are set by a separate UPDATE. The text printout's header
        // shows them as "Kruka | 12 cm | Kod | R1", and the comment "Rosor i kruka" as a line of
        // its own.
        f.plan.AddCrop({.IDK = QStringLiteral("ROS"), .Namn = QStringLiteral("Rosor"), .Sista = 3});
        f.plan.Conn().execute(QStringLiteral("UPDATE Klt SET KrukTyp = '12 cm', MGKod = 'R1',"
                                             " Kommentar = 'Rosor i kruka' WHERE IDK = 'ROS'"));
        // Row r takes steps[r - 1], so the rows print as 1 Start, 2 Kruka, 3 Sälj.
        const char *steps[] = {"Start", "Kruka", "Sälj"};
        // Rows 1 and 2 keep 1000 alive per 1000, and row 3 keeps 900. A batch of 12.5 (thousands)
        // therefore prints a start count of 12 500 and an end count of 12.5 × 900 = 11 250.
        for (int r = 1; r <= 3; ++r)
            f.plan.AddWorkRow({.IDK = QStringLiteral("ROS"),
                               .RadNr = r,
                               .Mom = QString::fromUtf8(steps[r - 1]),
                               .Skord = r == 3 ? 100.0 : 0.0,
                               .AktAntal = r == 3 ? 900.0 : 1000.0});
        f.plan.AddProduct(QStringLiteral("P1"));
        // The price is tied to time point 2011-020, the default harvest time of Batch(). A harvest
        // row at that time prints "12,50 | 6,00", and one at any other time gets no price.
        f.plan.AddPrice(QStringLiteral("P1"), QStringLiteral("2011-020"), 12.5, 6);
    }

    // Adds a batch of crop ROS and product P1 and returns its Recnum, which SetBatch and
    // SetRowComment use as the key. times holds one time point per work row. TmSStart is its first
    // entry and TmSSlut its last.
    int Batch(const char *ID, double Antal, std::vector<QString> times = {})
    {
        // With no times given, rows 1 to 3 fall on 2011-010, 2011-015 and 2011-020, so the harvest
        // row meets P1's price point.
        if (times.empty())
            times = {QStringLiteral("2011-010"), QStringLiteral("2011-015"),
                     QStringLiteral("2011-020")};
        return f.plan.AddBatch({.IDK = QStringLiteral("ROS"),
                                .ID = QString::fromUtf8(ID),
                                .IDP = QStringLiteral("P1"),
                                .TmSStart = times.front(),
                                .TmSSlut = times.back(),
                                .Antal = Antal,
                                .RowTimes = times});
    }

    // assignments is raw SQL set text, pasted in after SET. Only recnum is bound as a parameter.
    void SetBatch(int recnum, const QString &assignments)
    {
        f.plan.Conn().execute(QStringLiteral("UPDATE Omg SET ") + assignments
                                  + QStringLiteral(" WHERE Recnum = ?"),
                              {recnum});
    }

    // Sets the comment of one row of one batch, with OmgRnum pointing at the batch's Recnum.
    void SetRowComment(int recnum, int RadNr, const QString &comment)
    {
        f.plan.Conn().execute(
            QStringLiteral("UPDATE OmgRad SET Kommentar = ? WHERE OmgRnum = ? AND RadNr = ?"),
            {comment, recnum, RadNr});
    }

    // Reopens the query on each call, so the dataset sees every UPDATE made since the last call.
    // The returned reference is always the same member.
    const Dataset &Crop()
    {
        OpenSQL(crop, QStringLiteral("SELECT * FROM Klt WHERE IDK = 'ROS'"));
        return crop;
    }

    // Reopened on each call for the same reason as Crop(), bound to the one batch with this
    // Recnum.
    const Dataset &BatchRow(int recnum)
    {
        OpenSQL(batch, QStringLiteral("SELECT * FROM Omg WHERE Recnum = ?"), {recnum});
        return batch;
    }

    // page counts from 0 and picks a page of the document the recorder holds from the latest
    // print.
    QStringList Rows(int page = 0) const
    {
        return CellRows(f.recorder->Document()->pages[static_cast<std::size_t>(page)]);
    }

    // CutTexts lists the texts that did not fit their cells, so an empty list means every text
    // printed in full.
    void ExpectNothingCut() const
    {
        EXPECT_EQ(test::CutTexts(*f.recorder->Document()), QStringList());
    }

    PrintFixture f;
    // Sets the Swedish number form for the test's lifetime: a decimal comma and space-grouped
    // thousands, as in "12 500" and "12,50".
    test::SwedishFormatGuard swedish;
    Dataset crop, batch;
};

TEST_F(CropPrintout, TextsOfACropWithoutBatchTextsAreItsHeaderAndComment)
{
    // A batch counts as having text only if its comment or a row comment holds more than blanks.
    // Here both hold only blanks, so this batch adds no line.
    const int blank = Batch("b1", 2);
    SetBatch(blank, QStringLiteral("Kommentar = '   '")); // blanks only: no text
    SetRowComment(blank, 2, QStringLiteral("  "));
    TextUtskrift(*f.form, Crop(), 1, false);

    EXPECT_NE(f.recorder->FindText(QStringLiteral("Kulturdata för ROS")), nullptr);
    EXPECT_NE(f.recorder->FindText(QStringLiteral("Sida: 8:1")), nullptr);
    // The three rows are only the crop's header and comment, with no batch line after them.
    EXPECT_EQ(Rows(), (QStringList{"Namn: | Rosor | Kruka | 12 cm | Kod | R1",
                                   "Kulturtyp: | 1 | Husgrupp: | 0", "Rosor i kruka"}));
    ExpectNothingCut();
}

TEST_F(CropPrintout, ABatchWhoseOnlyTextIsARowCommentIsPrintedWithAllItsRows)
{
    const int b = Batch("11010", 12.5);
    SetRowComment(b, 2, QStringLiteral("Flytta till hus B"));
    SetBatch(b, QStringLiteral("Bild = 'x.jpg'"));
    // No WHERE on the batch, so row 1 of every batch gets a picture. Only this batch exists, and
    // its row 1 shows the mark "X".
    f.plan.Conn().execute(QStringLiteral("UPDATE OmgRad SET Bild = 'r.jpg' WHERE RadNr = 1"));
    TextUtskrift(*f.form, Crop(), 1, false);

    const QStringList rows = Rows();
    // Three header rows, the batch's line, then all three of its rows. Rows 1 and 3 are printed
    // even though only row 2 has a comment.
    ASSERT_EQ(rows.size(), 3 + 1 + 3) << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows[3], QStringLiteral("Omgång:  ROS11010 | Startantal: | 12 500   st | Slutantal: | "
                                      "11 250   st"));
    EXPECT_EQ(rows[4], QStringLiteral("1 | Start | 2011-010 | X"));
    EXPECT_EQ(rows[5], QStringLiteral("2 | Kruka | 2011-015 | Flytta till hus B"));
    EXPECT_EQ(rows[6], QStringLiteral("3 | Sälj | 2011-020 | 12,50 | 6,00"));
    ExpectNothingCut();
}

TEST_F(CropPrintout, AHarvestRowWithoutAPriceKeepsOneBlankCellForBothPrices)
{
    // The harvest falls on 2011-021, where P1 has no price, so row 3 prints without the two price
    // cells.
    const int b = Batch("b", 1, {QStringLiteral("2011-010"), QStringLiteral("2011-015"),
                                 QStringLiteral("2011-021")});
    SetBatch(b, QStringLiteral("Kommentar = 'ingen prisrad'"));
    SetRowComment(b, 3, QStringLiteral("sist"));
    TextUtskrift(*f.form, Crop(), 1, false);

    const PrintPage &page = f.recorder->Document()->pages[0];
    const PrintObject *time = f.recorder->FindText(QStringLiteral("2011-021"));
    ASSERT_NE(time, nullptr);
    // The cells after the time point: the blank for the prices, the picture
    // mark, the comment.
    std::vector<const PrintObject *> after;
    // Collects the cells on the time point's line that lie to its right.
    for (const PrintObject &o : page.objects)
        if (o.rect.top == time->rect.top && o.rect.left >= time->rect.right)
            after.push_back(&o);
    ASSERT_EQ(after.size(), 3u);
    // One blank 300 wide stands in for both price cells and starts right at the time cell's edge,
    // so the picture mark and the comment keep their columns.
    EXPECT_DOUBLE_EQ(after[0]->rect.width(), 300);
    EXPECT_DOUBLE_EQ(after[0]->rect.left, time->rect.right);
    EXPECT_EQ(after[2]->text, QStringLiteral("sist"));
}

// Large numbers are written in the program's one number form, grouped and
// whole, never in an exponent form: a count of ten million plants, costs
// of ten thousand and more.
TEST_F(CropPrintout, LargeCountsAndCostsAreWrittenInFull)
{
    // 10 000 thousand plants start and 10 000 × 900 = 9 000 000 end, both grouped with spaces.
    const int b = Batch("big", 10000);
    SetBatch(b, QStringLiteral("Kommentar = 'stor'"));
    TextUtskrift(*f.form, Crop(), 1, false);
    const QStringList rows = Rows();
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(rows[3], QStringLiteral("Omgång:  ROSbig | Startantal: | 10 000 000   st | "
                                      "Slutantal: | 9 000 000   st"));
    ExpectNothingCut();

    // Gnd is global state read by the printouts. The currency set here is the "kr" in the cost
    // units below.
    Gnd.Valuta = QStringLiteral("kr");
    // Gödsel 1234567.4 must print as "1 234 567", whole and grouped.
    f.plan.Conn().execute(QStringLiteral("UPDATE Klt SET Plantor = 12345, Godsel = 1234567.4,"
                                         " GodselProc = 12, Frakt = 10000, Forsaljning = 15"));
    KltUtskrift(*f.form, Crop(), 1, false);
    const QStringList costs = Rows();
    for (const char *row : {"Plantor: | 12 345   | kr/1000 plantor",
                            "Gödsel: | 1 234 567   | kr/1000 plantor | 12  %",
                            "Frakt: | 10 000   | kr/1000 st sålda", "Försäljning: | 15   | %"})
        EXPECT_TRUE(costs.contains(QString::fromUtf8(row)))
            << row << "\n" << costs.join(QLatin1Char('\n')).toStdString();
    // A digit, E and a digit would be an exponent form, such as 1.2E6.
    for (const QString &r : costs)
        EXPECT_FALSE(r.contains(QRegularExpression(QStringLiteral("\\dE\\d")))) << r.toStdString();
    ExpectNothingCut();
}

TEST_F(CropPrintout, BatchSheetShowsCountsCostsAndPhases)
{
    struct Case {
        const char *name;
        int MaxFlytt;
        // SQL set text for the two move points, applied to the batch before each case prints.
        const char *moves; // TmSDel1, TmSDel2
        QStringList phases;
    };
    // With no move points the phase lines carry no week span. With one move allowed, phase 2 runs
    // on to the last week, 11020. With two moves it ends at 11016, the week before the second move
    // at 2011-017.
    const Case cases[] = {
        {"without move points", 2, "TmSDel1 = NULL, TmSDel2 = NULL",
         {"11010 | 11020 | A 1 | och CO2", "B 2 | Start | 2011-011 | 2011-012",
          "Slut | 2011-018 | 2011-019"}},
        {"one move allowed", 1, "TmSDel1 = '2011-014', TmSDel2 = '2011-017'",
         {"11010 | 11013 | A 1 | och CO2", "11014 | 11020 | B 2 | Start | 2011-011 | 2011-012",
          "11017 | 11020 | Slut | 2011-018 | 2011-019"}},
        {"two moves allowed", 2, "TmSDel1 = '2011-014', TmSDel2 = '2011-017'",
         {"11010 | 11013 | A 1 | och CO2", "11014 | 11016 | B 2 | Start | 2011-011 | 2011-012",
          "11017 | 11020 | Slut | 2011-018 | 2011-019"}},
    };
    const int b = Batch("11010·11020", 10, {QStringLiteral("2011-010"), QStringLiteral("2011-015"),
                                           QStringLiteral("2011-020")});
    // Utfall 85 and row 3's 900 per 1000 give the forecast 10 × 900 × 0.85 = 7 650. Royalty 250
    // prints as "250 kr".
    SetBatch(b, QStringLiteral("Utfall = 85, EgnaPlant = 1, Royalty = 250, HusVal0 = 'A 1',"
                               " HusVal1 = 'B 2', TmSBel1b = '2011-011', TmSBel2b = '2011-012',"
                               " TmSBel1s = '2011-018', TmSBel2s = '2011-019',"
                               " Kommentar = 'Vår'"));
    // All cases reuse the one batch. Each case sets MaxFlytt and both move points again, so no
    // case depends on the one before it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Gnd.MaxFlytt = static_cast<std::uint8_t>(c.MaxFlytt);
        SetBatch(b, QString::fromLatin1(c.moves));
        // Each print replaces the recorder's document, so Rows() and FindText see only this case.
        OmgUtskrift(*f.form, Crop(), BatchRow(b), 1, false);
        EXPECT_NE(f.recorder->FindText(QStringLiteral("Omgångsdata för ROS11010·11020")), nullptr);
        const QStringList rows = Rows();
        ASSERT_GE(rows.size(), 10) << rows.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(rows[0], QStringLiteral("Startantal: | 10 000   st | Egna plantor"));
        EXPECT_EQ(rows[1], QStringLiteral("Slutantal: | 9 000   st | Royalty: | 250  kr | "
                                          "Prisgrupp:"));
        // 85 per cent of 9 000 alive at the end.
        EXPECT_EQ(rows[2], QStringLiteral("Säljprognos: | 7 650   st | Utfall:  85  %  säljs | P1"));
        EXPECT_EQ(rows[3], QStringLiteral("Vår"));
        // The phases are the sheet's last three rows, compared line by line.
        EXPECT_EQ(rows.mid(rows.size() - 3), c.phases);
        ExpectNothingCut();
    }
}

// Half a unit of a batch, its rows all alive at the end: the batch sheet and
// the crop texts count it in its crop type's unit, hectares as hectares.
// Half a unit of each type, 90 its yield: the counts in the type's unit
// and the sales forecast in the unit sold (90 % of 500 plants, boxes or
// plants sold; 90 kg a m² of 500 m², 90 kg a hectare of half a hectare,
// 90 pieces a bed metre of 500 bed metres).
TEST_F(CropPrintout, StartAndEndCountsAreInTheCropTypesUnit)
{
    const struct {
        int type;
        const char *count;
        const char *forecast;
    } cases[] = {{1, "500   st", "450   st"},       {2, "500   m²", "45 000   kg"},
                 {4, "0,500   ha", "45   kg"},     {5, "500   lådor", "450   st"},
                 {6, "500   sängm", "45 000   st"}, {8, "500   pl", "450   st"}};
    // No WHERE clause, so every work row now keeps 1000 alive and the end count equals the start
    // count.
    f.plan.Conn().execute(QStringLiteral("UPDATE ArbRad SET AktAntal = 1000"));
    // 0.5 of a unit prints as 500 in the type's unit, except hectares, which print as "0,500 ha".
    const int b = Batch("b", 0.5);
    SetBatch(b, QStringLiteral("Kommentar = 'halv', Utfall = 90"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // No WHERE clause, but ROS is the only crop, so this sets its type.
        f.plan.Conn().execute(QStringLiteral("UPDATE Klt SET KulturTyp = ?"), {c.type});
        const QString count = QString::fromUtf8(c.count);
        OmgUtskrift(*f.form, Crop(), BatchRow(b), 1, false);
        QStringList rows = Rows();
        ASSERT_GE(rows.size(), 2);
        EXPECT_EQ(rows[0].toStdString(), (QStringLiteral("Startantal: | ") + count).toStdString());
        // Takes only the label and the count, the first two " | " cells. The rest of the row
        // differs by type.
        EXPECT_EQ(rows[1].section(QStringLiteral(" | "), 0, 1).toStdString(),
                  (QStringLiteral("Slutantal: | ") + count).toStdString());
        EXPECT_EQ(rows[2].section(QStringLiteral(" | "), 0, 1).toStdString(),
                  (QStringLiteral("Säljprognos: | ") + QString::fromUtf8(c.forecast)).toStdString());
        // The crop text printout is run again for each type. Its row 3 is the batch line, which
        // shows the same count twice because start and end are equal.
        TextUtskrift(*f.form, Crop(), 1, false);
        rows = Rows();
        ASSERT_GE(rows.size(), 4);
        EXPECT_EQ(rows[3].toStdString(),
                  QStringLiteral("Omgång:  ROSb | Startantal: | %1 | Slutantal: | %1")
                      .arg(count)
                      .toStdString());
    }
}

TEST_F(CropPrintout, SalesForecastIsTheShareSoldOfTheEndCount)
{
    f.plan.Conn().execute(QStringLiteral("UPDATE ArbRad SET AktAntal = 1000"));
    // All rows keep 1000 alive, so the end count is 10 000 and the forecast is 85 % of it, 8 500.
    const int b = Batch("b", 10);
    SetBatch(b, QStringLiteral("Utfall = 85"));
    OmgUtskrift(*f.form, Crop(), BatchRow(b), 1, false);
    EXPECT_EQ(Rows()[2], QStringLiteral("Säljprognos: | 8 500   st | Utfall:  85  %  säljs | P1"));
    // An empty or 0 cost leaves a blank 420 wide, the cells after it in place.
    const PrintObject *group = f.recorder->FindText(QStringLiteral("Prisgrupp:"));
    ASSERT_NE(group, nullptr);
    // No royalty is set here, so its cell is the 420-wide blank. "Prisgrupp:" still lands at the
    // sum of the cell widths before it.
    EXPECT_DOUBLE_EQ(group->rect.left, 150 + 170 + 250 + 100 + 400 + 420 + 100);
}

} // namespace
} // namespace brumeo

namespace brumeo {
namespace {

// The template "ROS" of the fixture's crop with its three rows; row 1 with
// Intervals season intervals (k-th: weeks k..k, k + 1 weeks).
int AddTemplate(PrintFixture &f, int Intervals)
{
    // The template spans rows 1 to 3 with row 2 as its first part, and is tied to product P1.
    const int odl = f.plan.AddTemplate({.IDK = QStringLiteral("ROS"),
                                        .IDP = QStringLiteral("P1"),
                                        .Start = 1,
                                        .Slut = 3,
                                        .Del1 = 2});
    // Utfall 82.6 prints rounded as "83 %".
    f.plan.Conn().execute(QStringLiteral("UPDATE Odl SET Utfall = 82.6, EgnaPlant = 1,"
                                         " HusVal0 = 'A 1', Bel1b = 1, Bel1s = 3"
                                         " WHERE Recnum = ?"),
                          {odl});
    // Each row gets one interval, weeks 1 to 53 with value 2, printed as "1- | 53:  | 2".
    for (int r = 1; r <= 3; ++r)
        f.plan.AddTemplateRow(odl, QStringLiteral("0"), QStringLiteral("ROS"), r, 1, 53, 2);
    // Interval k of row 1 covers week k to week k with value k + 1. For example, k = 40 prints
    // "40- | 40:  | 41". With Intervals 1 the loop does not run.
    for (int k = 2; k <= Intervals; ++k)
        f.plan.Conn().execute(QStringLiteral("UPDATE OdlRad SET Frm%1 = ?, Tom%1 = ?, Vec%1 = ?"
                                             " WHERE RadNr = 1")
                                  .arg(k),
                              {k, k, k + 1});
    return odl;
}

TEST_F(CropPrintout, FullCropOfAForestPlantHasNoWorkRowTableButItsTemplateRowsShowThem)
{
    // Type 5 drops the work row table ("Beskrivning"), but the template rows still list every work
    // row.
    f.plan.Conn().execute(QStringLiteral("UPDATE Klt SET KulturTyp = 5"));
    AddTemplate(f, 1);
    // The batch only fills the batch list on page 2.
    Batch("b1", 2);
    KltUtskrift(*f.form, Crop(), 1, false);

    // Page 1 holds the crop. Page 2 starts with "Odlingsmall" and also carries the batch list.
    ASSERT_EQ(f.recorder->PageCount(), 2) << "the template on a page of its own";
    EXPECT_EQ(f.recorder->FindText(QStringLiteral("Beskrivning")), nullptr);
    const QStringList rows = Rows(1);
    const QStringList head = rows.mid(0, 5);
    EXPECT_EQ(head, (QStringList{"Odlingsmall", "Rad | Moment | S | Utvecklingstider",
                                 "1 | Start | 1- | 53:  | 2", "2 | Kruka | 1- | 53:  | 2",
                                 "3 | Sälj | S | 1- | 53:  | 2"}))
        << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Prisgrupp | P1 | Egna plantor | Markn. min. | 0,000")));
    EXPECT_TRUE(rows.contains(QStringLiteral("% att sälja | 83  % | Markn. max. | 0,000")));
    EXPECT_TRUE(rows.contains(QStringLiteral("Omgångar av Rosor           (kod: ROS )")));
    EXPECT_NE(f.recorder->FindText(QStringLiteral("Sida: 8:2")), nullptr);
    ExpectNothingCut();
}

// The batch list of the full crop printout writes each quantity with its
// crop type's unit: a bare "0,500" read as plants in thousands for a pot
// plant and as hectares for a field crop.
TEST_F(CropPrintout, FullCropBatchListWritesEachQuantityWithItsUnit)
{
    AddTemplate(f, 1);
    Batch("b1", 0.5);
    const struct {
        int type;
        const char *quantity;
    } cases[] = {{1, "500   st"}, {3, "500   m²"}, {4, "0,500   ha"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        f.plan.Conn().execute(QStringLiteral("UPDATE Klt SET KulturTyp = ?"), {c.type});
        KltUtskrift(*f.form, Crop(), 1, false);
        // The batch list ends the printout, so it is on the last page.
        const QStringList rows = Rows(f.recorder->PageCount() - 1);
        // The batch's list line starts with "1 | 1 | b1". Its fifth cell, index 4, is the
        // quantity.
        const auto line = std::find_if(rows.begin(), rows.end(), [](const QString &r) {
            return r.startsWith(QStringLiteral("1 | 1 | b1"));
        });
        ASSERT_NE(line, rows.end()) << rows.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(line->section(QStringLiteral(" | "), 4, 4).trimmed().toStdString(), c.quantity)
            << line->toStdString();
        ExpectNothingCut();
    }
}

TEST_F(CropPrintout, FortyFilledSeasonIntervalsTakeFiveLinesOfNineNineNineNineAndFour)
{
    // Row 1 gets 40 intervals, so it wraps onto continuation lines.
    AddTemplate(f, 40);
    KltUtskrift(*f.form, Crop(), 1, false);
    const QStringList rows = Rows(1);
    const qsizetype first = rows.indexOf(QStringLiteral("1 | Start | 1- | 53:  | 2"));
    ASSERT_EQ(first, -1) << "row 1 has more intervals";
    qsizetype at = -1;
    // Keeps the last line starting with "1 | Start | ", the first line of row 1 in the template.
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].startsWith(QStringLiteral("1 | Start | ")))
            at = i;
    ASSERT_GE(at, 0) << rows.join(QLatin1Char('\n')).toStdString();
    // Each interval writes one "- | ", so counting them gives the intervals on a line.
    const auto intervals = [&](qsizetype i) { return rows[i].count(QStringLiteral("- | ")); };
    EXPECT_EQ(intervals(at), 9);
    EXPECT_EQ(intervals(at + 1), 9);
    EXPECT_EQ(intervals(at + 2), 9);
    EXPECT_EQ(intervals(at + 3), 9);
    EXPECT_EQ(intervals(at + 4), 4);
    // 9 + 9 + 9 + 9 + 4 = 40, so the fifth line ends with interval 40. The next line starts row 2.
    EXPECT_TRUE(rows[at + 4].endsWith(QStringLiteral("40- | 40:  | 41")));
    EXPECT_TRUE(rows[at + 5].startsWith(QStringLiteral("2 | Kruka")));
    // Continuation lines are indented by 400.
    const PrintObject *cont = f.recorder->FindText(QStringLiteral("10-"));
    ASSERT_NE(cont, nullptr);
    EXPECT_DOUBLE_EQ(cont->rect.left, 150 + 400);
    ExpectNothingCut();
}

TEST_F(CropPrintout, FullCropWithoutTemplateEndsAfterTheLightingOnOnePage)
{
    Gnd.Valuta = QStringLiteral("kr");
    // CO2 0 leaves its cost out, so the CO2 row shows only "30 %".
    f.plan.Conn().execute(QStringLiteral("UPDATE Klt SET Godsel = 120, GodselSats = 'G1',"
                                         " GodselProc = 40, CO2 = 0, CO2Proc = 30"));
    // One lighting week, week 5, with a zero in tim1 and in ppm2.
    f.plan.Insert(QStringLiteral("Belysn"), {{"HGrupp", "0"}, {"IDK", "ROS"}, {"Vecka", 5},
                                             {"tim1", 0}, {"ppm1", 800}, {"tim2", 12},
                                             {"ppm2", 0}});
    // A batch exists, yet without a template no batch list heading is printed.
    Batch("b1", 2);
    KltUtskrift(*f.form, Crop(), 1, false);
    ASSERT_EQ(f.recorder->PageCount(), 1);
    EXPECT_EQ(f.recorder->FindText(QStringLiteral("Omgångar av Rosor           (kod: ROS )")),
              nullptr);
    const QStringList rows = Rows();
    EXPECT_TRUE(rows.contains(QStringLiteral("Gödsel: | 120   | kr/1000 plantor | G1 | 40  %")))
        << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("CO2: | 30  %")));
    EXPECT_TRUE(rows.contains(QStringLiteral("Belysning och CO2")));
    // tim1 0 shows "0", ppm2 0 a blank.
    EXPECT_TRUE(rows.contains(QStringLiteral("5 | 0 | 800 | 12")));
    ExpectNothingCut();
}

// What a reader of the saved PDF sees of each of the three crop printouts.
TEST_F(CropPrintout, EachCropPrintoutSavedAsPdfShowsItsHeadingsAndValues)
{
    AddTemplate(f, 1);
    const int b = Batch("11010", 12.5);
    SetRowComment(b, 2, QStringLiteral("Flytta till hus B"));
    // HusVal0 gives the batch sheet something to show under "Ytor".
    SetBatch(b, QStringLiteral("Kommentar = 'Vårens omgång', HusVal0 = 'A 1'"));
    struct Case {
        const char *file;
        std::function<void()> print;
        std::vector<const char *> shown;
    };
    const Case cases[] = {
        {"texter.pdf", [&] { TextUtskrift(*f.form, Crop(), 1, false); },
         {"Kulturdata för ROS", "Rosor i kruka", "ROS11010", "Flytta till hus B",
          "12 500"}},
        {"omgang.pdf", [&] { OmgUtskrift(*f.form, Crop(), BatchRow(b), 1, false); },
         {"Omgångsdata för ROS11010", "Startantal:", "Säljprognos:", "Vårens omgång", "Ytor"}},
        {"kultur.pdf", [&] { KltUtskrift(*f.form, Crop(), 1, false); },
         {"Rosor", "Odlingsmall", "Utvecklingstider", "Omgångar av Rosor", "Sälj"}},
    };
    // Each case prints anew and reads the text of the PDF written to its own file in the program
    // folder.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        c.print();
        const QString text = test::PdfText(*f.recorder->Document(),
                                           f.programFolder.file(QString::fromLatin1(c.file)));
        for (const char *want : c.shown)
            EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n"
                                                                << text.toStdString();
    }
}

} // namespace
} // namespace brumeo
