/*
 * Drives the crop rules through the datasets of the main data module: inserting, storing,
 * cancelling and deleting crops, renaming a crop code, moving between crops, and the work row
 * layout each crop type gets. The rules reach the tests in two ways. Questions go to the scripted
 * form, messages and modal script, which answer them. Outcomes come back as CropEvents() signals,
 * which the tests collect through connections tied to a local QObject. Results are read back by
 * SQL over the connection, mostly as the crop order that Order() renders as place, code and group,
 * and Gnd.GN[kGNCrops].N is a global crop counter that tests set before acting and check
 * afterwards.
 */
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "crops/cropdialogs.h"
#include "crops/kltseqform.h"
#include "crops/rules/cropruleevents.h"
#include "crops/rules/workrowlayout.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "tests/crops/cropplan_fixture.h"
#include "tests/support/modalscript.h"

#include <QPushButton>

#include <functional>
#include <optional>

namespace brumeo::test {
namespace {

// Read a field as trimmed text, or as a float, the two forms the expectations compare.
QString Text(const Dataset &ds, const char *field)
{
    return ds.FieldByName(QString::fromLatin1(field)).AsString().trimmed();
}
double Number(const Dataset &ds, const char *field)
{
    return ds.FieldByName(QString::fromLatin1(field)).AsFloat();
}

// Uses a bare FixturePlan rather than CropPlanTest, so Klt is empty. With the crop counter at 0
// the insert takes place 1 without the CropPlace question, and the house group comes from the
// header's AktHusGrupp.
TEST(FirstCropTest, TheFirstCropOfAnEmptyPlanTakesPlaceOneWithoutAskingAndStartsAsAPotPlant)
{
    FixturePlan plan;
    plan.Header().AktHusGrupp = QStringLiteral("3");
    AttachCropRules(plan.Mast());
    bool asked = false;
    std::optional<WorkRowLayout> shown;
    bool focused = false;
    ScriptedCropForm form;
    form.CropPlace = [&](OrderMode, int) {
        asked = true;
        return OrderAnswer{true, 1};
    };
    // Connections with this object as context end when it is destroyed, so the captured locals are
    // never called after the test returns.
    QObject on;
    QObject::connect(&CropEvents(), &CropRuleEvents::WorkRowLayoutChanged, &on,
                     [&](const WorkRowLayout &layout) { shown = layout; });
    QObject::connect(&CropEvents(), &CropRuleEvents::CropInserted, &on, [&] { focused = true; });
    Gnd.GN[kGNCrops].N = 0;
    Dataset &klt = plan.Mast().TbKlt;
    klt.Open();
    klt.Insert();
    EXPECT_FALSE(asked);
    EXPECT_EQ(klt.FieldByName(QStringLiteral("Rnum")).AsInteger(), 1);
    EXPECT_EQ(Text(klt, "HGrupp"), QStringLiteral("3"));
    EXPECT_EQ(klt.FieldByName(QStringLiteral("KulturTyp")).AsInteger(), 1);
    EXPECT_FALSE(klt.FieldByName(QStringLiteral("ArealMinskn")).AsBoolean());
    EXPECT_EQ(Number(klt, "Krukor"), 0);
    EXPECT_EQ(klt.FieldByName(QStringLiteral("Sista")).AsInteger(), 0);
    // The counter already reads 1 while the insert is still pending.
    EXPECT_EQ(Gnd.GN[kGNCrops].N, 1);
    ASSERT_TRUE(shown.has_value());
    // Antal is the type 1 label in the layout table tested at the end of this file, matching the
    // type the new crop starts with.
    EXPECT_EQ(shown->Label43, QStringLiteral("Antal"));
    EXPECT_TRUE(focused);

    klt.FieldByName(QStringLiteral("IDK")).SetAsString(QStringLiteral("ROS"));
    klt.Post();
    // The stored row joins Rnum 1, group 3, code ROS and type 1.
    EXPECT_EQ(
        ColumnTexts(plan.Conn(), QStringLiteral("SELECT Rnum||HGrupp||IDK||KulturTyp FROM Klt")),
        QStringList{QStringLiteral("13ROS1")});
}

// Adds A and B to group 1 after the fixture's two ROS crops, giving 1ROS1 2ROS2 3A1 4B1. The
// scripted place question checks that it is asked for an insert, records the proposed place and
// answers with place; a place below 1 answers as cancelled.
class CropRulesTest : public CropPlanTest {
protected:
    CropRulesTest()
    {
        plan.AddCrop({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("A")});
        plan.AddCrop({.HGrupp = QStringLiteral("1"), .IDK = QStringLiteral("B")});
        Klt().Refresh();
        form.CropPlace = [this](OrderMode mode, int proposal) {
            EXPECT_EQ(mode, OrderMode::Insert);
            offeredFrom = proposal;
            return OrderAnswer{place >= 1, place};
        };
    }
    // Code and house group of the crops in the order, as "1ROS1 2ROS2 ...".
    QString Order()
    {
        // Sorting by IDK as well keeps the text fixed should two crops share a Rnum.
        return ColumnTexts(Conn(),
                           QStringLiteral("SELECT Rnum||IDK||HGrupp FROM Klt ORDER BY Rnum, IDK"))
            .join(u' ');
    }
    int place = 2;
    int offeredFrom = 0;
};

TEST_F(CropRulesTest, ANewCropCopiesTheTypeDataOfTheCurrentCropAndTakesTheChosenPlace)
{
    Conn().execute(QStringLiteral("UPDATE Klt SET KulturTyp=3, Krukor=2.5, Jord=NULL, Diverse=7,"
                                  " Plantor=9, Etikett=4, RutRub1='Rut', MGKod='MG', OmgAnt=2"
                                  " WHERE HGrupp='1' AND IDK='ROS'"));
    Klt().Refresh();
    Klt().Insert();
    // The current crop, ROS of group 1, stands on place 1, and 1 is also the place proposed.
    EXPECT_EQ(offeredFrom, 1);
    EXPECT_EQ(Order(), QStringLiteral("1ROS1 3ROS2 4A1 5B1")); // the place is open while pending
    QStringList values{Text(Klt(), "Rnum"), Text(Klt(), "HGrupp"), Text(Klt(), "KulturTyp"),
                       Text(Klt(), "RutRub1")};
    for (const char *number : {"Krukor", "Jord", "Diverse", "Plantor", "Etikett", "OmgAnt"})
        values << QString::number(Number(Klt(), number));
    // KulturTyp, RutRub1, Krukor and Diverse are copied from ROS. Plantor, Etikett and OmgAnt read
    // 0 although ROS holds 9, 4 and 2, and Jord, Null in ROS, reads 0.
    EXPECT_EQ(values.join(u' '), QStringLiteral("2 1 3 Rut 2.5 0 7 0 0 0"));
    EXPECT_TRUE(Text(Klt(), "IDK").isEmpty());
    EXPECT_TRUE(Text(Klt(), "Namn").isEmpty());
    EXPECT_TRUE(Text(Klt(), "MGKod").isEmpty());

    Klt().FieldByName(QStringLiteral("IDK")).SetAsString(QStringLiteral("NY"));
    Klt().Post();
    // Storing keeps place 2, the dataset stands on the new crop as its second record, and no work
    // rows are created for it.
    EXPECT_EQ(Order(), QStringLiteral("1ROS1 2NY1 3ROS2 4A1 5B1"));
    EXPECT_EQ(Klt().RecNo(), 2);
    EXPECT_EQ(
        Conn().queryValue(QStringLiteral("SELECT COUNT(*) FROM ArbRad WHERE IDK='NY'")).toInt(), 0);
}

// A change of crop data has its mark in the header before it is stored: a
// program killed between the two leaves the areas unchecked over changed
// data, never checked. A write the database refuses shows the order.
TEST_F(CropRulesTest, AChangeOfCropDataIsMarkedInTheHeaderBeforeItIsStored)
{
    // From here every update of Klt or ArbRad is refused, so each Post below throws DbError.
    Conn().executeScript(QStringLiteral(
        "CREATE TRIGGER NoCrop BEFORE UPDATE ON Klt BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
        "CREATE TRIGGER NoRow BEFORE UPDATE ON ArbRad BEGIN SELECT RAISE(ABORT, 'disk full'); "
        "END;"));
    const struct {
        const char *what;
        Dataset *data;
        const char *field;
        QVariant value;
    } cases[] = {{"crop", &Klt(), "Namn", QStringLiteral("Rosa")},
                 {"work row", &Mast().TbArbRad, "Timmar", 99.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The flag is set and written to the header file first, so finding it gone afterwards
        // shows that the failed Post had already cleared it on disk.
        SetCalcFlag(kAreaPlanDone);
        WritePlanHeader();
        c.data->Edit();
        c.data->FieldByName(QString::fromLatin1(c.field)).SetValue(c.value);
        EXPECT_THROW(c.data->Post(), DbError);
        // Cancel drops the failed edit so that the next case starts from Browse.
        c.data->Cancel();
        EXPECT_FALSE(ReadPlanHeaderFile(PlanFile).CalcFlags.contains(kAreaPlanDone));
    }
}

// With the dialog answers registered, the place comes from the order dialog. The scripted click on
// ButtonFirst gives place 1, where the fixture's scripted answer would have given 2.
TEST_F(CropRulesTest, TheCropOrderDialogGivesThePlace)
{
    TKltSeqForm dialog;
    KltSeqForm = &dialog;
    CropDialogAnswers dialogs;
    RegisterCropForm(&dialogs);
    ModalScript script;
    script.Then([](Dialog &d) { static_cast<TKltSeqForm &>(d).ButtonFirst->click(); });
    Klt().Insert();
    // No pending step means the dialog was shown and its step run.
    EXPECT_EQ(script.PendingSteps(), 0);
    EXPECT_EQ(Klt().FieldByName(QStringLiteral("Rnum")).AsInteger(), 1);
    EXPECT_EQ(Order(), QStringLiteral("2ROS1 3ROS2 4A1 5B1"));
    Klt().Cancel();
    // The global dialog pointer and the registration are undone so that later tests fall back on
    // the scripted form.
    KltSeqForm = nullptr;
    UnregisterCropForm(&dialogs);
}

// Each end starts with the counter at 7 and must raise it by one only when the crop is stored. A
// place beyond the count, 9 here, puts the new crop last; cancel and close give back the unchanged
// order.
TEST_F(CropRulesTest, EveryEndOfAnInsertLeavesTheOrderWholeOrAsItWas)
{
    const QString unchanged = QStringLiteral("1ROS1 2ROS2 3A1 4B1");
    const struct End {
        const char *path;
        int place;
        std::function<void()> end;
        const char *order;
        int counted;
    } ends[] = {
        {"post", 3,
         [&] {
             Klt().FieldByName(QStringLiteral("IDK")).SetAsString(QStringLiteral("NY"));
             Klt().Post();
         },
         "1ROS1 2ROS2 3NY1 4A1 5B1", 1},
        {"last", 9,
         [&] {
             Klt().FieldByName(QStringLiteral("IDK")).SetAsString(QStringLiteral("NY"));
             Klt().Post();
         },
         "1ROS1 2ROS2 3A1 4B1 5NY1", 1},
        {"cancel", 3, [&] { Klt().Cancel(); }, "", 0},
        {"close", 3, [&] { Klt().Close(); }, "", 0},
    };
    for (const End &e : ends) {
        SCOPED_TRACE(e.path);
        place = e.place;
        Gnd.GN[kGNCrops].N = 7;
        Klt().Insert();
        e.end();
        // An empty order text in the table stands for the unchanged order.
        EXPECT_EQ(Order(), *e.order ? QString::fromLatin1(e.order) : unchanged);
        EXPECT_EQ(Gnd.GN[kGNCrops].N, 7 + e.counted);
        // Restores the four crops: NY is deleted, then each Rnum becomes 1 plus the number of
        // smaller ones, so places 1 2 4 5 become 1 2 3 4.
        Conn().execute(QStringLiteral("DELETE FROM Klt WHERE IDK='NY'"));
        Conn().execute(QStringLiteral(
            "UPDATE Klt SET Rnum = 1 + (SELECT COUNT(*) FROM Klt k WHERE k.Rnum < Klt.Rnum)"));
        // Close leaves the dataset inactive, so it must be opened again rather than refreshed.
        if (Klt().Active())
            Klt().Refresh();
        else
            Klt().Open();
    }
    // A cancelled choice of place inserts nothing.
    place = -1;
    // place is -1, so the scripted answer is a cancel.
    EXPECT_THROW(Klt().Insert(), SilentAbort);
    EXPECT_EQ(Klt().State(), DatasetState::Browse);
    EXPECT_EQ(Order(), unchanged);
}

TEST_F(CropRulesTest, DeletingACropWithBatchesAsksThenTakesItsRowsAndClosesBothOrders)
{
    QStringList status;
    QObject on;
    QObject::connect(&CropEvents(), &CropRuleEvents::StatusChanged, &on,
                     [&](const QString &text) { status << text; });
    const QStringList other = Everything(QStringLiteral("2"));

    // ROS of group 1 has two batches, so deleting it asks first, and No aborts silently with
    // nothing changed.
    messages.Answer(ModalResult::No);
    EXPECT_THROW(Klt().Delete(), SilentAbort);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("Omgångar finns för denna kultur. Ska likväl kulturen tas bort?"));
    EXPECT_EQ(Order(), QStringLiteral("1ROS1 2ROS2 3A1 4B1"));
    EXPECT_EQ(Sista(QStringLiteral("1")), 5);

    messages.Answer(ModalResult::Yes);
    Klt().Delete();
    // Yes removes the crop and closes the gap in the crop order. It also renumbers the batches,
    // leaving group 2's single batch on place 1, shown as "12".
    EXPECT_EQ(Order(), QStringLiteral("1ROS2 2A1 3B1"));
    EXPECT_EQ(ColumnTexts(Conn(), QStringLiteral("SELECT Rnum||HGrupp FROM Omg ORDER BY Rnum")),
              QStringList{QStringLiteral("12")});
    // A and B stay in group 1 but have no rows in these tables, so each group 1 row counted here
    // belonged to ROS.
    for (const char *table : {"ArbRad", "Belysn", "Odl", "OdlRad", "Omg", "OmgRad"})
        EXPECT_EQ(Conn()
                      .queryValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE HGrupp='1'")
                                      .arg(QLatin1String(table)))
                      .toInt(),
                  0)
            << table;
    EXPECT_EQ(Everything(QStringLiteral("2")), other);
    // The crop that took the deleted one's place is current.
    EXPECT_EQ(Text(Klt(), "HGrupp"), QStringLiteral("2"));
    // The wait text is followed by an empty text that clears the status.
    EXPECT_EQ(status,
              (QStringList{QStringLiteral("Vänta medan kulturen ROS tas bort......."), QString()}));

    // Without batches there is nothing to ask.
    messages.Clear();
    // B, the last crop, has no batches. After it goes, A, the crop before it, is current.
    Klt().Last();
    Klt().Delete();
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_EQ(Order(), QStringLiteral("1ROS2 2A1"));
    EXPECT_EQ(Text(Klt(), "IDK"), QStringLiteral("A"));
}

TEST_F(CropRulesTest, ANewCodeKeepsEveryRowOfTheCropAndTheViewsShowThem)
{
    // The database carries the code: every table that hangs on a crop or a
    // batch says so, and the connection enforces it.
    EXPECT_EQ(Conn().queryValue(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    // DISTINCT folds all keys of a table into one pair, so a single CASCADE/CASCADE means each of
    // its keys cascades on both update and delete.
    for (const char *table : {"ArbRad", "Belysn", "Odl", "OdlRad", "Omg", "OmgRad", "UtvTid"}) {
        const QStringList actions = ColumnTexts(
            Conn(),
            QStringLiteral(
                "SELECT DISTINCT on_update||'/'||on_delete FROM pragma_foreign_key_list(?)"),
            {QString::fromLatin1(table)});
        EXPECT_EQ(actions, QStringList{QStringLiteral("CASCADE/CASCADE")}) << table;
    }

    const QStringList other = Everything(QStringLiteral("2"));
    // The cache key is set to the old code; after the change it must no longer read ROS.
    KltCacheKey = QStringLiteral("ROS");
    Klt().Edit();
    Klt().FieldByName(QStringLiteral("IDK")).SetAsString(QStringLiteral("RUS"));
    Klt().Post();
    // Two batches of five rows each give the 10 batch rows.
    for (const auto &[table, rows] : {std::pair{"ArbRad", 5},
                                      {"Belysn", 2},
                                      {"Odl", 1},
                                      {"OdlRad", 5},
                                      {"Omg", 2},
                                      {"OmgRad", 10}}) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE HGrupp='1' AND IDK=?")
                                .arg(QLatin1String(table));
        EXPECT_EQ(Conn().queryValue(sql, {QStringLiteral("RUS")}).toInt(), rows) << table;
        EXPECT_EQ(Conn().queryValue(sql, {QStringLiteral("ROS")}).toInt(), 0) << table;
    }
    EXPECT_EQ(Everything(QStringLiteral("2")), other);
    // The open datasets show the moved rows under the new code.
    EXPECT_EQ(Mast().TbArbRad.RecordCount(), 5);
    EXPECT_EQ(Mast().TbBel.RecordCount(), 2);
    EXPECT_EQ(Mast().TbOdlR.RecordCount(), 5);
    EXPECT_EQ(KltCacheKey, QStringLiteral("+-"));
}

// A is type 4 and B type 9. Each move emits the cost units and template cleared signals. Only type
// 4 has a layout, with no lighting panels, so a single layout arrives, carrying 0.
TEST_F(CropRulesTest, TheFormIsToldTheLayoutOfTheCropTypeOnEveryMove)
{
    Conn().execute(QStringLiteral("UPDATE Klt SET KulturTyp=4 WHERE IDK='A'"));
    Conn().execute(QStringLiteral("UPDATE Klt SET KulturTyp=9 WHERE IDK='B'"));
    Klt().Refresh();
    std::vector<int> shownPanels;
    int costUnits = 0;
    int cleared = 0;
    QObject on;
    QObject::connect(&CropEvents(), &CropRuleEvents::WorkRowLayoutChanged, &on,
                     [&](const WorkRowLayout &l) { shownPanels.push_back(l.LightingPanels); });
    QObject::connect(&CropEvents(), &CropRuleEvents::CostUnitsChanged, &on, [&] { ++costUnits; });
    QObject::connect(&CropEvents(), &CropRuleEvents::TemplateCleared, &on, [&] { ++cleared; });
    GoToCrop(QStringLiteral("1"), QStringLiteral("A"));
    GoToCrop(QStringLiteral("1"), QStringLiteral("B")); // a type without layout changes nothing
    EXPECT_EQ(shownPanels, std::vector<int>{0});
    EXPECT_EQ(costUnits, 2);
    EXPECT_EQ(cleared, 2);
}

// Label, column and panel changes by crop type and language.
TEST(WorkRowLayoutTest, LabelsColumnsAndPanelsFollowTheCropType)
{
    // Each columns text holds six flags in the order noted, then a space and the lighting panels
    // flag; a null title means RutArb3Title stays empty.
    const struct Case {
        int type;
        bool english;
        const char *labels;  // Label43|Label57|Label129|Label48|Label130
        const char *columns; // Yta RutArb1 RutArb2 RutArb3 Svinn NatTemp, panels
        const char *title;   // of RutArb3; nullptr: left as it is
    } cases[] = {
        {1, false, "Antal|1000 plantor|Utfall|% att sälja|% att sälja", "100011 1", "RutArb3"},
        {2, true, "Area|1000 m²|Yield|kg/m² |kg/m² ", "011101 1", "RutArb3"},
        {3, false, "Areal|1000 m2|Skörd|st/m2|st/m²", "011101 1", "RutArb3"},
        {3, true, "Area|1000 m2|Yield|st/m2|no/m²", "011101 1", "RutArb3"},
        {4, false, "Areal|ha|Skörd|kg/ha|kg/ha", "000100 0", nullptr},
        {5, true, "No|1000 boxes|Yield %|% to sell|% to sell", "110101 1", "RutArb3"},
        {6, true, "Areal|1000 bed m.|Yield/bedm. |no/bed m.|no/bed m.", "000101 1", "RutArb3"},
        {7, false, "Antal|1000 plantor|Skörd|stickl/planta|stickl/planta", "100011 1", "RutArb3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const WorkRowLayout l = WorkRowLayoutFor(c.type, c.english);
        ASSERT_TRUE(l.Known);
        EXPECT_EQ(QStringList({l.Label43, l.Label57, l.Label129, l.Label48, l.Label130}).join(u'|'),
                  QString::fromUtf8(c.labels));
        // Label73 matches Label129 for every type in the table.
        EXPECT_EQ(l.Label73, l.Label129);
        auto bit = [](bool b) { return b ? QLatin1Char('1') : QLatin1Char('0'); };
        const QString columns = QString() + bit(l.Yta) + bit(l.RutArb1) + bit(l.RutArb2)
                                + bit(l.RutArb3) + bit(l.Svinn) + bit(l.NatTemp) + QLatin1Char(' ')
                                + bit(l.LightingPanels);
        EXPECT_EQ(columns, QString::fromLatin1(c.columns));
        EXPECT_EQ(l.RutArb3Title.has_value(), c.title != nullptr);
        if (c.title) {
            EXPECT_EQ(*l.RutArb3Title, QString::fromLatin1(c.title));
        }
    }
    // Types 0 and 8 have no layout, so Known is false.
    EXPECT_FALSE(WorkRowLayoutFor(0, false).Known);
    EXPECT_FALSE(WorkRowLayoutFor(8, true).Known);
}

} // namespace
} // namespace brumeo::test
