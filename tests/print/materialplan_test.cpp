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

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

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

    // A purchase row of the article at a slot: a quantity bought ("Mgd") or
    // a stock count ("InvMgd").
    void PriceRow(const QString &Art, int slot, const char *column, double value)
    {
        f.plan.Insert(QStringLiteral("MaterialPris"),
                      {{"MatKod", Art}, {"TmSTPkt", test::AxisText(slot)}, {column, value}});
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
    const auto rows = MaterialPlanRows({QStringLiteral("KRUKA"), test::AxisText(10)}, test::AxisText(11),
                                       test::AxisText(17));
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
    const auto labels = MaterialPlanRows({QStringLiteral("ETIK"), test::AxisText(10)}, test::AxisText(16),
                                         test::AxisText(16));
    ASSERT_EQ(labels.size(), 7u);
    EXPECT_GT(labels.back().Planbehov, 0);
}

// An opening stock is never left out: a stocktaking time point before the
// time axis (its start cut off later) enters on the axis's first period, one
// that is no period of the axis on the period after it. Pots: 500 in stock,
// a need of 1 at slot 12.
TEST_F(MaterialPlanTest, AnOpeningStockOffTheAxisEntersOnTheNextPeriod)
{
    Load();
    const struct {
        QString InvDag;
        int firstSlot;               // the first row of the plan
        std::vector<double> balances; // from that row on
    } cases[] = {
        {QStringLiteral("2010-040"), 1, {500, 500}},
        {QStringLiteral("2011-01"), 9, {0, 500, 500, 499}}, // between 2011-009 and 2011-010
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.InvDag.toStdString());
        const auto rows = MaterialPlanRows({QStringLiteral("KRUKA"), c.InvDag, 500},
                                           test::AxisText(c.firstSlot), test::AxisText(12));
        ASSERT_GE(rows.size(), c.balances.size());
        ASSERT_EQ(rows.front().TmSW, test::AxisText(c.firstSlot));
        for (std::size_t i = 0; i < c.balances.size(); ++i)
            EXPECT_DOUBLE_EQ(rows[i].Saldo, c.balances[i]) << i;
        EXPECT_DOUBLE_EQ(rows.back().Saldo, 499);
    }
}

TEST_F(MaterialPlanTest, CountResetsBalanceAndProductionCountsOncePerProduct)
{
    // 300 bought at 12, 100 counted at 14 (a count replaces the balance),
    // 0 counted at 15; recorded production of P: 1000 at 13.
    PriceRow(QStringLiteral("ETIK"), 12, "Mgd", 300.0);
    PriceRow(QStringLiteral("ETIK"), 14, "InvMgd", 100.0);
    PriceRow(QStringLiteral("ETIK"), 15, "InvMgd", 0.0);
    f.plan.Insert(QStringLiteral("Pris"), {{"ProduktKod", QStringLiteral("P")},
                                           {"TmSPeriod", test::AxisText(13)},
                                           {"ProdKval1", 1000.0}});
    Load();
    const auto rows = MaterialPlanRows({QStringLiteral("ETIK"), test::AxisText(11)}, test::AxisText(11),
                                       test::AxisText(16));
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

// One article through both printouts: the article's page and its column in
// the group's page show one balance, row for row. Pots: 500 in opening
// stock, 300 bought at 13, 200 counted at 15; the need is 2 at 12 (K1) and
// 1 at 14 (K2). A stocktaking time point before the window carries its
// opening stock into the first row; one inside the window adds it there.
TEST_F(MaterialPlanTest, TheArticleAndTheGroupPlanShowTheSameBalance)
{
    f.plan.Conn().execute(QStringLiteral("UPDATE MaterialRad SET ArtAntal = 2 WHERE SatsKod = 'S'"));
    PriceRow(QStringLiteral("KRUKA"), 13, "Mgd", 300.0);
    PriceRow(QStringLiteral("KRUKA"), 15, "InvMgd", 200.0);
    Load();
    const struct {
        int InvDag;
        QStringList balances; // slots 11..16
        int openingRow;       // the printed row that shows the opening stock, or -1
    } cases[] = {
        {10, {"500", "498", "798", "797", "200", "200"}, -1},
        {13, {"0", "-2", "798", "797", "200", "200"}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.InvDag);
        f.plan.Conn().execute(
            QStringLiteral("UPDATE MaterialArt SET InvDag = ?, IngLager = 500 WHERE Kod = 'KRUKA'"),
            {test::AxisText(c.InvDag)});

        Material(*f.form, test::AxisText(c.InvDag), 500, test::AxisText(11), test::AxisText(16),
                 QStringLiteral("KRUKA"), 0, 0, 1, false);
        const QStringList article = test::AllCellRows(*f.recorder->Document()).mid(1);
        MaterialSumma(*f.form, test::AxisText(11), test::AxisText(16), QStringLiteral("G"), 0, 1,
                      false);
        const QStringList group = test::AllCellRows(*f.recorder->Document());
        ASSERT_EQ(group.value(0), QStringLiteral("Tidpkt | ETIK | KRUKA"));

        QStringList fromArticle, fromGroup;
        for (const QString &row : article) // the balance stands before the date
            fromArticle << row.split(QStringLiteral(" | ")).end()[-2];
        for (const QString &row : group.mid(1))
            fromGroup << row.split(QStringLiteral(" | ")).value(2);
        EXPECT_EQ(fromArticle, c.balances);
        EXPECT_EQ(fromGroup, c.balances);
        if (c.openingRow >= 0) { // "Ing. lager" and "Inköp" on the stocktaking row
            EXPECT_TRUE(article.value(c.openingRow).startsWith(test::AxisText(c.InvDag)
                                                               + QStringLiteral(" | 500 | 300 | ")))
                << article.value(c.openingRow).toStdString();
        }
    }
    EXPECT_EQ(messages.Count(), 0);
}

// The dates are the Mondays of the plan's weeks (2011 weeks 12 and 13).
TEST_F(MaterialPlanTest, ArticlePageListsFromVBegWithBlanksAndDates)
{
    Load();
    Material(*f.form, test::AxisText(10), 0, test::AxisText(12), test::AxisText(13), QStringLiteral("KRUKA"), 0, 0, 1, false);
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

// A group plan that cannot be made prints nothing and says why.
TEST_F(MaterialPlanTest, AGroupPlanRefusedPrintsNothingAndNamesTheCause)
{
    Article(QStringLiteral("BAND"), QStringLiteral("G"), test::AxisText(10), QVariant());
    f.plan.Insert(QStringLiteral("MaterialGrupp"), {{"GruppKod", QStringLiteral("TOM")}});
    Load();
    const struct {
        const char *group, *message;
    } cases[] = {
        {"G", "Ingående lager måste anges för BAND band"},
        {"TOM", "Materialgruppen TOM har inga artiklar."},
    };
    for (const auto &c : cases) {
        messages.Clear();
        MaterialSumma(*f.form, test::AxisText(12), test::AxisText(13), QString::fromLatin1(c.group),
                      0, 1, false);
        EXPECT_FALSE(f.recorder->Document()) << c.group;
        ASSERT_EQ(messages.Shown().size(), 1u) << c.group;
        EXPECT_EQ(messages.Shown().front().text, QString::fromUtf8(c.message));
    }
}

// Lanes 1 and 2 each grow a crop BAS (one code, two crops) with a pot a
// plant and two labels a plant sold, lane 1 a batch of 1000 plants, lane 2
// one of 2000, both started at slot 12 and sold whole at 16. With all lanes
// current each crop counts its own lane's batch once; with one lane current
// (the question to set the lane to 0 answered No) the pots and the labels
// alike count that lane's batch alone.
TEST(MaterialPlanOfLanes, PotsAndLabelsCountTheSameBatches)
{
    test::PrintFixture f;
    test::ScriptedMessages messages;
    f.AddSettingsRows();
    f.plan.AddProduct(QStringLiteral("P"), QStringLiteral("Pelargon"), true);
    f.plan.Insert(QStringLiteral("MaterialGrupp"), {{"GruppKod", QStringLiteral("G")}});
    for (const char *art : {"KRUKA", "ETIK"})
        f.plan.Insert(QStringLiteral("MaterialArt"), {{"Kod", QString::fromLatin1(art)},
                                                      {"GruppKod", QStringLiteral("G")},
                                                      {"InvDag", test::AxisText(10)},
                                                      {"IngLager", 0.0}});
    const std::pair<const char *, double> sets[] = {{"KRUKA", 1}, {"ETIK", 2}};
    for (const auto &[art, antal] : sets) {
        f.plan.Insert(QStringLiteral("MaterialSats"), {{"Kod", QString::fromLatin1(art)}});
        f.plan.Insert(QStringLiteral("MaterialRad"), {{"SatsKod", QString::fromLatin1(art)},
                                                      {"ArtKod", QString::fromLatin1(art)},
                                                      {"ArtAntal", antal}});
    }
    const std::pair<const char *, double> lanes[] = {{"1", 1}, {"2", 2}};
    for (const auto &[lane, antal] : lanes) {
        const QString group = QString::fromLatin1(lane);
        f.plan.AddHouseGroup(group);
        f.plan.AddGroupMember(group, f.plan.AddHouse({.ID = group}), 1);
        f.plan.AddCrop({.HGrupp = group, .IDK = QStringLiteral("BAS"), .KulturTyp = 1, .Sista = 2});
        f.plan.AddWorkRow({.HGrupp = group, .IDK = QStringLiteral("BAS"), .RadNr = 1});
        f.plan.AddWorkRow({.HGrupp = group,
                           .IDK = QStringLiteral("BAS"),
                           .RadNr = 2,
                           .Skord = 100,
                           .Ettor = 100});
        f.plan.AddBatch({.HGrupp = group,
                         .IDK = QStringLiteral("BAS"),
                         .IDP = QStringLiteral("P"),
                         .TmSStart = test::AxisText(12),
                         .TmSSlut = test::AxisText(16),
                         .Antal = antal,
                         .RowTimes = {test::AxisText(12), test::AxisText(16)}});
    }
    f.plan.Conn().execute(
        QStringLiteral("UPDATE Klt SET KrukSats = 'KRUKA', EtikettSats = 'ETIK'"));
    const struct {
        const char *group;
        double pots, labels; // thousands, at slots 12 and 16
    } cases[] = {{"0", 3, 6}, {"1", 1, 2}, {"2", 2, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group);
        Gnd.AktHusGrupp = QString::fromLatin1(c.group);
        f.plan.WriteHeader();
        DataModule3->ReadAccessData();
        DataModule3->LoadPriNames(true);
        DataModule3->LoadKltNames(true);
        DataModule3->LoadOmgNames(true);
        const auto need = [&](const char *art, int slot) {
            for (const MaterialPlanRow &r : MaterialPlanRows(
                     {QString::fromLatin1(art), test::AxisText(10)}, test::AxisText(11),
                     test::AxisText(17)))
                if (r.TmSW == test::AxisText(slot))
                    return r.Planbehov;
            return -1.0;
        };
        EXPECT_DOUBLE_EQ(need("KRUKA", 12), c.pots);
        EXPECT_DOUBLE_EQ(need("ETIK", 16), c.labels);
    }
    EXPECT_EQ(messages.Count(), 0);
}

// Labels (two a plant) of 1000-plant pot-plant batches sold whole at their
// last row, on plans of weeks, months and days from the start of 2026 (a
// year of 53 ISO weeks): every batch's need of 2000 labels (2 thousand)
// falls on its last period, a day plan's batch of 400 days (past the 321
// periods one sales series holds) counted like the shorter ones. The
// article's page prints the need on that period's row.
TEST(MaterialPlanOverTheYear, EveryBatchNeedsItsLabelsOnItsLastPeriod)
{
    struct Case {
        const char *plan;
        test::PrintAxis axis;
        std::vector<std::pair<const char *, const char *>> batches; // start, last period
        QString VEnd;
        std::map<QString, double> need; // by period, where not 0
    };
    const Case cases[] = {
        {"weeks across the new year",
         {.year = 2026,
          .first = 1,
          .count = 200,
          .perYear = 53,
          .planStartSlot = 1,
          .planLength = 60},
         {{"2026-050", "2027-002"}, {"2026-040", "2026-053"}},
         QStringLiteral("2027-010"),
         {{QStringLiteral("2026-053"), 2}, {QStringLiteral("2027-002"), 2}}},
        {"months across the new year",
         {.year = 2026,
          .first = 1,
          .count = 60,
          .perYear = 12,
          .planStartSlot = 1,
          .planLength = 24},
         {{"2026-011", "2027-002"}, {"2026-003", "2026-012"}},
         QStringLiteral("2027-006"),
         {{QStringLiteral("2026-012"), 2}, {QStringLiteral("2027-002"), 2}}},
        {"days, batches of 100, 321 and 400 days",
         {.year = 2026,
          .first = 1,
          .count = 800,
          .perYear = 366,
          .planStartSlot = 1,
          .planLength = 405},
         {{"2026-100", "2026-199"}, {"2026-001", "2026-321"}, {"2026-001", "2027-035"}},
         QStringLiteral("2027-060"),
         {{QStringLiteral("2026-199"), 2},
          {QStringLiteral("2026-321"), 2},
          {QStringLiteral("2027-035"), 2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plan);
        test::PrintFixture f(c.axis);
        test::ScriptedMessages messages;
        f.AddSettingsRows();
        f.plan.AddProduct(QStringLiteral("P"), QStringLiteral("Pelargon"), true);
        f.plan.Insert(QStringLiteral("MaterialGrupp"), {{"GruppKod", QStringLiteral("G")}});
        f.plan.Insert(QStringLiteral("MaterialArt"), {{"Kod", QStringLiteral("ETIK")},
                                                      {"GruppKod", QStringLiteral("G")},
                                                      {"InvDag", QStringLiteral("2026-001")},
                                                      {"IngLager", 0.0}});
        f.plan.Insert(QStringLiteral("MaterialSats"), {{"Kod", QStringLiteral("E")}});
        f.plan.Insert(QStringLiteral("MaterialRad"), {{"SatsKod", QStringLiteral("E")},
                                                      {"ArtKod", QStringLiteral("ETIK")},
                                                      {"ArtAntal", 2.0}});
        f.plan.AddCrop({.IDK = QStringLiteral("K"), .KulturTyp = 1, .Sista = 2});
        f.plan.Conn().execute(QStringLiteral("UPDATE Klt SET EtikettSats = 'E' WHERE IDK = 'K'"));
        f.plan.AddWorkRow({.IDK = QStringLiteral("K"), .RadNr = 1});
        f.plan.AddWorkRow({.IDK = QStringLiteral("K"), .RadNr = 2, .Skord = 100, .Ettor = 100});
        for (const auto &[start, last] : c.batches)
            f.plan.AddBatch({.IDK = QStringLiteral("K"),
                             .IDP = QStringLiteral("P"),
                             .TmSStart = QString::fromLatin1(start),
                             .TmSSlut = QString::fromLatin1(last),
                             .RowTimes = {QString::fromLatin1(start), QString::fromLatin1(last)}});
        DataModule3->ReadAccessData();
        DataModule3->LoadPriNames(true);
        DataModule3->LoadKltNames(true);
        DataModule3->LoadOmgNames(true);

        const QString VBeg = TimeAxis[1].TmSW;
        std::map<QString, double> need;
        for (const MaterialPlanRow &r :
             MaterialPlanRows({QStringLiteral("ETIK"), VBeg}, VBeg, c.VEnd))
            if (r.Planbehov != 0)
                need[r.TmSW] = r.Planbehov;
        EXPECT_EQ(need, c.need);

        Material(*f.form, VBeg, 0, VBeg, c.VEnd, QStringLiteral("ETIK"), 0, 0, 1, false);
        const QStringList rows = test::AllCellRows(*f.recorder->Document());
        for (const auto &[period, amount] : c.need) {
            const QStringList row = rows.filter(QRegularExpression(QLatin1Char('^') + period));
            ASSERT_EQ(row.size(), 1) << period.toStdString();
            EXPECT_TRUE(row.front().startsWith(period + QStringLiteral(" | 2 | ")))
                << row.front().toStdString();
        }
        EXPECT_EQ(messages.Count(), 0);
    }
}

} // namespace
} // namespace brumeo
