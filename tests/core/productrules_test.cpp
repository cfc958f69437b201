#include "core/rules/productrules.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "platform/db/silentabort.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// A week plan with an axis of 60 weeks from 2011-001, the plan starting at
// 2011-005, and product ROS with lines for 2011-010 and 2011-012.
class ProductRulesTest : public ::testing::Test {
protected:
    ProductRulesTest()
    {
        plan.AddTimeAxis(2011, 1, 60, 53, 5);
        plan.AddProduct(QStringLiteral("ROS"), QStringLiteral("Rosor"));
        plan.AddProduct(QStringLiteral("TUL"), QStringLiteral("Tulpaner"));
        plan.AddPrice(QStringLiteral("ROS"), QStringLiteral("2011-010"), 12.5, 8);
        plan.AddPrice(QStringLiteral("ROS"), QStringLiteral("2011-012"), 13, 9);
        conn().execute(QStringLiteral(
            "UPDATE Pris SET PlanKval1 = 400, Svinn = 3, MinSale = 10, MaxSale = 90, "
            "ProdKval1 = 7 WHERE TmSPeriod = '2011-010'"));
        ProductRules = ProductRuleState{};
        prod().Open();
        pris().Open();
        prod().Locate(QStringLiteral("ProduktKod"), QStringLiteral("ROS"));
    }
    ~ProductRulesTest() override { ProductRules = ProductRuleState{}; }

    Connection &conn() { return plan.Conn(); }
    Dataset &prod() { return plan.Mast().TbProd; }
    Dataset &pris() { return plan.Mast().TbPris; }
    QString Text(const char *field)
    {
        return pris().FieldByName(QString::fromLatin1(field)).AsString().trimmed();
    }
    double Number(const char *field)
    {
        return pris().FieldByName(QString::fromLatin1(field)).AsFloat();
    }
    int Lines(const QString &product)
    {
        return conn()
            .queryValue(QStringLiteral("SELECT COUNT(*) FROM Pris WHERE ProduktKod = ?"), {product})
            .toInt();
    }

    test::FixturePlan plan;
    test::ScriptedMessages messages;
};

TEST_F(ProductRulesTest, FirstLineOfAProductStartsAtThePlanStartWithZeroPrices)
{
    // The planned quantities and discard share are those last remembered.
    pris().Locate(QStringLiteral("TmSPeriod"), QStringLiteral("2011-010"));
    pris().Insert();
    pris().Cancel();
    prod().Locate(QStringLiteral("ProduktKod"), QStringLiteral("TUL"));
    ASSERT_TRUE(pris().IsEmpty());
    pris().Insert();
    EXPECT_EQ(Text("ProduktKod"), QStringLiteral("TUL"));
    EXPECT_EQ(Text("TmSPeriod"), QStringLiteral("2011-005"));
    EXPECT_EQ(Number("Pris1"), 0.0);
    EXPECT_EQ(Number("MaxSale"), 0.0);
    EXPECT_EQ(Number("ProdKval1"), 0.0);
    EXPECT_EQ(Number("PlanKval1"), 400.0);
    EXPECT_EQ(Number("Svinn"), 3.0);
    pris().Post();
    EXPECT_EQ(Lines(QStringLiteral("TUL")), 1);
}

TEST_F(ProductRulesTest, APriceLineMustNameOneFreePeriodOfTheAxis)
{
    // Slow mode: the new line waits for its period.
    pris().Last();
    pris().Append();
    EXPECT_EQ(Text("TmSPeriod"), QString());
    EXPECT_EQ(Number("Pris1"), 13.0); // from the line the cursor was on

    // Off the axis (week 54 does not exist; 2015 is past the axis): refused
    // with the reason and the axis' range, the line open for correction.
    for (const char *period : {"2011-054", "2015-001"}) {
        pris().FieldByName(QStringLiteral("TmSPeriod")).SetValue(QString::fromLatin1(period));
        EXPECT_THROW(pris().Post(), SilentAbort) << period;
        EXPECT_EQ(pris().State(), DatasetState::Insert) << period;
        ASSERT_EQ(messages.Count(), 1) << period;
        EXPECT_EQ(messages.Last().text,
                  QStringLiteral("Denna tidpunkt är ej definierad!\n"
                                 "Tidsaxeln går från 2011-001 till 2012-008."));
        messages.Clear();
    }
    // A period the product has: refused with a note, whatever the answer.
    pris().FieldByName(QStringLiteral("TmSPeriod")).SetValue(QStringLiteral("2011-012"));
    EXPECT_THROW(pris().Post(), SilentAbort);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Pris för denna vecka finns redan!"));
    EXPECT_EQ(messages.Last().type, MsgDlgType::Information);
    EXPECT_EQ(Lines(QStringLiteral("ROS")), 2);

    // A free period posts; an empty one drops the line.
    pris().FieldByName(QStringLiteral("TmSPeriod")).SetValue(QStringLiteral("2011-013"));
    pris().Post();
    EXPECT_EQ(Lines(QStringLiteral("ROS")), 3);
    pris().Append();
    pris().FieldByName(QStringLiteral("TmSPeriod")).SetValue(QStringLiteral("    -   "));
    EXPECT_THROW(pris().Post(), SilentAbort);
    EXPECT_EQ(pris().State(), DatasetState::Browse);
    EXPECT_EQ(Lines(QStringLiteral("ROS")), 3);

    // Editing a line without moving it posts as usual.
    pris().Locate(QStringLiteral("TmSPeriod"), QStringLiteral("2011-012"));
    pris().Edit();
    pris().FieldByName(QStringLiteral("Pris1")).SetValue(14.0);
    pris().Post();
    EXPECT_EQ(conn()
                  .queryValue(QStringLiteral("SELECT Pris1 FROM Pris WHERE TmSPeriod = '2011-012'"))
                  .toDouble(),
              14.0);
}

// A minimum sale above a maximum that limits the sales would make the LP
// plan infeasible: such a line is refused when posted, with the message,
// and stays open; a maximum of 0 or 99999 limits nothing.
TEST_F(ProductRulesTest, AMinimumSaleAboveALimitingMaximumIsRefused)
{
    const struct {
        double min, max;
        bool refused;
    } cases[] = {{50, 40, true},     {40, 40, false},      {50, 0, false},
                 {50, 99999, false}, {99999, 99998, true}, {0, 0, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " " << c.max);
        messages.Clear();
        ASSERT_TRUE(pris().Locate(QStringLiteral("TmSPeriod"), QStringLiteral("2011-012")));
        pris().Edit();
        pris().FieldByName(QStringLiteral("MinSale")).SetValue(c.min);
        pris().FieldByName(QStringLiteral("MaxSale")).SetValue(c.max);
        if (c.refused) {
            EXPECT_THROW(pris().Post(), SilentAbort);
            EXPECT_EQ(pris().State(), DatasetState::Edit);
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_TRUE(messages.Last().text.startsWith(QStringLiteral("Minsta försäljning (")))
                << messages.Last().text.toStdString();
            pris().Cancel();
        } else {
            pris().Post();
            EXPECT_EQ(messages.Count(), 0);
        }
        EXPECT_EQ(
            conn()
                .queryValue(QStringLiteral("SELECT MinSale FROM Pris WHERE TmSPeriod = '2011-012'"))
                .toDouble(),
            c.refused ? 0.0 : c.min);
        conn().execute(QStringLiteral("UPDATE Pris SET MinSale = 0 WHERE TmSPeriod = '2011-012'"));
        pris().Requery();
    }
}

TEST_F(ProductRulesTest, FastLinesTakeTheirPeriodFromTheAxis)
{
    ProductRules.FastPriceRows = true;
    QStringList announced;
    QObject::connect(&plan.Mast(), &TMastData::PriceRowPeriodSet,
                     [&](const QString &period) { announced << period; });
    // Moving down from the last line: the week after it, with its values.
    pris().Last();
    pris().Append();
    EXPECT_EQ(Text("TmSPeriod"), QStringLiteral("2011-013"));
    EXPECT_EQ(announced, QStringList{QStringLiteral("2011-013")});
    EXPECT_EQ(Number("Pris1"), 13.0);
    pris().Post();

    // In place before 2011-012: the week before it, which is free.
    pris().Locate(QStringLiteral("TmSPeriod"), QStringLiteral("2011-012"));
    pris().Insert();
    EXPECT_EQ(Text("TmSPeriod"), QStringLiteral("2011-011"));
    pris().Post();

    // Before 2011-012 again: 2011-011 exists now, so no line is made.
    pris().Locate(QStringLiteral("TmSPeriod"), QStringLiteral("2011-012"));
    EXPECT_THROW(pris().Insert(), SilentAbort);
    EXPECT_EQ(pris().State(), DatasetState::Browse);
    EXPECT_EQ(Lines(QStringLiteral("ROS")), 4);
}

TEST_F(ProductRulesTest, NoFastLineForTheLastTwoPeriodsOfTheAxis)
{
    // Axis 2011-001 .. 2012-008 (60 weeks; 2011 has 52): 2012-007 is the
    // last but one.
    plan.AddPrice(QStringLiteral("ROS"), QStringLiteral("2012-007"), 1);
    pris().Requery();
    ProductRules.FastPriceRows = true;
    pris().Last();
    EXPECT_THROW(pris().Append(), SilentAbort);
    pris().Insert(); // in place: the axis-end note, the line left empty
    EXPECT_EQ(Text("TmSPeriod"), QString());
    EXPECT_EQ(messages.Last().text, QStringLiteral("Tidsaxeln slut"));
    EXPECT_EQ(messages.Last().caption, QStringLiteral("Tidsaxeln slut"));
    EXPECT_THROW(pris().Post(), SilentAbort);
    EXPECT_EQ(Lines(QStringLiteral("ROS")), 3);
}

TEST_F(ProductRulesTest, DeletingAProductAsksAndTakesItsLines)
{
    messages.Answer(ModalResult::No);
    EXPECT_THROW(prod().Delete(), SilentAbort);
    EXPECT_EQ(Lines(QStringLiteral("ROS")), 2);
    messages.Answer(ModalResult::Yes);
    prod().Delete();
    EXPECT_EQ(Lines(QStringLiteral("ROS")), 0);
    EXPECT_TRUE(
        conn()
            .queryValue(QStringLiteral("SELECT ProduktKod FROM Produkter WHERE ProduktKod = 'ROS'"))
            .isNull());
    EXPECT_EQ(messages.Shown().front().text,
              QStringLiteral("Ta bort Produkt och tillhörande prislinjer?"));
}

// Batches and templates that sell the product lose their income with it:
// the grower reads how many before the question, in either language.
TEST_F(ProductRulesTest, DeletingAProductInUseSaysHowManyBatchesAndTemplatesSellIt)
{
    plan.AddCrop({.IDK = QStringLiteral("K")});
    for (const char *product : {"ROS", "ROS", "TUL"})
        plan.AddBatch({.IDK = QStringLiteral("K"),
                       .IDP = QString::fromLatin1(product),
                       .TmSStart = QStringLiteral("2011-010"),
                       .TmSSlut = QStringLiteral("2011-020")});
    plan.AddTemplate({.IDK = QStringLiteral("K"), .IDP = QStringLiteral("ROS")});
    struct Case {
        bool english;
        const char *text;
    };
    for (const Case c :
         {Case{false, "Produkten ROS säljs av omgångar: 2, odlingsprogram: 1. Tas den bort får "
                      "de ingen intäkt."},
          Case{true, "Product ROS is sold by batches: 2, growing programmes: 1. If it is erased "
                     "they get no income."}}) {
        GlobSettings.EngelskText = c.english;
        messages.Clear();
        messages.Answer(ModalResult::No);
        EXPECT_THROW(prod().Delete(), SilentAbort);
        GlobSettings.EngelskText = false;
        ASSERT_EQ(messages.Count(), 2);
        EXPECT_EQ(messages.Shown()[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(messages.Shown()[1].text,
                  QStringLiteral("Ta bort Produkt och tillhörande prislinjer?"));
        EXPECT_EQ(Lines(QStringLiteral("ROS")), 2);
    }
}

} // namespace
} // namespace brumeo
