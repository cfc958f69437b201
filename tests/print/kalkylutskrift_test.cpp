// The gross-margin sheet of one batch: its head block, prices and share of
// the second quality in both languages of the display, cost rows, area
// block and the cells whose divisor is 0.

#include "core/model/gmresult.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "economy/calc/gmdisplay.h"
#include "print/crop/kalkylutskrift.h"
#include "tests/print/printchecks.h"
#include "tests/print/printfixture.h"
#include "tests/support/swedishformat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace brumeo {
namespace {

using test::CellRows;
using test::PrintFixture;

class GrossMarginSheet : public ::testing::Test {
protected:
    GrossMarginSheet()
    {
        f.plan.AddCrop({.IDK = QStringLiteral("ROS"), .Namn = QStringLiteral("Rosor")});
        f.plan.Conn().execute(QStringLiteral("UPDATE Klt SET Kommentar = 'Rosor i kruka'"));
        recnum = f.plan.AddBatch({.IDK = QStringLiteral("ROS"),
                                  .ID = QStringLiteral("11010"),
                                  .TmSStart = QStringLiteral("2011-010"),
                                  .TmSSlut = QStringLiteral("2011-020")});
        Gnd.KalkRubDel1[1] = QStringLiteral("Intäkter");
        Gnd.KalkRubDel1[8] = QStringLiteral("Arbete");
        Gnd.GN[kGNWorkRows].N = 1;
        CurrentWorkRows[1].AktAntal = 900;
        CurrentCrop = KltType{};
        CurrentCrop.ID = QStringLiteral("ROS");
        CurrentCrop.KulturTyp = 1;
        CurrentBatch = OmgType{};
        OmgType &b = CurrentBatch;
        b.Recnum = recnum;
        b.RNum = 1;
        b.IDK = QStringLiteral("ROS");
        b.ID = QStringLiteral("11010");
        b.IDP = QStringLiteral("P1");
        b.Antal = 2;
        b.Utfall = 90;
        b.Proc1 = 80;
        b.Pris1 = 15;
        b.Pris2 = 10;
        b.PrisOK = true;
        b.Intakt = 30000;
        b.Arbete = 5000;
        b.TB = 12000;
        b.ArbetsSumma = 40;
        b.ArealSummaN = 500;
        b.ArealSummaB = 550;
        b.NettoTB = 20;
        b.BruttoTB = 18;
        b.EtikettKost = 900;
    }

    // The engine's block as a calculation of the batch leaves it.
    static GMResultType Calculated()
    {
        GMResultType g;
        g.Rnum = CurrentBatch.RNum;
        return g;
    }

    void Print(bool english)
    {
        view = BuildGMDisplay(Calculated(), true, english);
        KalkylUtskrift(*f.form, view, 1, false);
    }

    QStringList Rows() const { return CellRows(f.recorder->Document()->pages[0]); }

    // The row that starts with the text.
    QString Row(const QString &first) const
    {
        for (const QString &r : Rows())
            if (r.startsWith(first))
                return r;
        return QString();
    }

    PrintFixture f;
    test::SwedishFormatGuard swedish;
    int recnum = 0;
    GMDisplayView view;
};

TEST_F(GrossMarginSheet, HeadBlockPricesAndShareFollowTheDisplayInBothLanguages)
{
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english);
        CurrentBatch.EgnaPlant = true;
        Print(english);
        EXPECT_NE(f.recorder->FindText(QStringLiteral("Kalkyl för ROS11010")), nullptr);
        const QStringList rows = Rows();
        ASSERT_GE(rows.size(), 6) << rows.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(rows[0], QStringLiteral("Startantal: | 2 000   st | Egna plantor | 1:a kval | "
                                          "2:a kval | Medel"));
        EXPECT_EQ(rows[1], QStringLiteral("Slutantal: | 1 800   st | Prognospris | ") + view.Label14
                               + QStringLiteral(" | ") + view.Label15 + QStringLiteral(" | ")
                               + view.Label20);
        EXPECT_EQ(rows[2], QStringLiteral("Säljprognos: | 1 620   st | Säljprognos:  90  %  säljs | "
                                          "TB=0 pris | ")
                               + view.Label10 + QStringLiteral(" | ") + view.Label21
                               + QStringLiteral(" | ") + view.Label23);
        // The share of the second quality comes from the batch, whatever the
        // language of the display.
        EXPECT_TRUE(rows[3].startsWith(QStringLiteral("Andel 2:a kval.: | 20,0   % | Förs.svinn:  ")))
            << rows[3].toStdString();
        EXPECT_EQ(rows[4], QStringLiteral("Rosor i kruka"));
        EXPECT_EQ(test::CutTexts(*f.recorder->Document()), QStringList());
    }
}

// Half a unit of a pot plant, a greenhouse vegetable and a field crop: the
// head block and the amount headings count the batch in its type's unit,
// hectares as hectares, and the sales forecast is the yield of that many
// units (90 % of 450 plants alive, 90 kg a m² of 500 m², 90 kg a hectare
// of half a hectare).
TEST_F(GrossMarginSheet, TheQuantityIsWrittenInTheCropTypesUnit)
{
    const struct {
        int type;
        const char *head;     // the head block's first cells
        const char *quantity; // the amount headings' quantity
        const char *forecast; // the sales forecast's cells
    } cases[] = {
        {1, "Startantal: | 500   st", "500   plantor", "Säljprognos: | 405   st |"},
        {2, "Odlingsyta: | 500   m²", "500 m²", "Säljprognos: | 45 000   kg |"},
        {4, "Odlingsyta: | 0,500   ha | Egna plantor", "0,500 ha", "Säljprognos: | 45   kg |"},
    };
    CurrentBatch.Antal = 0.5;
    CurrentBatch.EgnaPlant = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        CurrentCrop.KulturTyp = c.type;
        Print(false);
        EXPECT_TRUE(Rows()[0].startsWith(QString::fromUtf8(c.head))) << Rows()[0].toStdString();
        EXPECT_NE(f.recorder->FindText(QString::fromUtf8(c.quantity)), nullptr);
        EXPECT_TRUE(Rows()[2].startsWith(QString::fromUtf8(c.forecast))) << Rows()[2].toStdString();
    }
}

// The head block's prices stand right under their headings "1:a kval",
// "2:a kval" and "Medel", the last ending at the right margin, whatever
// room the texts before them take: crop types whose head lines differ,
// with the display in either language; the captions start together and end
// before the prices.
TEST_F(GrossMarginSheet, HeadBlockPricesStandUnderTheirHeadingsWithinThePage)
{
    for (const int type : {1, 4, 7}) {
        for (const bool english : {false, true}) {
            SCOPED_TRACE(testing::Message() << "type " << type << (english ? " English" : ""));
            CurrentCrop.KulturTyp = type;
            CurrentBatch.Utfall = 12345.5; // the longest yield texts
            Print(english);
            const PrintPage &page = f.recorder->Document()->pages[0];
            const auto at = [&](const char *text) {
                const PrintObject *o = f.recorder->FindText(QString::fromUtf8(text));
                EXPECT_NE(o, nullptr) << text;
                return o ? o->rect : PrintRect{};
            };
            const PrintRect headings[] = {at("1:a kval"), at("2:a kval"), at("Medel")};
            EXPECT_DOUBLE_EQ(headings[2].right, 2020) << "the right margin";
            const double captionLeft = at("Prognospris").left;
            for (const char *caption : {"Prognospris", "TB=0 pris", "Självkostnadspris"}) {
                const PrintRect c = at(caption);
                EXPECT_DOUBLE_EQ(c.left, captionLeft) << caption;
                std::vector<PrintRect> prices;
                for (const PrintObject &o : page.objects)
                    if (o.kind == PrintObjectKind::Text && o.rect.top == c.top
                        && o.rect.left >= c.right)
                        prices.push_back(o.rect);
                ASSERT_EQ(prices.size(), 3u) << caption;
                std::sort(prices.begin(), prices.end(),
                          [](const PrintRect &a, const PrintRect &b) { return a.left < b.left; });
                for (std::size_t k = 0; k < 3; ++k) {
                    EXPECT_DOUBLE_EQ(prices[k].left, headings[k].left) << caption << k;
                    EXPECT_DOUBLE_EQ(prices[k].right, headings[k].right) << caption << k;
                }
            }
            EXPECT_EQ(test::CutTexts(*f.recorder->Document()), QStringList());
        }
    }
}

TEST_F(GrossMarginSheet, CostRowsGiveTotalPer1000AndPerUnitOfYield)
{
    Print(false);
    // 30 000 per 1000 of 2 000 plants; per 1000 sold: 30 000 x 100 / 90.
    EXPECT_EQ(Row(QStringLiteral("INTÄKTER")),
              QStringLiteral("INTÄKTER | 60 000 kr | 30 000 kr | 33 333 kr"));
    EXPECT_EQ(Row(QStringLiteral("TÄCKNINGSBIDRAG")),
              QStringLiteral("TÄCKNINGSBIDRAG | 24 000 kr | 12 000 kr | 13 333 kr"));
    EXPECT_EQ(Row(QStringLiteral("Arbetstimmar")),
              QStringLiteral("Arbetstimmar | 80,0 tim | 40,0 tim | 44,4 tim"));
    EXPECT_EQ(Row(QStringLiteral("Täckningsbidrag / tim")),
              QStringLiteral("Täckningsbidrag / tim | 300,00 | kr"));
    // Harvest-bound costs per plant sold: 900 / (90 x 10).
    EXPECT_EQ(Row(QStringLiteral("Skördebundna")),
              QStringLiteral("Skördebundna kostnader | 1,00 |   kr/såld planta"));
}

TEST_F(GrossMarginSheet, CuttingsShowMotherPlantHeadingsAndTheirRevenueInParentheses)
{
    CurrentCrop.KulturTyp = 7;
    CurrentBatch.IntaktExt = 0;
    Print(false);
    const QStringList rows = Rows();
    // Cuttings sold: 2 thousand mother plants, 900 alive, 90 cuttings each;
    // the head block's sales forecast counts the same cuttings.
    EXPECT_TRUE(rows.contains(QStringLiteral("162 000   sålda | plantor | sticklingar")))
        << rows.join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(rows.size(), 3);
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("Slutantal: | 1 800   st |")))
        << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("Säljprognos: | 162 000   st |")))
        << rows[2].toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("2 000   plantor | moder- | sålda")));
    EXPECT_EQ(Row(QStringLiteral("INTÄKTER")),
              QStringLiteral("INTÄKTER | ( 60 000 kr ) | ( 30 000 kr ) | ( 333 kr )"));
    EXPECT_EQ(Row(QStringLiteral("   internförsäljning")), QString());
}

// The plant cost row of a batch on own plants is in parentheses, the
// sheet's texts stay Swedish and whole with the display in either language.
TEST_F(GrossMarginSheet, OwnPlantsPutThePlantCostRowInParenthesesInBothLanguages)
{
    struct Case {
        bool own;
        bool english;
        const char *row;
    };
    const Case cases[] = {
        {false, false, "Plantor | 200 kr | 100 kr | 111 kr"},
        {true, false, "Plantor | ( 200 kr ) | ( 100 kr ) | ( 111 kr )"},
        {true, true, "Plantor | ( 200 kr ) | ( 100 kr ) | ( 111 kr )"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        CurrentBatch.EgnaPlant = c.own;
        view = BuildGMDisplay(Calculated(), true, c.english);
        view.CalcRows[12] = CalcRowType{QStringLiteral("Plantor"), 100, true, false};
        KalkylUtskrift(*f.form, view, 1, false);
        QString plants;
        for (const QString &r : Rows())
            if (r.trimmed().startsWith(QStringLiteral("Plantor |")))
                plants = r.trimmed();
        EXPECT_EQ(plants, QString::fromUtf8(c.row))
            << Rows().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Row(QStringLiteral("Startantal:")).contains(QStringLiteral("Egna plantor")),
                  c.own);
        EXPECT_EQ(test::CutTexts(*f.recorder->Document()), QStringList());
    }
}

// Cuttings with the display in English: the price cells carry the display's
// English texts, nothing is cut, the own-use revenue stays in parentheses.
TEST_F(GrossMarginSheet, CuttingsInEnglishKeepTheDisplaysPriceTextsWhole)
{
    CurrentCrop.KulturTyp = 7;
    CurrentBatch.IntaktExt = 0;
    Print(true);
    const QStringList rows = Rows();
    ASSERT_GE(rows.size(), 3) << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(rows[1].endsWith(view.Label14 + QStringLiteral(" | ") + view.Label15))
        << rows[1].toStdString();
    EXPECT_EQ(Row(QStringLiteral("INTÄKTER")),
              QStringLiteral("INTÄKTER | ( 60 000 kr ) | ( 30 000 kr ) | ( 333 kr )"));
    EXPECT_EQ(test::CutTexts(*f.recorder->Document()), QStringList());
}

TEST_F(GrossMarginSheet, QuotientsWithAZeroDivisorAreBlank)
{
    CurrentBatch.ArbetsSumma = 0;
    CurrentBatch.ArealSummaN = 0;
    Gnd.TBKrav[0] = 25;
    Print(false);
    EXPECT_EQ(Row(QStringLiteral("Täckningsbidrag / tim")),
              QStringLiteral("Täckningsbidrag / tim | kr"));
    EXPECT_EQ(Row(QStringLiteral("Inlagt")),
              QStringLiteral("Inlagt Täckningsbidragkrav / dygns·m² | kr | 25,00 | kr"));

    const QString text = test::PdfText(*f.recorder->Document(),
                                       f.programFolder.file(QStringLiteral("kalkyl.pdf")));
    for (const char *want : {"Kalkyl för ROS11010", "SÄRKOSTNADER", "TÄCKNINGSBIDRAG",
                             "Inlagt Täckningsbidragkrav / dygns·m²"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
}

} // namespace
} // namespace brumeo
