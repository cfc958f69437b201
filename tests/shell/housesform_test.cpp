#include "shell/housesform.h"

#include "core/db/maindatamodule.h"
#include "core/model/housechoice.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/houserules.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/pagecontrol.h"
#include "tests/support/boxesonscreen.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"
#include "tests/support/windowvisit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace brumeo {
namespace {

HeatFactorInputs House(double n)
{
    HeatFactorInputs in;
    in.L = 50;
    in.B = 10;
    in.n = n;
    in.Alpha = 25;
    in.h = 2.5;
    in.G = 80;
    return in;
}

TEST(HeatFactor, GeometryOfOneAndOfFourSpans)
{
    struct Case {
        double n, gable, shell, ratio, height;
    };
    // One gable is n rectangles and one roof triangle of a span's width.
    const Case cases[] = {{1, 36.66, 875.00, 1.75, 3.666}, {4, 25.73, 853.15, 1.706, 2.791}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        const HouseGeometry g = HouseGeometryOf(House(c.n));
        EXPECT_NEAR(g.Gross, 500, 1e-9);
        EXPECT_NEAR(g.Net, 400, 1e-9);
        EXPECT_NEAR(g.Gable, c.gable, 0.005);
        EXPECT_NEAR(g.Shell, c.shell, 0.005);
        EXPECT_NEAR(g.ShellRatio, c.ratio, 0.001);
        EXPECT_NEAR(g.MeanHeight, c.height, 0.001);
    }
    HeatFactorInputs none = House(0);
    none.B = 0;
    const HouseGeometry g = HouseGeometryOf(none);
    EXPECT_EQ(g.ShellRatio, 0);
    EXPECT_EQ(g.MeanHeight, 0);
}

TEST(HeatFactor, CoversInsulationAndWind)
{
    struct Case {
        const char *what;
        double U1, P2, U2, PF, UF, V, expected;
    };
    const Case cases[] = {
        {"insulated cover 1, wind 6", 7.5, 20, 4.0, 30, 1.5, 6, 4.925 * 1.176},
        {"no insulation value", 7.5, 20, 4.0, 30, 0.001, 4, 6.8},
        {"no insulated share", 7.5, 20, 4.0, 0, 1.5, 4, 6.8},
        {"insulation past cover 1", 7.5, 20, 4.0, 90, 1.5, 4,
         (10 * 4.0 + 80 * 1.25 + 10 / (0.25 + 1 / 1.5)) / 100},
        {"wind 0", 7.5, 0, 0, 0, 0, 0, 7.5 * (1 - 0.352)},
        {"no cover values", 0, 0, 0, 50, 1.5, 4, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HeatFactorInputs in = House(1);
        in.U1 = c.U1;
        in.P2 = c.P2;
        in.U2 = c.U2;
        in.PF = c.PF;
        in.UF = c.UF;
        in.V = c.V;
        EXPECT_NEAR(HeatFactorOf(in), c.expected, 1e-9);
    }
}

TEST(HeatFactor, UnreadableInputs)
{
    test::SwedishFormatGuard swedish;
    HeatFactorInputs in = House(1);
    in.V = 6;
    in.G = 90;
    // A bad geometry text stops the reading: it and all later inputs keep
    // their values.
    std::array<QString, 13> texts = {
        QStringLiteral("60"), QStringLiteral("x"),   QStringLiteral("3"),  QStringLiteral("30"),
        QStringLiteral("3"),  QStringLiteral("7,5"), QStringLiteral("20"), QStringLiteral("4"),
        QStringLiteral("0"),  QStringLiteral("0"),   QStringLiteral("0"),  QStringLiteral("5"),
        QStringLiteral("85")};
    ReadHeatFactorInputs(texts, in);
    EXPECT_EQ(in.L, 60);
    EXPECT_EQ(in.B, 10);
    EXPECT_EQ(in.n, 1);
    EXPECT_EQ(in.V, 6);
    // A bad cover or wind text counts 0 alone.
    texts[1] = QStringLiteral("12");
    texts[11] = QStringLiteral("blåsigt");
    ReadHeatFactorInputs(texts, in);
    EXPECT_EQ(in.B, 12);
    EXPECT_DOUBLE_EQ(in.U1, 7.5);
    EXPECT_EQ(in.V, 0);
    EXPECT_EQ(in.G, 85);
}

class HousesWindowTest : public ::testing::Test {
protected:
    HousesWindowTest() { plan.Header().Produktionstyp = 1; }
    void AddGeometryHouse()
    {
        plan.Insert(QStringLiteral("Hus"), {{"Nr", 1},
                                            {"ID", QStringLiteral("A")},
                                            {"YtaB", 0.0},
                                            {"YtLgd", 50.0},
                                            {"YtBredd", 10.0},
                                            {"AntSkepp", 1},
                                            {"Takvinkel", 25.0},
                                            {"StandSida", 2.5},
                                            {"Tm1K", 7.5},
                                            {"Tm2Proc", 20},
                                            {"Tm2K", 4.0},
                                            {"FastProc", 30},
                                            {"FastK", 1.5},
                                            {"RorligSparProc", 0},
                                            {"MedVind", 6.0},
                                            {"NyttjandeGrad", 80}});
    }

    // The window shown and active on its page "Odlingsytor", the house
    // rules attached, as the grower has it to type a house.
    void ShowOnTheHousePage(TYtor &ytor)
    {
        AttachHouseRules(plan.Mast());
        ytor.show();
        ytor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ytor, 2000));
        ytor.PageControl1->SetActivePage(ytor.TabYtor);
    }

    test::SwedishFormatGuard swedish;
    test::FixturePlan plan;
    test::ScriptedMessages messages;
};

// The plan's last house is the slack area the area calculation resizes:
// the window names it under the list, shades its row and says so on its
// page; a house added after it takes the role, and the note follows.
TEST_F(HousesWindowTest, TheSlackAreaIsNamedShadedAndToldOnItsPage)
{
    plan.AddHouse({.ID = QStringLiteral("A1"), .Namn = QStringLiteral("Hus A")});
    plan.AddHouse({.ID = QStringLiteral("B2"), .Namn = QStringLiteral("Hus B")});
    plan.AddHouse({.ID = QStringLiteral("S"), .Namn = QStringLiteral("Slask")});
    TYtor ytor;
    ShowOnTheHousePage(ytor);
    Dataset &houses = plan.Mast().TbHus;
    EXPECT_TRUE(ytor.SlackNote->text().startsWith(
        QStringLiteral("Slaskyta: nr 3 S Slask, planens sista odlingsyta.")))
        << ytor.SlackNote->text().toStdString();
    const auto shaded = [&](int row) {
        return ytor.DBGrid1->model()->index(row, 2).data(Qt::BackgroundRole).isValid();
    };
    houses.First();
    EXPECT_FALSE(shaded(1));
    EXPECT_TRUE(shaded(2));
    EXPECT_FALSE(ytor.SlackPageNote->isVisible());
    houses.Last();
    EXPECT_TRUE(ytor.SlackPageNote->isVisible());

    // A house appended takes the role.
    houses.Append();
    houses.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("D4"));
    houses.Post();
    EXPECT_TRUE(ytor.SlackNote->text().startsWith(QStringLiteral("Slaskyta: nr 4 D4, planens")))
        << ytor.SlackNote->text().toStdString();
    EXPECT_TRUE(shaded(3));
    ytor.hide();
}

TEST_F(HousesWindowTest, HeatFactorShownAndTransferredToTheHouse)
{
    AddGeometryHouse();
    TYtor ytor;
    AttachHouseRules(plan.Mast());
    QObject::connect(&plan.Mast(), &TMastData::HousesChanged, &ytor, &TYtor::CalcHusMedel);
    ytor.show();
    ytor.KalkVF();
    EXPECT_EQ(ytor.LabelBrutto->text(), QStringLiteral("500"));
    EXPECT_EQ(ytor.LabelNetto->text(), QStringLiteral("400"));
    EXPECT_EQ(ytor.LabelLuftvolym->text(), QStringLiteral("3,7"));
    EXPECT_EQ(ytor.LabelSidor->text(), QStringLiteral("29"));
    EXPECT_EQ(ytor.LabelGavlar->text(), QStringLiteral("8"));
    EXPECT_EQ(ytor.LabelTak->text(), QStringLiteral("63"));
    EXPECT_EQ(ytor.LabelVarmefaktor->text(), QStringLiteral("5,8"));
    EXPECT_EQ(ytor.LabelMantel->text(), QStringLiteral("1,75"));

    ytor.TransferHouseValues();
    plan.Mast().TbHus.Post();
    Connection &conn = plan.Conn();
    EXPECT_DOUBLE_EQ(conn.queryValue(QStringLiteral("SELECT KVarde FROM Hus")).toDouble(), 5.8);
    EXPECT_DOUBLE_EQ(conn.queryValue(QStringLiteral("SELECT YtaN FROM Hus")).toDouble(), 400);
    EXPECT_DOUBLE_EQ(conn.queryValue(QStringLiteral("SELECT GyBy FROM Hus")).toDouble(), 1.75);
    EXPECT_DOUBLE_EQ(conn.queryValue(QStringLiteral("SELECT LuftVolym FROM Hus")).toDouble(), 3.7);
    // The post computed the means: the house now has a gross area.
    EXPECT_DOUBLE_EQ(Gnd.TotBruttoYta, 500);
    ytor.hide();
}

TEST_F(HousesWindowTest, MeansWeighByGrossArea)
{
    plan.Insert(QStringLiteral("Hus"), {{"Nr", 1},
                                        {"ID", QStringLiteral("A")},
                                        {"YtaN", 80.0},
                                        {"YtaB", 100.0},
                                        {"Watt", 50},
                                        {"KVarde", 5.0},
                                        {"GyBy", 1.5}});
    plan.Insert(QStringLiteral("Hus"), {{"Nr", 2},
                                        {"ID", QStringLiteral("B")},
                                        {"YtaN", 240.0},
                                        {"YtaB", 300.0},
                                        {"Watt", 0},
                                        {"KVarde", 7.0}});
    plan.Insert(QStringLiteral("Hus"), {{"Nr", 3},
                                        {"ID", QStringLiteral("C")},
                                        {"YtaN", 50.0},
                                        {"YtaB", 0.0},
                                        {"Watt", 400},
                                        {"KVarde", 100.0}});
    Dataset &hus = plan.Mast().TbHus;
    hus.Open();
    const HouseMeans m = HouseMeansOf(hus);
    EXPECT_DOUBLE_EQ(m.TotNetto, 320);
    EXPECT_DOUBLE_EQ(m.TotBrutto, 400);
    EXPECT_DOUBLE_EQ(m.Watt, 50);
    EXPECT_DOUBLE_EQ(m.KVarde, 6.5);
    EXPECT_DOUBLE_EQ(m.GyBy, 1.5); // an empty value counts nowhere
    EXPECT_DOUBLE_EQ(m.GrossNet, 1.25);
    plan.Conn().execute(QStringLiteral("UPDATE Hus SET YtaN = 0"));
    hus.Requery();
    EXPECT_DOUBLE_EQ(HouseMeansOf(hus).GrossNet, 1.0);
    hus.Close();
}

// The weighted means follow a deleted house as they follow a post; with no
// house left there are none to show or to transfer.
TEST_F(HousesWindowTest, MeansAreRefreshedAfterADelete)
{
    const struct {
        const char *id;
        double gross, kvarde;
    } houses[] = {{"A", 100, 5.0}, {"B", 300, 7.0}};
    int nr = 0;
    for (const auto &h : houses)
        plan.Insert(QStringLiteral("Hus"), {{"Nr", ++nr},
                                            {"ID", QString::fromLatin1(h.id)},
                                            {"YtaN", h.gross},
                                            {"YtaB", h.gross},
                                            {"KVarde", h.kvarde}});
    TYtor ytor;
    AttachHouseRules(plan.Mast());
    QObject::connect(&plan.Mast(), &TMastData::HousesChanged, &ytor, &TYtor::CalcHusMedel);
    ytor.show();
    Dataset &hus = plan.Mast().TbHus;
    ytor.CalcHusMedel();
    EXPECT_EQ(ytor.MeanVarmefaktor->text(), QStringLiteral("6,5"));
    ASSERT_TRUE(hus.Locate(QStringLiteral("Nr"), 1));
    hus.Delete();
    EXPECT_EQ(ytor.MeanVarmefaktor->text(), QStringLiteral("7,0"));
    hus.Delete();
    EXPECT_EQ(ytor.MeanVarmefaktor->text(), QString());
    EXPECT_EQ(ytor.MeanWatt->text(), QString());
    ytor.hide();
}

TEST_F(HousesWindowTest, HeatingSettingsAreStoredOnLeavingAndMeansTransferred)
{
    plan.Insert(QStringLiteral("Hus"), {{"Nr", 1},
                                        {"ID", QStringLiteral("A")},
                                        {"YtaN", 80.0},
                                        {"YtaB", 100.0},
                                        {"Watt", 50},
                                        {"KVarde", 5.0}});
    TYtor ytor;
    ytor.show();
    ytor.EditEnergiinnehall->setText(QStringLiteral("12,5"));
    emit ytor.EditEnergiinnehall->editingFinished();
    EXPECT_DOUBLE_EQ(Gnd.Energiinnehall, 12.5);
    // A text that is not a number is refused naming the field, in the
    // program's language, and the value stays.
    const struct {
        bool english;
        QLineEdit *edit;
        const char *text;
        const char *message;
    } refusals[] = {
        {false, ytor.EditEnergiinnehall, "Ab\tcd",
         "Energiinnehåll måste vara ett tal; decimaltecknet är komma"},
        {true, ytor.EditEnergiinnehall, "Ab\tcd",
         "Energiinnehåll must be a number; the decimal sign is a comma"},
        {false, ytor.EditVarmeandel, "1,5", "Värmeandel belysning (%) måste vara ett heltal"},
    };
    for (const auto &r : refusals) {
        GlobSettings.EngelskText = r.english;
        const double energy = Gnd.Energiinnehall;
        const int share = Gnd.VarmeandelBelysning;
        messages.Clear();
        r.edit->setText(QString::fromUtf8(r.text));
        emit r.edit->editingFinished();
        EXPECT_DOUBLE_EQ(Gnd.Energiinnehall, energy);
        EXPECT_EQ(Gnd.VarmeandelBelysning, share);
        ASSERT_EQ(messages.Count(), 1);
        EXPECT_EQ(messages.Last().type, MsgDlgType::Error);
        EXPECT_EQ(messages.Last().text, QString::fromUtf8(r.message));
    }
    GlobSettings.EngelskText = false;
    ytor.EditBransleenhet->setText(QStringLiteral("m3"));
    emit ytor.EditBransleenhet->editingFinished();
    EXPECT_EQ(ytor.LabelEnergiEnhet->text(), QStringLiteral("MWh/m3"));

    ytor.CalcHusMedel();
    EXPECT_EQ(ytor.MeanBruttoNetto->text(), QStringLiteral("1,25"));
    ytor.TransferMeans();
    EXPECT_EQ(Gnd.Belysningseffekt, 50);
    EXPECT_DOUBLE_EQ(Gnd.MedelVarmefaktor, 5.0);
    EXPECT_DOUBLE_EQ(Gnd.BruttoNettoKvot, 1.25);
    EXPECT_DOUBLE_EQ(ReadPlanHeaderFile(plan.HeaderPath()).BruttoNettoKvot, 1.25);
    ytor.hide();
}

// A heating setting typed with more decimals than its field shows is shown
// rounded the next time the window opens: leaving the field, or Return in
// it, with nothing typed keeps the stored number, where it stored the
// number as shown; the number shown typed anew is stored as typed.
TEST_F(HousesWindowTest, ASettingLeftAsShownKeepsTheNumberStored)
{
    {
        TYtor typed;
        typed.show();
        typed.EditVarmefaktor->setText(QStringLiteral("5,26"));
        typed.EditVarmefaktor->setModified(true);
        emit typed.EditVarmefaktor->editingFinished();
        ASSERT_DOUBLE_EQ(Gnd.MedelVarmefaktor, 5.26);
        typed.hide();
    }
    TYtor ytor;
    ytor.show();
    ytor.activateWindow();
    QApplication::setActiveWindow(&ytor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ytor, 2000));
    EXPECT_EQ(ytor.EditVarmefaktor->text(), QStringLiteral("5,3"));
    emit ytor.EditVarmefaktor->editingFinished();
    EXPECT_DOUBLE_EQ(Gnd.MedelVarmefaktor, 5.26);
    EXPECT_DOUBLE_EQ(ReadPlanHeaderFile(plan.HeaderPath()).MedelVarmefaktor, 5.26);

    ytor.EditVarmefaktor->setText(QStringLiteral("5,3"));
    ytor.EditVarmefaktor->setModified(true); // typed as it is shown
    emit ytor.EditVarmefaktor->editingFinished();
    EXPECT_DOUBLE_EQ(Gnd.MedelVarmefaktor, 5.3);
    ytor.hide();
}

TEST_F(HousesWindowTest, FieldVegetablesShowOnlyTheOverviewAndNotes)
{
    AddGeometryHouse();
    TYtor ytor;
    plan.Header().Produktionstyp = 4;
    ytor.show();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&ytor, &activate);
    EXPECT_FALSE(ytor.PageControl1->isTabVisible(ytor.PageControl1->indexOf(ytor.TabYtor)));
    EXPECT_FALSE(ytor.PageControl1->isTabVisible(ytor.PageControl1->indexOf(ytor.TabUppv)));
    EXPECT_TRUE(ytor.PageControl1->isTabVisible(ytor.PageControl1->indexOf(ytor.TabKommentar)));
    ytor.hide();
}

// A house given another code: the house-row texts of the batches and of
// the growing templates (which new batches take theirs from) follow it; a
// second run writes nothing.
TEST_F(HousesWindowTest, HouseTextsOfBatchesAndTemplatesFollowTheHousesWhenTheyChange)
{
    plan.AddHouse({.ID = QStringLiteral("A")});
    plan.AddHouse({.ID = QStringLiteral("B")});
    plan.AddCrop({.IDK = QStringLiteral("ROS")});
    ValWeekNY hval{};
    hval[0] = 1;
    hval[1] = 2;
    plan.AddBatch({.IDK = QStringLiteral("ROS"),
                   .TmSStart = QStringLiteral("2011-010"),
                   .TmSSlut = QStringLiteral("2011-030"),
                   .HVal = HouseChoiceText(hval)});
    // A template of two phases: A, then B from its second row on.
    ValWeekNY twoPhases{};
    twoPhases[0] = 1;
    twoPhases[4] = 2;
    plan.AddTemplate({.IDK = QStringLiteral("ROS"), .Del1 = 2, .HVal = HouseChoiceText(twoPhases)});
    Connection &conn = plan.Conn();
    conn.execute(QStringLiteral("UPDATE Odl SET HusVal0 = 'A', HusVal1 = 'B', HusVal2 = ''"));
    DataModule3->LoadHus();
    EXPECT_EQ(RebuildHouseRowTexts(conn, {}), 1) << "the batch had no texts; the template's hold";
    const auto text = [&conn](const char *table, const char *column) {
        return conn.queryValue(QStringLiteral("SELECT %1 FROM %2").arg(column, table)).toString();
    };
    EXPECT_EQ(text("Omg", "HusVal0"), QStringLiteral("A   B"));

    conn.execute(QStringLiteral("UPDATE Hus SET ID = 'C' WHERE Nr = 2"));
    DataModule3->LoadHus();
    EXPECT_EQ(RebuildHouseRowTexts(conn, {}), 2);
    EXPECT_EQ(text("Omg", "HusVal0"), QStringLiteral("A   C"));
    EXPECT_EQ(text("Odl", "HusVal0"), QStringLiteral("A"));
    EXPECT_EQ(text("Odl", "HusVal1"), QStringLiteral("C"));
    EXPECT_EQ(RebuildHouseRowTexts(conn, {}), 0);
}

} // namespace
} // namespace brumeo

namespace brumeo {
namespace {

// Typed into the house's fields as a grower does: the areas and the heat
// factor come from the typed values, not from the fields' shown texts
// (length 50,26 shows as "50,3", a U-value 1,25 as "1,3"), also after the
// page was left and the house stored, and "Överför" stores what was shown.
TEST_F(HousesWindowTest, AreasAndHeatFactorComeFromTheTypedValues)
{
    AddGeometryHouse();
    TYtor ytor;
    ASSERT_NO_FATAL_FAILURE(ShowOnTheHousePage(ytor));
    // Length, width, U-value 1, shares of cover 2 and of insulation, wind.
    const std::pair<int, const char *> typed[] = {{0, "50,26"}, {1, "9,64"}, {5, "1,25"},
                                                  {6, "0"},     {8, "0"},    {11, "20"}};
    for (const auto &[input, text] : typed) {
        DbEdit *edit = ytor.GeometryEdits[static_cast<std::size_t>(input)];
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    const auto shown = [&ytor] {
        return QStringList{ytor.LabelBrutto->text(), ytor.LabelNetto->text(),
                           ytor.LabelVarmefaktor->text()};
    };
    // 484,5 m² gross, 387,6 net; 1,25 * (1 + 0,088 * 16) = 3,01.
    const QStringList expected{QStringLiteral("485"), QStringLiteral("388"), QStringLiteral("3,0")};
    EXPECT_EQ(shown(), expected);
    ytor.PageControl1->SetActivePage(ytor.TabOversikt);
    ASSERT_EQ(plan.Mast().TbHus.State(), DatasetState::Browse)
        << messages.Last().text.toStdString();
    ytor.PageControl1->SetActivePage(ytor.TabYtor);
    EXPECT_EQ(ytor.GeometryEdits[0]->text(), QStringLiteral("50,3"));
    ytor.ButtonOverfor->click();
    EXPECT_EQ(shown(), expected);
    ytor.PageControl1->SetActivePage(ytor.TabOversikt);
    Connection &conn = plan.Conn();
    EXPECT_DOUBLE_EQ(conn.queryValue(QStringLiteral("SELECT YtaB FROM Hus")).toDouble(), 485);
    EXPECT_DOUBLE_EQ(conn.queryValue(QStringLiteral("SELECT YtaN FROM Hus")).toDouble(), 388);
    EXPECT_DOUBLE_EQ(conn.queryValue(QStringLiteral("SELECT KVarde FROM Hus")).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(conn.queryValue(QStringLiteral("SELECT Tm1K FROM Hus")).toDouble(), 1.25);
    ytor.hide();
}

// A house that cannot be stored for want of its code keeps the window open
// with "HusID måste anges", whether it was edited, inserted between others
// or appended and typed in; only an appended house left untouched goes
// without a word. Given its code, the house is stored and the window closes.
TEST_F(HousesWindowTest, AHouseWithoutCodeKeepsTheWindowOpenWithTheReason)
{
    const struct Case {
        const char *what;
        std::function<void(Dataset &)> begin;
        const char *name; // typed into the house, or none
        const char *code; // given after the refusal
    } cases[] = {
        {"edited", [](Dataset &hus) { hus.Edit(); }, "Norra", "C"},
        {"inserted between", [](Dataset &hus) { hus.Insert(); }, nullptr, "D"},
        {"appended", [](Dataset &hus) { hus.Append(); }, "Södra", "E"},
        {"appended untouched", [](Dataset &hus) { hus.Append(); }, nullptr, nullptr},
    };
    for (const char *id : {"A", "B"})
        plan.AddHouse({.ID = QString::fromLatin1(id)});
    TYtor ytor;
    AttachHouseRules(plan.Mast());
    Dataset &hus = plan.Mast().TbHus;
    const auto houses = [this] {
        return plan.Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM Hus")).toInt();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ytor.show();
        hus.First();
        const int before = houses();
        c.begin(hus);
        if (c.name) {
            hus.FieldByName(QStringLiteral("ID")).Clear();
            hus.FieldByName(QStringLiteral("Namn")).SetAsString(QString::fromUtf8(c.name));
        }
        messages.Clear();
        if (!c.code) {
            EXPECT_TRUE(ytor.close());
            EXPECT_EQ(messages.Count(), 0);
            EXPECT_EQ(houses(), before);
            continue;
        }
        // A house typed into is asked about first: Yes tries to store it.
        const int asked = c.name ? 1 : 0;
        if (asked)
            messages.Answer(ModalResult::Yes);
        EXPECT_FALSE(ytor.close());
        ASSERT_EQ(messages.Count(), 1 + asked);
        EXPECT_EQ(messages.Last().text, QStringLiteral("HusID måste anges"));
        EXPECT_TRUE(ytor.isVisible());
        EXPECT_NE(hus.State(), DatasetState::Browse);
        ytor.DBNavigator1->Button(NavigateBtn::Post)->click();
        EXPECT_EQ(messages.Count(), 2 + asked) << "the navigator's post is refused as well";
        EXPECT_NE(hus.State(), DatasetState::Browse);

        hus.FieldByName(QStringLiteral("ID")).SetAsString(QString::fromLatin1(c.code));
        messages.Answer(ModalResult::Yes);
        EXPECT_TRUE(ytor.close());
        EXPECT_EQ(messages.Count(), 3 + asked);
        const QVariant stored = plan.Conn().queryValue(
            QStringLiteral("SELECT Namn FROM Hus WHERE ID = ?"), {QString::fromLatin1(c.code)});
        ASSERT_TRUE(stored.isValid());
        if (c.name) {
            EXPECT_EQ(stored.toString(), QString::fromUtf8(c.name));
        }
    }
}

// The refusal's box shown on screen over the house page: answered, it
// gives the window back on the same page, the house there to correct.
TEST_F(HousesWindowTest, TheRefusalsBoxLeavesTheGrowerOnTheHousePage)
{
    plan.AddHouse({.ID = QStringLiteral("A")});
    TYtor ytor;
    ASSERT_NO_FATAL_FAILURE(ShowOnTheHousePage(ytor));
    Dataset &hus = plan.Mast().TbHus;
    hus.Edit();
    hus.FieldByName(QStringLiteral("ID")).Clear();
    {
        test::BoxesOnScreen boxes({ModalResult::Yes, ModalResult::Ok});
        EXPECT_FALSE(ytor.close());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &ytor; }, 2000));
        EXPECT_EQ(boxes.Asked(), (QStringList{QStringLiteral("Det finns ändringar som inte är "
                                                             "sparade. Ska de sparas innan "
                                                             "fönstret stängs?"),
                                              QStringLiteral("HusID måste anges")}));
    }
    EXPECT_EQ(ytor.PageControl1->currentWidget(), ytor.TabYtor);
    EXPECT_EQ(hus.State(), DatasetState::Edit);
    hus.Cancel();
    ytor.hide();
}

// Coming back to the window from another one leaves the grower on the page
// and the house being typed: nothing is stored unasked. Shown anew, the
// window opens on its overview.
TEST_F(HousesWindowTest, ComingBackLeavesTheGrowerOnThePageAndTheHouseUnstored)
{
    plan.AddHouse({.ID = QStringLiteral("A")});
    TYtor ytor;
    ASSERT_NO_FATAL_FAILURE(ShowOnTheHousePage(ytor));
    Dataset &hus = plan.Mast().TbHus;
    const auto storedName = [this] {
        return plan.Conn().queryValue(QStringLiteral("SELECT Namn FROM Hus")).toString();
    };
    const QString stored = storedName();
    hus.Edit();
    hus.FieldByName(QStringLiteral("Namn")).SetValue(QStringLiteral("Nytt"));
    test::ComeBack(ytor);
    EXPECT_EQ(ytor.PageControl1->currentWidget(), ytor.TabYtor);
    EXPECT_EQ(hus.State(), DatasetState::Edit);
    EXPECT_EQ(storedName(), stored);
    hus.Cancel();
    ytor.hide();
    ytor.show();
    EXPECT_EQ(ytor.PageControl1->currentWidget(), ytor.TabOversikt);
    ytor.hide();
}

// Types Text into the control with the focus as a keyboard does: each key
// to the control that has the focus by then, capitals with Shift.
void TypeWithShift(const QString &Text)
{
    for (const QChar ch : Text) {
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        const Qt::KeyboardModifiers shift = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        const int key = ch.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, shift, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, key, shift, QString(ch));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

// Codes are typed at once after "+" or after a click on the code's cell,
// capitals too: no key is lost to the shown number or to the wait for a
// double click.
TEST_F(HousesWindowTest, KeysTypedAtOnceAfterInsertOrAClickReachTheCode)
{
    TYtor ytor;
    AttachHouseRules(plan.Mast());
    ytor.show();
    ytor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ytor, 2000));
    DbGrid &grid = *ytor.DBGrid1;
    const auto storedCodes = [this] {
        QStringList codes;
        Statement s = plan.Conn().prepare(QStringLiteral("SELECT ID FROM Hus ORDER BY Nr"));
        while (s.step())
            codes << s.columnValue(0).toString();
        return codes;
    };
    const auto cellCentre = [&](int row, int column) {
        return grid.visualRect(grid.model()->index(row, column)).center();
    };

    // The grid holds the focus, empty; "+" begins the first house.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      QPoint(5, grid.viewport()->height() - 5));
    ytor.DBNavigator1->Button(NavigateBtn::Insert)->click();
    TypeWithShift(QStringLiteral("A1"));
    ytor.DBNavigator1->Button(NavigateBtn::Post)->click();
    EXPECT_EQ(storedCodes(), QStringList{QStringLiteral("A1")});

    // A click on the code's cell, from outside the grid and on the cell
    // already current, then a capital at once.
    for (const char *code : {"N1", "Sö"}) {
        SCOPED_TRACE(code);
        ytor.PageControl1->setFocus();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(0, 1));
        TypeWithShift(QString::fromUtf8(code));
        ytor.DBNavigator1->Button(NavigateBtn::Post)->click();
        EXPECT_EQ(storedCodes(), QStringList{QString::fromUtf8(code)});
    }
    ytor.hide();
}

// A window just opened (the focus on its page's tab, the grid never
// entered): "+" begins the first house and the row typed at once lands
// column by column from the code, where the keys went to the tab or were
// lost on the number and the rest landed a column off.
TEST_F(HousesWindowTest, AHouseTypedAfterPlusInAWindowJustOpenedLandsColumnByColumn)
{
    TYtor ytor;
    AttachHouseRules(plan.Mast());
    ytor.show();
    ytor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ytor, 2000));
    ytor.PageControl1->setFocus();
    ytor.DBNavigator1->Button(NavigateBtn::Insert)->click();
    for (const QString &cell : {QStringLiteral("R1"), QStringLiteral("Norra"),
                                QStringLiteral("100"), QStringLiteral("110")}) {
        TypeWithShift(cell);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ytor.DBNavigator1->Button(NavigateBtn::Post)->click();
    EXPECT_EQ(plan.Conn()
                  .queryValue(QStringLiteral(
                      "SELECT ID || ' ' || Namn || ' ' || YtaN || ' ' || YtaB FROM Hus"))
                  .toString(),
              QStringLiteral("R1 Norra 100.0 110.0"));
    ytor.hide();
}

} // namespace
} // namespace brumeo
