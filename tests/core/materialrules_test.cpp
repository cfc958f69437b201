#include "core/rules/materialrules.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

const QString kDuplicatePoint = QStringLiteral("Pris för denna vecka finns redan!");

// A week plan with an axis of 60 weeks from 2011-001, the plan starting at
// 2011-005; article SKRUV with purchases at 2011-010 and 2011-012, article
// O'KEY (a quote in its code) without any; set SATS12345678 (12
// characters) holding SKRUV.
class MaterialRulesTest : public ::testing::Test {
protected:
    MaterialRulesTest()
    {
        plan.AddTimeAxis(2011, 1, 60, 53, 5);
        plan.Insert(QStringLiteral("MaterialGrupp"), {{"GruppKod", QStringLiteral("JÄRN")}});
        plan.Insert(QStringLiteral("MaterialArt"), {{"Kod", QStringLiteral("SKRUV")},
                                                    {"Namn", QStringLiteral("Skruv")},
                                                    {"GruppKod", QStringLiteral("JÄRN")}});
        plan.Insert(QStringLiteral("MaterialArt"), {{"Kod", QStringLiteral("O'KEY")}});
        plan.Insert(QStringLiteral("MaterialPris"), {{"MatKod", QStringLiteral("SKRUV")},
                                                     {"TmSTPkt", QStringLiteral("2011-010")},
                                                     {"Pris", 2.5},
                                                     {"Mgd", 100}});
        plan.Insert(QStringLiteral("MaterialPris"), {{"MatKod", QStringLiteral("SKRUV")},
                                                     {"TmSTPkt", QStringLiteral("2011-012")},
                                                     {"Pris", 3.0},
                                                     {"Mgd", 40}});
        plan.Insert(QStringLiteral("MaterialSats"), {{"Kod", QStringLiteral("SATS12345678")}});
        plan.Insert(QStringLiteral("MaterialSats"), {{"Kod", QStringLiteral("SATS1234")}});
        plan.Insert(QStringLiteral("MaterialRad"), {{"SatsKod", QStringLiteral("SATS12345678")},
                                                    {"ArtKod", QStringLiteral("SKRUV")},
                                                    {"ArtAntal", 4}});
        MaterialRules = MaterialRuleState{};
        for (Dataset *ds : {&art(), &pris(), &sats(), &rad(), &plan.Mast().TbMatGr})
            ds->Open();
        art().Locate(QStringLiteral("Kod"), QStringLiteral("SKRUV"));
    }
    ~MaterialRulesTest() override { MaterialRules = MaterialRuleState{}; }

    Connection &conn() { return plan.Conn(); }
    Dataset &art() { return plan.Mast().TbMatArt; }
    Dataset &pris() { return plan.Mast().TbMatPris; }
    Dataset &sats() { return plan.Mast().TbMatSats; }
    Dataset &rad() { return plan.Mast().TbMatRad; }
    static QString Text(Dataset &ds, const char *field)
    {
        return ds.FieldByName(QString::fromLatin1(field)).AsString().trimmed();
    }
    static double Number(Dataset &ds, const char *field)
    {
        return ds.FieldByName(QString::fromLatin1(field)).AsFloat();
    }
    int Count(const QString &sql, const QVariant &value)
    {
        return conn().queryValue(sql, {value}).toInt();
    }
    int Purchases(const QString &article)
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM MaterialPris WHERE MatKod = ?"), article);
    }

    test::FixturePlan plan;
    test::ScriptedMessages messages;
};

TEST_F(MaterialRulesTest, ArticleWithPurchaseRowsCreatedFromItsFirstRow)
{
    // A new article, its code typed in lower case with a quote.
    art().Append();
    art().FieldByName(QStringLiteral("Kod")).SetValue(QStringLiteral("mjöl'a"));
    art().Post();
    EXPECT_EQ(Text(art(), "Kod"), QStringLiteral("MJÖL'A"));
    ASSERT_TRUE(pris().IsEmpty());

    // First row: the plan start, price and quantity 0.
    pris().Insert();
    EXPECT_EQ(Text(pris(), "MatKod"), QStringLiteral("MJÖL'A"));
    EXPECT_EQ(Text(pris(), "TmSTPkt"), QStringLiteral("2011-005"));
    EXPECT_EQ(Number(pris(), "Pris"), 0.0);
    EXPECT_EQ(Number(pris(), "Mgd"), 0.0);
    pris().FieldByName(QStringLiteral("Pris")).SetValue(7.25);
    pris().FieldByName(QStringLiteral("Mgd")).SetValue(12);
    pris().Post();

    // Second row: empty time point, the price and quantity of the row the
    // cursor is on.
    pris().Append();
    EXPECT_EQ(Text(pris(), "TmSTPkt"), QString());
    EXPECT_EQ(Number(pris(), "Pris"), 7.25);
    EXPECT_EQ(Number(pris(), "Mgd"), 12.0);
    EXPECT_TRUE(pris().FieldByName(QStringLiteral("InvMgd")).IsNull());
    pris().FieldByName(QStringLiteral("TmSTPkt")).SetValue(QStringLiteral("2011-020"));
    pris().Post();
    EXPECT_EQ(Purchases(QStringLiteral("MJÖL'A")), 2);
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(MaterialRulesTest, APurchaseRowMustNameOneFreePointOfTheAxis)
{
    struct Case {
        const char *point;
        bool stays;     // the row stays open for correction
        bool duplicate; // refused with the duplicate message
    };
    const Case cases[] = {
        {"2011-054", true, false}, // no week 54
        {"2015-001", true, false}, // past the axis
        {"2011-010", true, true},  // the article has it
        {"", false, false},        // no time point: the row is dropped
        {"    -   ", false, false},
    };
    for (const Case &c : cases) {
        messages.Clear();
        pris().Last();
        pris().Append();
        pris().FieldByName(QStringLiteral("TmSTPkt")).SetValue(QString::fromLatin1(c.point));
        EXPECT_THROW(pris().Post(), SilentAbort) << c.point;
        EXPECT_EQ(pris().State(), c.stays ? DatasetState::Insert : DatasetState::Browse) << c.point;
        EXPECT_EQ(messages.Count(), c.duplicate ? 1 : 0) << c.point;
        if (c.duplicate) {
            EXPECT_EQ(messages.Last().text, kDuplicatePoint);
        }
        if (pris().State() != DatasetState::Browse)
            pris().Cancel();
    }
    EXPECT_EQ(Purchases(QStringLiteral("SKRUV")), 2);

    // An edited row may keep its own time point but not take another row's.
    messages.Clear();
    ASSERT_TRUE(pris().Locate(QStringLiteral("TmSTPkt"), QStringLiteral("2011-012")));
    pris().Edit();
    pris().FieldByName(QStringLiteral("Pris")).SetValue(3.5);
    pris().Post();
    pris().Edit();
    pris().FieldByName(QStringLiteral("TmSTPkt")).SetValue(QStringLiteral("2011-010"));
    EXPECT_THROW(pris().Post(), SilentAbort);
    EXPECT_EQ(messages.Count(), 1);
    pris().Cancel();
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM MaterialPris WHERE TmSTPkt = ? AND Pris = 3.5"),
              QStringLiteral("2011-012")),
        1);
}

TEST_F(MaterialRulesTest, ASetNamesAnArticleOnceWithAQuantity)
{
    ASSERT_TRUE(sats().Locate(QStringLiteral("Kod"), QStringLiteral("SATS12345678")));
    // The article the set holds: the message, the row cancelled.
    rad().Append();
    EXPECT_EQ(Text(rad(), "SatsKod"), QStringLiteral("SATS12345678"));
    rad().FieldByName(QStringLiteral("ArtKod")).SetValue(QStringLiteral("SKRUV"));
    rad().FieldByName(QStringLiteral("ArtAntal")).SetValue(2);
    EXPECT_THROW(rad().Post(), SilentAbort);
    EXPECT_EQ(rad().State(), DatasetState::Browse);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, MsgArtikelFinns);

    // Quantity 0 or none: cancelled without a message.
    for (const QVariant &quantity : {QVariant(0), QVariant()}) {
        rad().Append();
        rad().FieldByName(QStringLiteral("ArtKod")).SetValue(QStringLiteral("O'KEY"));
        rad().FieldByName(QStringLiteral("ArtAntal")).SetValue(quantity);
        EXPECT_THROW(rad().Post(), SilentAbort);
        EXPECT_EQ(rad().State(), DatasetState::Browse);
    }
    EXPECT_EQ(messages.Count(), 1);

    // A set whose code agrees in its first 8 characters only is another set;
    // the first row of an empty set takes the set's code.
    ASSERT_TRUE(sats().Locate(QStringLiteral("Kod"), QStringLiteral("SATS1234")));
    ASSERT_TRUE(rad().IsEmpty());
    rad().Insert();
    EXPECT_EQ(Text(rad(), "SatsKod"), QStringLiteral("SATS1234"));
    rad().FieldByName(QStringLiteral("ArtKod")).SetValue(QStringLiteral("SKRUV"));
    rad().FieldByName(QStringLiteral("ArtAntal")).SetValue(1.5);
    rad().Post();
    EXPECT_EQ(Text(rad(), "ArtNamn"), QStringLiteral("Skruv"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM MaterialRad WHERE ArtKod = ?"),
                    QStringLiteral("SKRUV")),
              2);
}

// A set row names its article as the register writes the code, whatever
// case it was typed in (a Swedish letter too, which the database's own
// comparison of cases leaves apart): the material costs look the articles
// up by their exact codes. A code the register does not hold is refused
// naming it, the row kept for correction.
TEST_F(MaterialRulesTest, ASetRowNamesItsArticleAsTheRegisterWritesIt)
{
    plan.Insert(QStringLiteral("MaterialArt"), {{"Kod", QStringLiteral("GÖDSEL")}});
    art().Requery();
    ASSERT_TRUE(sats().Locate(QStringLiteral("Kod"), QStringLiteral("SATS1234")));
    struct Case {
        QString typed, stored; // stored empty: refused
    };
    const Case cases[] = {
        {QStringLiteral("o'key"), QStringLiteral("O'KEY")},
        {QStringLiteral("gödsel"), QStringLiteral("GÖDSEL")},
        {QStringLiteral("GöDSEL"), QString()}, // the set holds it by now
        {QStringLiteral("spik"), QString()},
    };
    for (const Case &c : cases) {
        messages.Clear();
        rad().Append();
        rad().FieldByName(QStringLiteral("ArtKod")).SetValue(c.typed);
        rad().FieldByName(QStringLiteral("ArtAntal")).SetValue(2);
        if (c.stored.isEmpty()) {
            EXPECT_THROW(rad().Post(), SilentAbort) << c.typed.toStdString();
            ASSERT_EQ(messages.Count(), 1) << c.typed.toStdString();
            if (rad().State() == DatasetState::Insert)
                rad().Cancel();
            continue;
        }
        rad().Post();
        EXPECT_EQ(messages.Count(), 0) << c.typed.toStdString();
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM MaterialRad WHERE SatsKod = "
                                       "'SATS1234' AND ArtKod = ?"),
                        c.stored),
                  1)
            << c.typed.toStdString();
    }
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Materialkoden spik finns inte i materialregistret."));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM MaterialRad WHERE SatsKod = ?"),
                    QStringLiteral("SATS1234")),
              2);

    // Refused, the row stays with its quantity for the code to be mended.
    rad().Append();
    rad().FieldByName(QStringLiteral("ArtKod")).SetValue(QStringLiteral("spik"));
    rad().FieldByName(QStringLiteral("ArtAntal")).SetValue(3);
    EXPECT_THROW(rad().Post(), SilentAbort);
    EXPECT_EQ(rad().State(), DatasetState::Insert);
    EXPECT_EQ(Number(rad(), "ArtAntal"), 3.0);
    rad().Cancel();
}

TEST_F(MaterialRulesTest, CodesAreStoredInUpperCase)
{
    struct Case {
        Dataset *ds;
        const char *field;
        QString typed, stored;
    };
    const Case cases[] = {
        {&plan.Mast().TbMatGr, "GruppKod", QStringLiteral("åäö"), QStringLiteral("ÅÄÖ")},
        {&art(), "Kod", QStringLiteral("spik"), QStringLiteral("SPIK")},
        {&sats(), "Kod", QStringLiteral("blå sats"), QStringLiteral("BLÅ SATS")},
    };
    for (const Case &c : cases) {
        c.ds->Append();
        c.ds->FieldByName(QString::fromLatin1(c.field)).SetValue(c.typed);
        c.ds->Post();
        EXPECT_EQ(Text(*c.ds, c.field), c.stored) << c.typed.toStdString();
    }
    // The first row of the new set carries the stored code.
    rad().Insert();
    EXPECT_EQ(Text(rad(), "SatsKod"), QStringLiteral("BLÅ SATS"));
    rad().FieldByName(QStringLiteral("ArtKod")).SetValue(QStringLiteral("SKRUV"));
    rad().FieldByName(QStringLiteral("ArtAntal")).SetValue(1);
    rad().Post();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM MaterialRad WHERE SatsKod = ?"),
                    QStringLiteral("BLÅ SATS")),
              1);
}

TEST_F(MaterialRulesTest, RenamedArticleTakesItsRowsAlongAtOnce)
{
    ASSERT_TRUE(sats().Locate(QStringLiteral("Kod"), QStringLiteral("SATS12345678")));
    art().Edit();
    art().FieldByName(QStringLiteral("Kod")).SetValue(QStringLiteral("bult"));
    art().Post();
    EXPECT_EQ(pris().RecordCount(), 2);
    for (pris().First(); !pris().Eof(); pris().Next())
        EXPECT_EQ(Text(pris(), "MatKod"), QStringLiteral("BULT"));
    EXPECT_EQ(Text(rad(), "ArtKod"), QStringLiteral("BULT"));
    EXPECT_EQ(Purchases(QStringLiteral("SKRUV")), 0);
}

TEST_F(MaterialRulesTest, DeletingAnArticleTakesItsPurchasesUnlessASetUsesIt)
{
    // Used by a set: the database refuses, nothing is removed.
    EXPECT_THROW(art().Delete(), DbError);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM MaterialArt WHERE Kod = ?"),
                    QStringLiteral("SKRUV")),
              1);
    EXPECT_EQ(Purchases(QStringLiteral("SKRUV")), 2);

    conn().execute(QStringLiteral("DELETE FROM MaterialRad"));
    art().Requery();
    ASSERT_TRUE(art().Locate(QStringLiteral("Kod"), QStringLiteral("SKRUV")));
    art().Delete();
    EXPECT_EQ(Purchases(QStringLiteral("SKRUV")), 0);
}

TEST_F(MaterialRulesTest, ExistenceChecksTakeCodesAsValues)
{
    Dataset &q = plan.Mast().Query2;
    EXPECT_TRUE(MatPrisPeriodExists(q, QStringLiteral("SKRUV"), QStringLiteral("2011-010")));
    EXPECT_EQ(q.FieldByName(QStringLiteral("Pris")).AsFloat(), 2.5);
    EXPECT_FALSE(
        MatPrisPeriodExists(q, QStringLiteral("SKRUV' OR '1'='1"), QStringLiteral("2011-010")));
    EXPECT_FALSE(MatPrisPeriodExists(q, QStringLiteral("O'KEY"), QStringLiteral("2011-010")));
    EXPECT_TRUE(MatRadExists(q, QStringLiteral("SKRUV"), QStringLiteral("SATS12345678")));
    EXPECT_FALSE(MatRadExists(q, QStringLiteral("SKRUV"), QStringLiteral("SATS1234")));
    EXPECT_FALSE(MatRadExists(q, QStringLiteral("X' OR ''='"), QStringLiteral("SATS12345678")));
}

} // namespace
} // namespace brumeo
