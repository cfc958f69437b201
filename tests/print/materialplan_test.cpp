// The material plans: the need the plan's batches bring through their
// crops' material sets, purchases and counts, recorded consumption, the
// balances, and the pages of one article and of a group.

#include "core/model/planloader.h"
#include "core/time/timeaxis.h"
#include "print/material/materialplan.h"
#include "tests/print/printchecks.h"
#include "tests/print/printfixture.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::PrintFixture;

// Group "G" with pots "KRUKA" and labels "ETIK". Crops K1 and K2 (pot
// plants) both use pot set "S" (one pot a plant) and label set "E" (two
// labels a plant sold); their batches are of product P: K1 1000 plants
// started at slot 12, K2 500 started at 14, each harvested at 16 with
// 90 % outcome.
class MaterialPlanTest : public ::testing::Test {
protected:
    MaterialPlanTest()
    {
        f.AddSettingsRows();
        f.plan.AddProduct(QStringLiteral("P"), QStringLiteral("Pelargon"), true);
        f.plan.AddPrice(QStringLiteral("P"), test::AxisText(10), 10);
        f.plan.Insert(QStringLiteral("MaterialGrupp"), {{"GruppKod", QStringLiteral("G")}});
        Article(QStringLiteral("KRUKA"), QStringLiteral("G"), test::AxisText(10), 0);
        Article(QStringLiteral("ETIK"), QStringLiteral("G"), test::AxisText(10), 500);
        Set(QStringLiteral("S"), QStringLiteral("KRUKA"), 1);
        Set(QStringLiteral("E"), QStringLiteral("ETIK"), 2);
        for (const char *crop : {"K1", "K2"}) {
            f.plan.AddCrop({.IDK = QString::fromLatin1(crop), .KulturTyp = 1, .Sista = 2});
            f.plan.Conn().execute(
                QStringLiteral("UPDATE Klt SET KrukSats = 'S', EtikettSats = 'E' WHERE IDK = ?"),
                {QString::fromLatin1(crop)});
            f.plan.AddWorkRow({.IDK = QString::fromLatin1(crop), .RadNr = 1});
            f.plan.AddWorkRow(
                {.IDK = QString::fromLatin1(crop), .RadNr = 2, .Skord = 100, .Ettor = 100});
        }
        Batch(QStringLiteral("K1"), 1, 12);
        Batch(QStringLiteral("K2"), 0.5, 14);
    }

    void Article(const QString &Kod, const QString &Grupp, const QVariant &InvDag,
                 const QVariant &IngLager)
    {
        f.plan.Insert(QStringLiteral("MaterialArt"), {{"Kod", Kod},
                                                      {"Namn", Kod.toLower()},
                                                      {"GruppKod", Grupp},
                                                      {"InvDag", InvDag},
                                                      {"IngLager", IngLager},
                                                      {"Svinn", 0.0}});
    }

    void Set(const QString &Kod, const QString &Art, double antal)
    {
        f.plan.Insert(QStringLiteral("MaterialSats"), {{"Kod", Kod}});
        f.plan.Insert(QStringLiteral("MaterialRad"),
                      {{"SatsKod", Kod}, {"ArtKod", Art}, {"ArtAntal", antal}});
    }

    void Batch(const QString &IDK, double Antal, int start)
    {
        f.plan.AddBatch({.IDK = IDK,
                         .IDP = QStringLiteral("P"),
                         .TmSStart = test::AxisText(start),
                         .TmSSlut = test::AxisText(16),
                         .Antal = Antal,
                         .Utfall = 90,
                         .RowTimes = {test::AxisText(start), test::AxisText(16)}});
        f.plan.Conn().execute(QStringLiteral("UPDATE Omg SET RelAvk = 1"));
    }

    void Load()
    {
        DataModule3->ReadAccessData();
        DataModule3->LoadPriNames(true);
        DataModule3->LoadKltNames(true);
        DataModule3->LoadOmgNames(true);
    }

    // "need/consumption/budget/balance" of each row, from slot first on.
    static QStringList Figures(const std::vector<MaterialPlanRow> &rows)
    {
        QStringList out;
        for (const MaterialPlanRow &r : rows)
            out << QStringLiteral("%1 %2/%3/%4/%5")
                       .arg(r.TmSW)
                       .arg(r.Planbehov)
                       .arg(r.Forbrukn)
                       .arg(r.Budget)
                       .arg(r.Saldo);
        return out;
    }

    PrintFixture f;
    test::SwedishFormatGuard swedish;
    test::ScriptedMessages messages;
};

TEST_F(MaterialPlanTest, PotsFallOnTheStartLabelsOnTheHarvest)
{
    Load();
    const auto rows = MaterialPlanRows(test::AxisText(10), test::AxisText(11), test::AxisText(17), QStringLiteral("KRUKA"), 0);
    EXPECT_EQ(Figures(rows), QStringList({
                                 test::AxisText(10) + QStringLiteral(" 0/0/0/0"),
                                 test::AxisText(11) + QStringLiteral(" 0/0/0/0"),
                                 test::AxisText(12) + QStringLiteral(" 1/0/0/-1"),
                                 test::AxisText(13) + QStringLiteral(" 0/0/0/-1"),
                                 test::AxisText(14) + QStringLiteral(" 0.5/0/0/-1.5"),
                                 test::AxisText(15) + QStringLiteral(" 0/0/0/-1.5"),
                                 test::AxisText(16) + QStringLiteral(" 0/0/0/-1.5"),
                                 test::AxisText(17) + QStringLiteral(" 0/0/0/-1.5"),
                             }));
    const auto labels = MaterialPlanRows(test::AxisText(10), test::AxisText(16), test::AxisText(16), QStringLiteral("ETIK"), 0);
    ASSERT_EQ(labels.size(), 7u);
    EXPECT_GT(labels.back().Planbehov, 0);
}

TEST_F(MaterialPlanTest, CountResetsBalanceAndProductionCountsOncePerProduct)
{
    // 300 bought at 12, 100 counted at 14 (a count replaces the balance),
    // 0 counted at 15; recorded production of P: 1000 at 13.
    f.plan.Insert(QStringLiteral("MaterialPris"), {{"MatKod", QStringLiteral("ETIK")},
                                                   {"TmSTPkt", test::AxisText(12)},
                                                   {"Mgd", 300.0}});
    f.plan.Insert(QStringLiteral("MaterialPris"), {{"MatKod", QStringLiteral("ETIK")},
                                                   {"TmSTPkt", test::AxisText(14)},
                                                   {"InvMgd", 100.0}});
    f.plan.Insert(QStringLiteral("MaterialPris"), {{"MatKod", QStringLiteral("ETIK")},
                                                   {"TmSTPkt", test::AxisText(15)},
                                                   {"InvMgd", 0.0}});
    f.plan.Insert(QStringLiteral("Pris"), {{"ProduktKod", QStringLiteral("P")},
                                           {"TmSPeriod", test::AxisText(13)},
                                           {"ProdKval1", 1000.0}});
    Load();
    const auto rows = MaterialPlanRows(test::AxisText(11), test::AxisText(11), test::AxisText(16), QStringLiteral("ETIK"), 0);
    ASSERT_EQ(rows.size(), 6u);
    // Two crops of product P, yet its 1000 recorded plants count once:
    // 1000 x 2 labels / 1000.
    EXPECT_DOUBLE_EQ(rows[2].Forbrukn, 2);
    EXPECT_DOUBLE_EQ(rows[1].Saldo, 300);
    EXPECT_DOUBLE_EQ(rows[2].Saldo, 298);
    EXPECT_DOUBLE_EQ(rows[3].Saldo, 100);
    EXPECT_DOUBLE_EQ(rows[4].Saldo, 0);
    // Up to the last recorded consumption the planned need is budget.
    EXPECT_DOUBLE_EQ(rows[1].Planbehov, 0);
    // The product's selection mark is the user's and stays as it was.
    Statement st =
        f.plan.Conn().prepare(QStringLiteral("SELECT Vald FROM Produkter WHERE ProduktKod = 'P'"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnInt(0), 1);
}

// The dates are the Mondays of the plan's weeks (2011 weeks 12 and 13).
TEST_F(MaterialPlanTest, ArticlePageListsFromVBegWithBlanksAndDates)
{
    Load();
    Material(*f.form, test::AxisText(10), test::AxisText(12), test::AxisText(13), QStringLiteral("KRUKA"), 0, 0, 1, false);
    const QStringList rows = test::AllCellRows(*f.recorder->Document());
    EXPECT_EQ(rows, QStringList({
                        QStringLiteral("Tidpkt | Ing. lager | Inköp | Svinn | Budget | Planbehov | "
                                       "Förbrukn. | Saldo | Datum"),
                        test::AxisText(12) + QStringLiteral(" | 1 | -1 | 21 mars "),
                        test::AxisText(13) + QStringLiteral(" | -1 | 28 mars "),
                    }));
    EXPECT_EQ(test::CutTexts(*f.recorder->Document()), QStringList());
    const QString pdf =
        test::PdfText(*f.recorder->Document(), f.programFolder.path() + QStringLiteral("/m.pdf"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Materialplan KRUKA")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Planbehov")));
}

TEST_F(MaterialPlanTest, GroupOfEightArticlesContinuesOnAFurtherPage)
{
    for (int i = 1; i <= 6; ++i)
        Article(QStringLiteral("A%1").arg(i), QStringLiteral("G"), test::AxisText(10), 10 * i);
    Load();
    MaterialSumma(*f.form, test::AxisText(12), test::AxisText(13), QStringLiteral("G"), 0, 1, false);
    const auto &pages = f.recorder->Document()->pages;
    ASSERT_EQ(pages.size(), 2u);
    const QStringList first = test::CellRows(pages[0]);
    const QStringList second = test::CellRows(pages[1]);
    EXPECT_EQ(first[0], QStringLiteral("Tidpkt | A1 | A2 | A3 | A4 | A5 | A6"));
    EXPECT_EQ(first[1], test::AxisText(12) + QStringLiteral(" | 10 | 20 | 30 | 40 | 50 | 60"));
    EXPECT_EQ(second[0], QStringLiteral("Tidpkt | ETIK | KRUKA"));
    EXPECT_EQ(second[1], test::AxisText(12) + QStringLiteral(" | 500 | -1"));
    EXPECT_EQ(second[2], test::AxisText(13) + QStringLiteral(" | 500 | -1"));
    EXPECT_EQ(test::CutTexts(*f.recorder->Document()), QStringList());
    const QString pdf =
        test::PdfText(*f.recorder->Document(), f.programFolder.path() + QStringLiteral("/g.pdf"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Materialplan G")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("KRUKA")));
}

TEST_F(MaterialPlanTest, GroupArticleWithoutOpeningStockStopsItBeforeAnything)
{
    Article(QStringLiteral("BAND"), QStringLiteral("G"), test::AxisText(10), QVariant());
    Load();
    MaterialSumma(*f.form, test::AxisText(12), test::AxisText(13), QStringLiteral("G"), 0, 1, false);
    EXPECT_FALSE(f.recorder->Document());
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown().front().text, QStringLiteral("Ingående lager måste anges för BAND band"));
}

} // namespace
} // namespace brumeo
