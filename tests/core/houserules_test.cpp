#include "core/rules/houserules.h"

#include "core/model/housechoice.h"

#include "core/db/maindatamodule.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "platform/db/silentabort.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/tempdir.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace brumeo {
namespace {

QString Choice(std::initializer_list<int> numbers)
{
    ValWeekNY hval{};
    int i = 0;
    for (int n : numbers)
        hval[i++] = static_cast<std::uint16_t>(n);
    return HouseChoiceText(hval);
}

// Four houses A..D, one batch and one template choosing houses, and a
// house group listing C and D.
class HouseRulesTest : public ::testing::Test {
protected:
    HouseRulesTest()
    {
        for (const char *id : {"A", "B", "C", "D"})
            plan.AddHouse({.ID = QString::fromLatin1(id),
                           .YtaN = 100,
                           .YtaB = 110,
                           .RannAnt = 3,
                           .BrickorIBK = 4});
        conn().execute(QStringLiteral("UPDATE Hus SET Takvinkel = 22.5, Watt = 80 WHERE Nr = 3"));
        plan.AddHouseGroup(QStringLiteral("G"));
        plan.AddGroupMember(QStringLiteral("G"), 3, 1);
        plan.AddGroupMember(QStringLiteral("G"), 4, 1);
        plan.AddCrop({.IDK = QStringLiteral("ROS")});
        batch = plan.AddBatch({.IDK = QStringLiteral("ROS"),
                               .TmSStart = QStringLiteral("2011-010"),
                               .TmSSlut = QStringLiteral("2011-030"),
                               .HVal = Choice({1, 2, 3, 4, 0, 3})});
        tmpl = plan.AddTemplate({.IDK = QStringLiteral("ROS"), .HVal = Choice({3, 0, 4})});
        AttachHouseRules(plan.Mast());
        HouseRules = HouseRuleState{};
        hus().Open();
    }

    Connection &conn() { return plan.Conn(); }
    Dataset &hus() { return plan.Mast().TbHus; }
    QString BatchChoice()
    {
        return conn()
            .queryValue(QStringLiteral("SELECT HVal FROM Omg WHERE Recnum = ?"), {batch})
            .toString();
    }
    QString TemplateChoice()
    {
        return conn()
            .queryValue(QStringLiteral("SELECT HVal FROM Odl WHERE Recnum = ?"), {tmpl})
            .toString();
    }
    // Number and code of every house in Nr order ("1A2B...").
    QString Houses()
    {
        QString out;
        Statement s = conn().prepare(QStringLiteral("SELECT Nr, ID FROM Hus ORDER BY Nr"));
        while (s.step())
            out += QString::number(s.columnInt(0)) + s.columnText(1);
        return out;
    }
    QString Members()
    {
        QString out;
        Statement s = conn().prepare(QStringLiteral("SELECT HusNr FROM HusGHus ORDER BY HusNr"));
        while (s.step())
            out += QString::number(s.columnInt(0));
        return out;
    }
    void GoTo(int nr) { ASSERT_TRUE(hus().Locate(QStringLiteral("Nr"), nr)); }

    test::FixturePlan plan;
    test::ScriptedMessages messages;
    int batch = 0;
    int tmpl = 0;
};

TEST_F(HouseRulesTest, InsertingBeforeAHouseRenumbersHousesChoicesAndMemberships)
{
    DataModule3->LoadHus();
    GoTo(3);
    messages.Answer(ModalResult::Yes);
    hus().Insert();
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_TRUE(messages.Last().text.startsWith(QStringLiteral("Omgångar eller odlingsprogram")));
    EXPECT_EQ(Houses(), QStringLiteral("1A2B4C5D"));
    EXPECT_EQ(BatchChoice(), Choice({1, 2, 4, 5, 0, 4}));
    EXPECT_EQ(TemplateChoice(), Choice({4, 0, 5}));
    EXPECT_EQ(Members(), QStringLiteral("45"));

    // The new row is a copy of the old house 3 under its number.
    ASSERT_EQ(hus().State(), DatasetState::Insert);
    EXPECT_EQ(hus().FieldByName(QStringLiteral("Nr")).AsInteger(), 3);
    EXPECT_EQ(hus().FieldByName(QStringLiteral("Namn")).AsString(), QStringLiteral("C"));
    EXPECT_TRUE(hus().FieldByName(QStringLiteral("ID")).AsString().isEmpty());
    EXPECT_EQ(hus().FieldByName(QStringLiteral("Takvinkel")).AsInteger(), 22); // half to even
    EXPECT_EQ(hus().FieldByName(QStringLiteral("Watt")).AsInteger(), 80);
    EXPECT_EQ(hus().FieldByName(QStringLiteral("RannAnt")).AsInteger(), 0);
    EXPECT_EQ(hus().FieldByName(QStringLiteral("BrickorIBK")).AsInteger(), 0);

    hus().FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("N"));
    hus().Post();
    EXPECT_FALSE(HouseRules.HouseInsertedBetween);
    EXPECT_EQ(Houses(), QStringLiteral("1A2B3N4C5D"));
    // The houses in memory follow at once: a number in a choice names the
    // same house there as in the table, and a code typed elsewhere finds
    // its new number.
    ASSERT_EQ(Gnd.GN[kGNHouses].N, 5);
    for (const auto &[nr, id] : {std::pair{3, "N"}, {4, "C"}, {5, "D"}})
        EXPECT_EQ(brumeo::Houses[nr].ID.trimmed(), QString::fromLatin1(id)) << nr;
}

TEST_F(HouseRulesTest, CancellingAnInsertedHouseClosesTheGap)
{
    GoTo(3);
    messages.Answer(ModalResult::Yes);
    hus().Insert();
    hus().Cancel();
    EXPECT_EQ(Houses(), QStringLiteral("1A2B3C4D"));
    EXPECT_EQ(BatchChoice(), Choice({1, 2, 3, 4, 0, 3}));
    EXPECT_EQ(TemplateChoice(), Choice({3, 0, 4}));
    EXPECT_EQ(Members(), QStringLiteral("34"));
    EXPECT_EQ(hus().FieldByName(QStringLiteral("Nr")).AsInteger(), 3);
}

TEST_F(HouseRulesTest, EveryEndOfAnInsertBetweenLeavesThePlanWholeOrUnchanged)
{
    const QString unchanged = QStringLiteral("1A2B3C4D");
    const struct End {
        const char *path;
        std::function<void()> end;
        const char *houses;
    } ends[] = {
        {"post",
         [&] {
             hus().FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("N"));
             hus().Post();
         },
         "1A2B3N4C5D"},
        {"cancel", [&] { hus().Cancel(); }, "1A2B3C4D"},
        {"window closes the house table", [&] { hus().Close(); }, "1A2B3C4D"},
        {"plan closed", [&] { plan.Mast().CloseConn(); }, "1A2B3C4D"},
        {"requery posts a typed house",
         [&] {
             hus().FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("N"));
             hus().Requery();
         },
         "1A2B3N4C5D"},
        {"requery refused (no code), then the plan closed",
         [&] {
             EXPECT_THROW(hus().Requery(), SilentAbort);
             EXPECT_EQ(messages.Last().text, QStringLiteral("HusID måste anges"));
             EXPECT_EQ(hus().State(), DatasetState::Insert) << "the insert goes on";
             plan.Mast().CloseConn();
         },
         "1A2B3C4D"},
    };
    const QString batchBefore = BatchChoice();
    const QString templateBefore = TemplateChoice();
    for (const End &e : ends) {
        SCOPED_TRACE(e.path);
        if (!conn().isOpen())
            conn().open(plan.DatabasePath());
        if (!hus().Active())
            hus().Open();
        GoTo(3);
        messages.Answer(ModalResult::Yes);
        hus().Insert();
        ASSERT_TRUE(HouseRules.HouseInsertedBetween);
        e.end();
        if (!conn().isOpen())
            conn().open(plan.DatabasePath());
        EXPECT_EQ(Houses(), QLatin1String(e.houses));
        EXPECT_FALSE(HouseRules.HouseInsertedBetween);
        EXPECT_EQ(conn().transactionDepth(), 0);
        if (Houses() == unchanged) {
            EXPECT_EQ(BatchChoice(), batchBefore);
            EXPECT_EQ(TemplateChoice(), templateBefore);
            EXPECT_EQ(Members(), QStringLiteral("34"));
        } else {
            // Posted: back to four houses for the next path.
            if (!hus().Active())
                hus().Open();
            GoTo(3);
            messages.Answer(ModalResult::Yes);
            hus().Delete();
            ASSERT_EQ(Houses(), unchanged);
        }
    }

    // A plain edit cancelled afterwards restores its row (no stale gap
    // to close).
    if (!hus().Active())
        hus().Open();
    GoTo(2);
    hus().Edit();
    hus().FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("X"));
    plan.Mast().CloseConn();
    conn().open(plan.DatabasePath());
    hus().Open();
    GoTo(2);
    hus().Edit();
    hus().FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("Y"));
    EXPECT_NO_THROW(hus().Cancel());
    EXPECT_EQ(Houses(), unchanged);
}

TEST_F(HouseRulesTest, ARefusedInsertChangesNothing)
{
    GoTo(2);
    messages.Answer(ModalResult::No);
    EXPECT_THROW(hus().Insert(), SilentAbort);
    EXPECT_EQ(hus().State(), DatasetState::Browse);
    EXPECT_EQ(Houses(), QStringLiteral("1A2B3C4D"));
    EXPECT_EQ(BatchChoice(), Choice({1, 2, 3, 4, 0, 3}));
}

// The plan's last house is the slack area ("Slask"), whose net area the
// area calculation rewrites: a new house beside it starts from the real
// house before it (house C: 80 W, code left empty), a house after a real
// one from that house, and a new house of a plan whose only house is the
// slack from the defaults.
TEST_F(HouseRulesTest, ANewHouseStartsFromARealHouseNeverFromTheSlack)
{
    conn().execute(QStringLiteral("UPDATE Hus SET Namn = 'Slask', Watt = 5 WHERE Nr = 4"));
    conn().execute(QStringLiteral("UPDATE Hus SET Namn = ID"
                                  " WHERE Nr < 4"));
    hus().Requery();
    const struct Case {
        const char *how;
        int at;
        int nr;
        const char *namn;
        int watt;
    } cases[] = {
        {"appended after the slack", 2, 5, "C", 80},
        {"inserted before the slack", 4, 4, "C", 80},
        {"inserted before a real house", 3, 3, "C", 80},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        GoTo(c.at);
        if (c.at == 2) {
            hus().Append();
        } else {
            messages.Answer(ModalResult::Yes);
            hus().Insert();
        }
        EXPECT_EQ(hus().FieldByName(QStringLiteral("Nr")).AsInteger(), c.nr);
        EXPECT_EQ(hus().FieldByName(QStringLiteral("Namn")).AsString(), QLatin1String(c.namn));
        EXPECT_EQ(hus().FieldByName(QStringLiteral("Watt")).AsInteger(), c.watt);
        EXPECT_EQ(hus().FieldByName(QStringLiteral("Takvinkel")).AsInteger(), 22);
        EXPECT_EQ(hus().FieldByName(QStringLiteral("ID")).AsString(), QString());
        EXPECT_EQ(hus().FieldByName(QStringLiteral("RannAnt")).AsInteger(), 0);
        hus().Cancel();
        EXPECT_EQ(Houses(), QStringLiteral("1A2B3C4D"));
        EXPECT_EQ(BatchChoice(), Choice({1, 2, 3, 4, 0, 3}));
    }
    // Left without a code, an appended row is dropped without a word.
    messages.Clear();
    hus().Append();
    EXPECT_THROW(hus().Post(), SilentAbort);
    EXPECT_EQ(hus().State(), DatasetState::Browse);
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_EQ(Houses(), QStringLiteral("1A2B3C4D"));

    conn().execute(QStringLiteral("DELETE FROM HusGHus"));
    conn().execute(QStringLiteral("DELETE FROM Hus WHERE Nr > 1"));
    conn().execute(QStringLiteral("UPDATE Hus SET Namn = 'Slask', Watt = 5"));
    hus().Requery();
    hus().Append();
    EXPECT_EQ(hus().FieldByName(QStringLiteral("Nr")).AsInteger(), 2);
    EXPECT_EQ(hus().FieldByName(QStringLiteral("Namn")).AsString(), QString());
    EXPECT_EQ(hus().FieldByName(QStringLiteral("Watt")).AsInteger(), 0);
    EXPECT_EQ(hus().FieldByName(QStringLiteral("Takvinkel")).AsInteger(), 30);
    hus().Cancel();
}

// The plan holds at most 110 houses: a 111th is refused where it is added,
// appended or inserted between, with the limit named, and nothing moves.
TEST_F(HouseRulesTest, TheHundredAndEleventhHouseIsRefused)
{
    for (int nr = 5; nr <= 110; ++nr)
        plan.Insert(QStringLiteral("Hus"), {{"Nr", nr}, {"ID", QStringLiteral("H%1").arg(nr)}});
    hus().Requery();
    for (const bool append : {true, false}) {
        SCOPED_TRACE(append ? "appended" : "inserted between");
        messages.Clear();
        GoTo(2);
        EXPECT_THROW(append ? hus().Append() : hus().Insert(), SilentAbort);
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_TRUE(messages.Last().text.contains(QStringLiteral("110")))
            << messages.Last().text.toStdString();
        EXPECT_EQ(hus().State(), DatasetState::Browse);
        EXPECT_EQ(hus().RecordCount(), 110);
        EXPECT_EQ(BatchChoice(), Choice({1, 2, 3, 4, 0, 3}));
    }
    // With one house fewer, the 110th is taken.
    GoTo(110);
    messages.Answer(ModalResult::Yes);
    hus().Delete();
    hus().Append();
    hus().FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("N"));
    hus().Post();
    EXPECT_EQ(hus().RecordCount(), 110);
}

// A house inserted between others whose header cannot be written when its
// held change commits leaves the plan in memory with the header it had, as
// the header file and the database still are.
TEST_F(HouseRulesTest, AnInsertBetweenWhoseHeaderFailsLeavesTheHeaderInMemoryAsItWas)
{
    plan.WriteHeader();
    DataModule3->LoadHus();
    const GndType before = Gnd;
    const QByteArray headerBefore = test::FileBytes(PlanFile);
    GoTo(3);
    messages.Answer(ModalResult::Yes);
    hus().Insert();
    hus().FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("N"));
    hus().FieldByName(QStringLiteral("YtaN")).SetValue(5000.0);
    const QString planFile = PlanFile;
    PlanFile = QFileInfo(planFile).path() + QStringLiteral("/saknas/plan.teu");
    EXPECT_ANY_THROW(hus().Post());
    PlanFile = planFile;
    EXPECT_EQ(Gnd.GN[kGNHouses].N, before.GN[kGNHouses].N);
    EXPECT_DOUBLE_EQ(Gnd.TotNettoYta, before.TotNettoYta);
    EXPECT_EQ(EncodePlanHeader(Gnd), EncodePlanHeader(before));
    EXPECT_EQ(test::FileBytes(PlanFile), headerBefore);
    EXPECT_EQ(Houses(), QStringLiteral("1A2B3C4D"));
    EXPECT_EQ(BatchChoice(), Choice({1, 2, 3, 4, 0, 3}));
    if (hus().State() != DatasetState::Browse)
        hus().Cancel();
    EXPECT_EQ(Houses(), QStringLiteral("1A2B3C4D"));
}

TEST_F(HouseRulesTest, AHouseInTheMiddleNeedsACode)
{
    GoTo(2);
    hus().Edit();
    hus().FieldByName(QStringLiteral("ID")).SetAsString(QString());
    EXPECT_THROW(hus().Post(), SilentAbort);
    EXPECT_EQ(messages.Last().text, QStringLiteral("HusID måste anges"));
    EXPECT_EQ(hus().State(), DatasetState::Edit);
    hus().Cancel();
}

// Batches, templates and lanes name houses by code: a code another house
// has, as the program compares keys (case and blanks around aside, Å, Ä
// and Ö included), is refused where it is typed and the row stays to be
// corrected; a house keeps its own code.
TEST_F(HouseRulesTest, AHouseCodeAnotherHouseHasIsRefused)
{
    conn().execute(QStringLiteral("UPDATE Hus SET ID = 'Ä1' WHERE Nr = 1"));
    hus().Requery();
    const struct {
        int house; // 0: a new house appended
        const char *code;
        bool refused;
    } cases[] = {
        {2, "ä1", true}, {2, " Ä1 ", true}, {0, "ä1", true}, {0, "b", true},
        {2, "Ö1", false}, {1, "ä1", false}, // the house's own code in other letters
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        if (c.house == 0)
            hus().Append();
        else {
            GoTo(c.house);
            hus().Edit();
        }
        const DatasetState editing = hus().State();
        hus().FieldByName(QStringLiteral("ID")).SetAsString(QString::fromUtf8(c.code));
        messages.Clear();
        if (c.refused) {
            EXPECT_THROW(hus().Post(), SilentAbort);
            EXPECT_EQ(messages.Last().text,
                      QStringLiteral("Det finns redan en rad med samma ID (tabellen Hus)."));
            EXPECT_EQ(hus().State(), editing);
            hus().Cancel();
        } else {
            hus().Post();
            EXPECT_EQ(messages.Count(), 0);
        }
    }
    EXPECT_EQ(Houses(), QStringLiteral("1ä12Ö13C4D"));
}

TEST_F(HouseRulesTest, DeletingAHouseMovesTheChoicesDown)
{
    struct Case {
        int house;
        const char *houses;
        QString batch, tmpl;
    };
    // Houses 3 and 4 are group members; drop the memberships first.
    conn().execute(QStringLiteral("DELETE FROM HusGHus"));
    // A choice of the deleted house becomes empty; later houses keep their
    // house under its new number.
    const Case cases[] = {
        {2, "1A2C3D", Choice({1, 0, 2, 3, 0, 2}), Choice({2, 0, 3})},
        {1, "1B2C3D", Choice({0, 1, 2, 3, 0, 2}), Choice({2, 0, 3})},
        {4, "1A2B3C", Choice({1, 2, 3, 0, 0, 3}), Choice({3, 0, 0})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.house);
        conn().execute(QStringLiteral("UPDATE Omg SET HVal = ?"), {Choice({1, 2, 3, 4, 0, 3})});
        conn().execute(QStringLiteral("UPDATE Odl SET HVal = ?"), {Choice({3, 0, 4})});
        conn().execute(QStringLiteral("DELETE FROM Hus"));
        for (int i = 0; i < 4; ++i)
            plan.Insert(QStringLiteral("Hus"), {{"Nr", i + 1}, {"ID", QString(QChar(u'A' + i))}});
        hus().Requery();
        GoTo(c.house);
        messages.Clear();
        messages.Answer(ModalResult::Yes);
        hus().Delete();
        ASSERT_EQ(messages.Count(), 2);
        EXPECT_TRUE(messages.Shown()[0].text.contains(QStringLiteral("nr %1 likväl").arg(c.house)));
        EXPECT_EQ(Houses(), QString::fromLatin1(c.houses));
        EXPECT_EQ(BatchChoice(), c.batch);
        EXPECT_EQ(TemplateChoice(), c.tmpl);
        EXPECT_EQ(hus().RecordCount(), 3);
        // The cursor is on the house that followed the deleted one.
        EXPECT_EQ(hus().FieldByName(QStringLiteral("Nr")).AsInteger(), std::min(c.house, 3));
    }
}

TEST_F(HouseRulesTest, AHouseInAGroupOrARefusedDeleteLeavesEverything)
{
    GoTo(3);
    EXPECT_THROW(hus().Delete(), SilentAbort);
    EXPECT_TRUE(messages.Last().text.contains(QStringLiteral("husgrupp")));
    GoTo(2);
    messages.Answer(ModalResult::No);
    EXPECT_THROW(hus().Delete(), SilentAbort);
    EXPECT_EQ(Houses(), QStringLiteral("1A2B3C4D"));
    EXPECT_EQ(BatchChoice(), Choice({1, 2, 3, 4, 0, 3}));
    EXPECT_EQ(TemplateChoice(), Choice({3, 0, 4}));
    EXPECT_EQ(Members(), QStringLiteral("34"));
    EXPECT_EQ(hus().RecordCount(), 4);
}

TEST_F(HouseRulesTest, TheFirstHouseGetsTheDefaultsAndScrollAndPostAreAnnounced)
{
    int kalk = 0, medel = 0;
    QObject::connect(&plan.Mast(), &TMastData::HouseScrolled, [&] { ++kalk; });
    QObject::connect(&plan.Mast(), &TMastData::HousesChanged, [&] { ++medel; });
    conn().execute(QStringLiteral("DELETE FROM HusGHus"));
    conn().execute(QStringLiteral("DELETE FROM Hus"));
    hus().Requery();
    hus().Append();
    EXPECT_EQ(hus().FieldByName(QStringLiteral("Nr")).AsInteger(), 1);
    EXPECT_EQ(hus().FieldByName(QStringLiteral("AntSkepp")).AsInteger(), 1);
    EXPECT_EQ(hus().FieldByName(QStringLiteral("Takvinkel")).AsInteger(), 30);
    EXPECT_DOUBLE_EQ(hus().FieldByName(QStringLiteral("Tm1K")).AsFloat(), 7.0);
    EXPECT_DOUBLE_EQ(hus().FieldByName(QStringLiteral("MedVind")).AsFloat(), 4.0);
    EXPECT_EQ(hus().FieldByName(QStringLiteral("NyttjandeGrad")).AsInteger(), 80);
    hus().FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("X"));
    hus().Post();
    EXPECT_EQ(medel, 1);
    hus().First();
    EXPECT_GE(kalk, 1);
    // A delete changes the houses' means as a post does.
    messages.Answer(ModalResult::Yes);
    hus().Delete();
    EXPECT_EQ(medel, 2);
}

// A post stores the house and writes the plan header with it: the houses'
// count and total areas, and the budget marked out of date (their means
// changed); a post that cannot be stored leaves both as they were.
TEST_F(HouseRulesTest, APostWritesTheHeaderValuesThatFollowTheHousesWithTheHouse)
{
    ClearCalcFlag(kBudgetMatrixDue);
    plan.WriteHeader();
    const auto header = [] { return ReadPlanHeaderFile(PlanFile); };

    GoTo(2);
    hus().Edit();
    hus().FieldByName(QStringLiteral("YtaN")).SetValue(300.0);
    hus().FieldByName(QStringLiteral("YtaB")).SetValue(330.0);
    hus().Post();
    EXPECT_DOUBLE_EQ(header().TotNettoYta, 600);
    EXPECT_DOUBLE_EQ(header().TotBruttoYta, 660);
    EXPECT_TRUE(header().CalcFlags.contains(kBudgetMatrixDue));
    EXPECT_EQ(header().GN[kGNHouses].N, 4);

    // A house added after the others is counted, in the header and in
    // memory alike.
    hus().Last();
    hus().Append();
    hus().FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("E"));
    hus().Post();
    EXPECT_EQ(header().GN[kGNHouses].N, 5);
    EXPECT_DOUBLE_EQ(header().TotBruttoYta, 770);
    ASSERT_EQ(Gnd.GN[kGNHouses].N, 5);
    EXPECT_EQ(brumeo::Houses[5].ID.trimmed(), QStringLiteral("E"));

    ClearCalcFlag(kBudgetMatrixDue);
    plan.WriteHeader();
    const QByteArray headerBefore = test::FileBytes(PlanFile);
    conn().execute(QStringLiteral("CREATE TRIGGER NoHouses BEFORE UPDATE ON Hus BEGIN"
                                  " SELECT RAISE(ABORT, 'disk full'); END"));
    GoTo(1);
    hus().Edit();
    hus().FieldByName(QStringLiteral("YtaB")).SetValue(1000.0);
    EXPECT_ANY_THROW(hus().Post());
    EXPECT_EQ(hus().State(), DatasetState::Edit);
    EXPECT_EQ(test::FileBytes(PlanFile), headerBefore);
    EXPECT_DOUBLE_EQ(Gnd.TotBruttoYta, 770);
    EXPECT_FALSE(IsCalcFlag(kBudgetMatrixDue));
    hus().Cancel();
}

// The area planning checked the batches against the houses' net areas: a
// house made smaller leaves them unchecked, in memory and in the header
// written with the house; a larger one, or another field, leaves the mark.
TEST_F(HouseRulesTest, ASmallerNetAreaLeavesTheAreasUnchecked)
{
    struct Case {
        const char *what;
        const char *field;
        QVariant value;
        bool stillDone;
    };
    const Case cases[] = {
        {"a larger net area", "YtaN", 150.0, true},
        {"the gross area alone", "YtaB", 50.0, true},
        {"the same net area", "YtaN", 100.0, true},
        {"a smaller net area", "YtaN", 99.5, false},
        {"no net area", "YtaN", QVariant(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        conn().execute(QStringLiteral("UPDATE Hus SET YtaN = 100 WHERE Nr = 2"));
        hus().Refresh();
        SetCalcFlag(kAreaPlanDone);
        plan.WriteHeader();
        GoTo(2);
        hus().Edit();
        hus().FieldByName(QString::fromLatin1(c.field)).SetValue(c.value);
        hus().Post();
        EXPECT_EQ(IsCalcFlag(kAreaPlanDone), c.stillDone);
        EXPECT_EQ(ReadPlanHeaderFile(PlanFile).CalcFlags.contains(kAreaPlanDone), c.stillDone);
    }
}

// Five houses A..E; batches and templates of one and two phases name the
// house C that goes and the houses on both sides of it.
class HouseDeleteTest : public ::testing::Test {
protected:
    struct Row {
        const char *table;
        int recnum;
    };

    HouseDeleteTest()
    {
        plan.AddTimeAxis(2011, 1, 100);
        for (const char *id : {"A", "B", "C", "D", "E"})
            plan.AddHouse({.ID = QString::fromLatin1(id)});
        plan.AddCrop({.IDK = QStringLiteral("ROS")});
        plan.AddCrop({.IDK = QStringLiteral("TUL")});
        const auto batch = [this](const char *move, QString hval) {
            return Row{"Omg", plan.AddBatch({.IDK = QStringLiteral("ROS"),
                                             .TmSStart = QStringLiteral("2011-010"),
                                             .TmSSlut = QStringLiteral("2011-030"),
                                             .TmSDel1 = QString::fromLatin1(move),
                                             .HVal = std::move(hval)})};
        };
        const auto tmpl = [this](const char *crop, QVariant move, QString hval) {
            return Row{"Odl", plan.AddTemplate({.IDK = QString::fromLatin1(crop),
                                                .Del1 = std::move(move),
                                                .HVal = std::move(hval)})};
        };
        rows = {
            batch("2011-020", Choice({2, 0, 0, 0, 3})),          // B, moving into C
            batch("2011-020", Choice({3, 4, 0, 0, 2})),          // C and D, moving to B
            batch("", Choice({1, 5})),                           // A and E
            tmpl("ROS", 2, Choice({3, 0, 0, 0, 4})),             // C, moving to D
            tmpl("TUL", QVariant(), Choice({5, 0, 0, 0, 0, 1})), // E and A
        };
        const char *const texts[][2] = {
            {"B", "C"}, {"C   D", "B"}, {"A   E", ""}, {"C", "D"}, {"E   A", ""}};
        for (std::size_t i = 0; i < rows.size(); ++i)
            WriteHouseTexts(rows[i], texts[i][0], texts[i][1]);
        AttachHouseRules(plan.Mast());
        HouseRules = HouseRuleState{};
        DataModule3->ReadAccessData();
        hus().Open();
        messages.Clear(); // what the load said of the short axis
    }

    Connection &conn() { return plan.Conn(); }
    Dataset &hus() { return plan.Mast().TbHus; }

    // The house-row texts of phases 1 and 2 as the crop form writes them.
    void WriteHouseTexts(const Row &r, const char *Phase1, const char *Phase2)
    {
        conn().execute(QStringLiteral("UPDATE %1 SET HusVal0 = ?, HusVal1 = ? WHERE Recnum = ?")
                           .arg(QLatin1String(r.table)),
                       {QString::fromLatin1(Phase1), QString::fromLatin1(Phase2), r.recnum});
    }
    // The code of the house named by each of the slots 0..7 of the row's
    // choice ("-" for none).
    QStringList HouseIds(const Row &r)
    {
        const QString text = conn()
                                 .queryValue(QStringLiteral("SELECT HVal FROM %1 WHERE Recnum = ?")
                                                 .arg(QLatin1String(r.table)),
                                             {r.recnum})
                                 .toString();
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QStringList ids;
        for (int slot = 0; slot < 8; ++slot) {
            const int nr = words.value(slot).toInt();
            ids << (nr == 0
                        ? QStringLiteral("-")
                        : conn()
                              .queryValue(QStringLiteral("SELECT ID FROM Hus WHERE Nr = ?"), {nr})
                              .toString());
        }
        return ids;
    }
    QString Texts(const Row &r)
    {
        return conn()
            .queryValue(QStringLiteral("SELECT IFNULL(HusVal0, '') || '/' || IFNULL(HusVal1, '')"
                                       " FROM %1 WHERE Recnum = ?")
                            .arg(QLatin1String(r.table)),
                        {r.recnum})
            .toString();
    }
    void DeleteC()
    {
        ASSERT_TRUE(hus().Locate(QStringLiteral("Nr"), 3));
        messages.Answer(ModalResult::Yes);
        hus().Delete();
    }

    test::FixturePlan plan;
    test::ScriptedMessages messages;
    std::vector<Row> rows;
};

TEST_F(HouseDeleteTest, ChoicesOfTheDeletedHouseEmptyAndEveryOtherKeepsItsHouse)
{
    SetCalcFlag(kAreaPlanDone);
    std::vector<QStringList> before;
    for (const Row &r : rows)
        before.push_back(HouseIds(r));

    DeleteC();

    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        QStringList expected = before[i];
        expected.replaceInStrings(QStringLiteral("C"), QStringLiteral("-"));
        EXPECT_EQ(HouseIds(rows[i]), expected);
    }
    // The house-row texts follow the choices that lost C; the others keep
    // theirs.
    const char *const texts[] = {"B/", "D/B", "A   E/", "/D", "E   A/"};
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(Texts(rows[i]), QString::fromLatin1(texts[i])) << i;

    ASSERT_EQ(messages.Count(), 2);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Odlingsytan nr 3 (C) är borttagen. Omgångar som stod i den: 2, "
                             "odlingsprogram: 1. De saknar nu odlingsyta där; välj en ny "
                             "odlingsyta för dem."));
    EXPECT_FALSE(IsCalcFlag(kAreaPlanDone)) << "batches lost a house: the areas are unchecked";
    EXPECT_FALSE(ReadPlanHeaderFile(PlanFile).CalcFlags.contains(kAreaPlanDone));
    // The houses in memory and the batches read again agree with the plan.
    ASSERT_EQ(Gnd.GN[kGNHouses].N, 4);
    EXPECT_EQ(Houses[3].ID.trimmed(), QStringLiteral("D"));
    DataModule3->ReadAccessData();
    DataModule3->LoadOmgNames(true);
    const QString stored =
        conn()
            .queryValue(QStringLiteral("SELECT HVal FROM Omg WHERE Recnum = ?"), {rows[1].recnum})
            .toString();
    bool found = false;
    for (int i = 1; i <= Gnd.GN[kGNBatches].N; ++i)
        if (BatchList[i].Recnum == rows[1].recnum) {
            found = true;
            EXPECT_EQ(HouseChoiceText(BatchList[i].HVal), stored);
        }
    EXPECT_TRUE(found);
}

TEST_F(HouseDeleteTest, TheNoticeFollowsTheLanguageAndIsLeftOutWhenNothingLostAHouse)
{
    GlobSettings.EngelskText = true;
    DeleteC();
    GlobSettings.EngelskText = false;
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Area no 3 (C) has been erased. Batches that stood in it: 2, "
                             "growing programmes: 1. They now have no area there; choose a new "
                             "area for them."));
    // House B (now 2) is named, but only as a house that stays: a delete of
    // a house nobody names tells nothing more.
    messages.Clear();
    conn().execute(QStringLiteral("UPDATE Omg SET HVal = ?"), {Choice({1})});
    conn().execute(QStringLiteral("UPDATE Odl SET HVal = ?"), {Choice({1})});
    hus().Requery();
    ASSERT_TRUE(hus().Locate(QStringLiteral("Nr"), 2));
    SetCalcFlag(kAreaPlanDone);
    messages.Answer(ModalResult::Yes);
    hus().Delete();
    EXPECT_EQ(messages.Count(), 1) << "the question only";
    EXPECT_TRUE(IsCalcFlag(kAreaPlanDone)) << "every batch kept its houses";
}

TEST_F(HouseDeleteTest, AFailedWriteLeavesHousesChoicesAndTextsAsTheyWere)
{
    std::vector<QString> before;
    for (const Row &r : rows)
        before.push_back(HouseIds(r).join(QLatin1Char(',')) + Texts(r));
    conn().execute(QStringLiteral("CREATE TRIGGER NoTemplates BEFORE UPDATE ON Odl BEGIN"
                                  " SELECT RAISE(ABORT, 'disk full'); END"));
    ASSERT_TRUE(hus().Locate(QStringLiteral("Nr"), 3));
    messages.Answer(ModalResult::Yes);
    EXPECT_ANY_THROW(hus().Delete());
    EXPECT_EQ(conn().transactionDepth(), 0);
    EXPECT_EQ(conn()
                  .queryValue(QStringLiteral("SELECT group_concat(Nr || ID, '') FROM "
                                             "(SELECT Nr, ID FROM Hus ORDER BY Nr)"))
                  .toString(),
              QStringLiteral("1A2B3C4D5E"));
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(HouseIds(rows[i]).join(QLatin1Char(',')) + Texts(rows[i]), before[i]) << i;
    EXPECT_EQ(messages.Count(), 1) << "no notice of a delete that did not happen";
}

// A renumbering (a delete, an insert between others) settles the edits of
// the open windows first: Cancel there refuses it with nothing changed.
// Once done, the batch list in memory holds the new numbers and what holds
// a house choice is told, after the batches; an insert tells nothing until
// its house is posted.
TEST_F(HouseDeleteTest, ARenumberingSettlesOpenEditsFirstThenTellsWhatHoldsHouseChoices)
{
    QStringList told;
    bool settles = false;
    AttachHouseRules(plan.Mast(), [&] {
        told << QStringLiteral("settle");
        return settles;
    });
    QObject::connect(&plan.Mast(), &TMastData::BatchesChanged,
                     [&] { told << QStringLiteral("batches"); });
    QObject::connect(&plan.Mast(), &TMastData::HouseNumbersChanged,
                     [&] { told << QStringLiteral("houses"); });
    const auto houses = [this] {
        return conn()
            .queryValue(QStringLiteral("SELECT group_concat(Nr || ID, '') FROM "
                                       "(SELECT Nr, ID FROM Hus ORDER BY Nr)"))
            .toString();
    };
    const auto choices = [this] {
        QStringList all;
        for (const Row &r : rows)
            all << HouseIds(r).join(QLatin1Char(','));
        return all;
    };
    const struct Case {
        const char *what;
        std::function<void()> run; // on house 3
        const char *after;
    } cases[] = {
        {"delete",
         [&] {
             messages.Answer(ModalResult::Yes);
             hus().Delete();
         },
         "1A2B3D4E"},
        {"insert",
         [&] {
             messages.Answer(ModalResult::Yes);
             hus().Insert();
             EXPECT_EQ(told, QStringList{QStringLiteral("settle")}) << "nothing before the post";
             hus().FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("N"));
             hus().Post();
         },
         "1A2B3N4D5E"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DataModule3->LoadOmgNames(true);
        const QString housesBefore = houses();
        const QStringList choicesBefore = choices();

        settles = false;
        told.clear();
        ASSERT_TRUE(hus().Locate(QStringLiteral("Nr"), 3));
        EXPECT_THROW(c.run(), SilentAbort);
        EXPECT_EQ(told, QStringList{QStringLiteral("settle")});
        EXPECT_EQ(hus().State(), DatasetState::Browse);
        EXPECT_EQ(houses(), housesBefore);
        EXPECT_EQ(choices(), choicesBefore);

        settles = true;
        told.clear();
        ASSERT_TRUE(hus().Locate(QStringLiteral("Nr"), 3));
        c.run();
        EXPECT_EQ(houses(), QLatin1String(c.after));
        EXPECT_EQ(told, (QStringList{QStringLiteral("settle"), QStringLiteral("batches"),
                                     QStringLiteral("houses")}));
        // The batch list in memory holds what the plan now holds.
        ASSERT_EQ(BatchCount, 3);
        for (int i = 1; i <= BatchCount; ++i)
            EXPECT_EQ(HouseChoiceText(BatchList[i].HVal),
                      conn()
                          .queryValue(QStringLiteral("SELECT HVal FROM Omg WHERE Recnum = ?"),
                                      {BatchList[i].Recnum})
                          .toString())
                << i;
        messages.Clear();
    }
}

TEST(HouseChoiceShift, ZeroStaysAndTheTextFormIsKept)
{
    const QString text = QStringLiteral("0 5 2 0 0 0 0 0 0 0 0 0 0 0 0 7");
    EXPECT_EQ(ShiftHouseChoice(text, 2, 1),
              Choice({0, 6, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8}));
    EXPECT_EQ(ShiftHouseChoice(text, 1, -1),
              Choice({0, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6}));
    EXPECT_EQ(ShiftHouseChoice(QString(), 1, 1), QString());
    EXPECT_EQ(ShiftHouseChoice(QStringLiteral("x 3"), 1, 1), Choice({0, 4}));
}

} // namespace
} // namespace brumeo
