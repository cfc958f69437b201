// Three lanes that each grow a crop of the code ROS: every dialog that
// offers lanes' crops names the lane beside the code, and the command run
// takes the lane chosen, never another lane's crop of that code.
#include "core/db/maindatamodule.h"
#include "devplan/hamtaomgform.h"
#include "devplan/kltcopylpform.h"
#include "devplan/kopieratillform.h"
#include "devplan/rules/hamtaomgangar.h"
#include "devplan/rules/kltcopy.h"
#include "devplan/sammaantalform.h"
#include "platform/db/transaction.h"
#include "tests/support/dbrows.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::ColumnTexts;

QStringList ItemTexts(const QComboBox &Box)
{
    QStringList texts;
    for (int i = 0; i < Box.count(); ++i)
        texts << Box.itemText(i);
    return texts;
}

QStringList ItemTexts(const QListWidget &List)
{
    QStringList texts;
    for (int i = 0; i < List.count(); ++i)
        texts << List.item(i)->text();
    return texts;
}

// A line-production week plan of 2011 with lanes 01, 02 (current) and 03,
// each growing ROS (12,5 holes a gutter). Each lane holds a batch of weeks
// 4..14 (lane 01: 10 thousand, 02: 50, 03: 30); lane 01 also weeks
// 10..20, lane 03 weeks 16..26 and 18..28. Lane 02's batch is its number 1.
class ThreeLanesOneCode : public ::testing::Test {
protected:
    void SetUp() override
    {
        plan.AddTimeAxis(2011, 1, 150);
        plan.Header().Linjeproduktion = true;
        plan.Header().AktHusGrupp = QStringLiteral("02");
        plan.WriteHeader();
        for (const char *lane : {"01", "02", "03"}) {
            plan.AddHouseGroup(QString::fromLatin1(lane));
            plan.AddCrop({.HGrupp = QString::fromLatin1(lane),
                          .IDK = QStringLiteral("ROS"),
                          .Namn = QStringLiteral("Rosor"),
                          .Sista = 1});
        }
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET HalPerRanna=12.5"));
        AddBatch("01", 4, 14, 10);
        AddBatch("01", 10, 20, 10);
        AddBatch("02", 4, 14, 50);
        AddBatch("03", 4, 14, 30);
        AddBatch("03", 16, 26, 30);
        AddBatch("03", 18, 28, 30);
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET OmgNr=1 WHERE HGrupp='02'"));
    }

    void AddBatch(const char *Lane, int Start, int Slut, double Antal)
    {
        plan.AddBatch({.HGrupp = QString::fromLatin1(Lane),
                       .IDK = QStringLiteral("ROS"),
                       .TmSStart = Period(Start),
                       .TmSSlut = Period(Slut),
                       .Antal = Antal,
                       .RowTimes = {Period(Start), Period(Slut)}});
    }

    static QString Period(int N)
    {
        return QStringLiteral("2011-%1").arg(N, 3, 10, QLatin1Char('0'));
    }

    // A lane's batches as "ID Antal".
    QStringList Lane(const char *HGrupp)
    {
        return ColumnTexts(plan.Conn(),
                           QStringLiteral("SELECT ID||' '||Antal FROM Omg WHERE HGrupp=?"
                                          " ORDER BY ID, Recnum"),
                           {QString::fromLatin1(HGrupp)});
    }

    const CropKey ros02{QStringLiteral("02"), QStringLiteral("ROS")};
    test::SwedishFormatGuard swedish;
    test::FixturePlan plan;
    test::ScriptedMessages messages;
};

TEST_F(ThreeLanesOneCode, TheFetchTakesTheLaneChosenAndGivesTheCopiesTheLanesNextNumbers)
{
    const QStringList lane01 = Lane("01");
    THamtaOmgForm form;
    // Lane 03 is offered last and so preselected; lane 01 is chosen in the
    // second opening.
    for (const int choose : {-1, 0}) {
        SCOPED_TRACE(choose);
        test::ModalScript script;
        script.Then([&](Dialog &) {
            EXPECT_EQ(ItemTexts(*form.CopyFrom), QStringList({"ROS (bana 01)", "ROS (bana 03)"}));
            EXPECT_EQ(form.CopyFrom->currentText(), "ROS (bana 03)");
            if (choose >= 0)
                form.CopyFrom->setCurrentIndex(choose);
            form.PressButton(ModalResult::Ok);
        });
        const HamtaOmgAnswer answer = form.Ask({.Crop = ros02, .Batches = 1});
        ASSERT_TRUE(answer.ok);
        EXPECT_EQ(answer.Source.HGrupp, choose < 0 ? "03" : "01");
        EXPECT_EQ(answer.Source.IDK, "ROS");
    }

    // Lane 03's newer batches come into lane 02 after its own number 1.
    HamtaRequest fetch;
    fetch.Source = {QStringLiteral("03"), QStringLiteral("ROS")};
    fetch.Target = ros02;
    fetch.Place = 1;
    EXPECT_EQ(HamtaOmgangar(plan.Conn(), fetch), 2);
    EXPECT_EQ(
        ColumnTexts(plan.Conn(),
                    QStringLiteral("SELECT ID||' nr '||OmgNr FROM Omg WHERE HGrupp='02'"
                                   " ORDER BY OmgNr")),
        QStringList({QString::fromUtf8("11004·11014 nr 1"), QString::fromUtf8("11016·11026 nr 2"),
                     QString::fromUtf8("11018·11028 nr 3")}));
    EXPECT_EQ(ColumnTexts(plan.Conn(),
                          QStringLiteral("SELECT DISTINCT OmgNr FROM OmgRad WHERE HGrupp='02'"
                                         " AND OmgRnum IN (SELECT Recnum FROM Omg WHERE"
                                         " HGrupp='02' AND OmgNr>1) ORDER BY 1")),
              QStringList({"2", "3"}));
    EXPECT_EQ(Lane("01"), lane01);
}

// "Lägg samma antal" and "Kopiera omgångar till andra banor" from lane
// 02's batch of weeks 4..14: each row names its lane, and only the lane
// left checked changes.
TEST_F(ThreeLanesOneCode, TheLaneCopiesChangeOnlyTheLaneChecked)
{
    const QString b0414 = QString::fromUtf8("11004·11014");
    const struct Case {
        const char *what;
        bool copy; // Kopiera omgångar till andra banor, else Lägg samma antal
        const char *checked;
        QStringList lane01, lane03;
    } cases[] = {
        {"same quantity to lane 03",
         false,
         "ROS (bana 03)",
         {b0414 + " 10.0", QString::fromUtf8("11010·11020 10.0")},
         {b0414 + " 50.0", QString::fromUtf8("11016·11026 30.0"),
          QString::fromUtf8("11018·11028 30.0")}},
        {"same quantity to lane 01",
         false,
         "ROS (bana 01)",
         {b0414 + " 50.0", QString::fromUtf8("11010·11020 10.0")},
         {b0414 + " 30.0", QString::fromUtf8("11016·11026 30.0"),
          QString::fromUtf8("11018·11028 30.0")}},
        {"batches to lane 03",
         true,
         "ROS (bana 03)",
         {b0414 + " 10.0", QString::fromUtf8("11010·11020 10.0")},
         {b0414 + " 50.0", QString::fromUtf8("11016·11026 30.0"),
          QString::fromUtf8("11018·11028 30.0")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on the plan as it was.
        Transaction undo(plan.Conn());
        TSammaAntalForm same;
        TKopieraTillForm copy;
        LaneCopyDialog &dialog = c.copy ? static_cast<LaneCopyDialog &>(copy) : same;
        test::ModalScript script;
        script.Then([&](Dialog &) {
            EXPECT_EQ(dialog.Label2->text(), "ROS (bana 02)");
            ASSERT_EQ(ItemTexts(*dialog.CopyTo), QStringList({"ROS (bana 01)", "ROS (bana 03)"}));
            for (int i = 0; i < dialog.CopyTo->count(); ++i)
                dialog.CopyTo->item(i)->setCheckState(
                    dialog.CopyTo->item(i)->text() == QLatin1String(c.checked) ? Qt::Checked
                                                                               : Qt::Unchecked);
            dialog.Button1Click();
        });
        ASSERT_TRUE(dialog.Ask({ros02, QStringLiteral("12,5"), Period(c.copy ? 14 : 4), 1}));
        EXPECT_EQ(Lane("01"), c.lane01);
        EXPECT_EQ(Lane("03"), c.lane03);
        EXPECT_EQ(Lane("02"), QStringList({b0414 + " 50.0"}));
    }
}

// The crop copy ("Kop") lists each lane's crop of a shared code under its
// lane and copies the one chosen, batches and all.
TEST_F(ThreeLanesOneCode, TheCropCopyCopiesTheLanesCropChosen)
{
    TKltCopyLpForm form;
    test::ModalScript script;
    script.Then([&](Dialog &) {
        EXPECT_EQ(ItemTexts(*form.CopyFrom),
                  QStringList({"ROS (bana 01)", "ROS (bana 02)", "ROS (bana 03)"}));
        EXPECT_EQ(form.CopyFrom->currentText(), "ROS (bana 02)") << "the current crop";
        form.CopyFrom->setCurrentIndex(2);
        form.CopyFromExit();
        form.Edit1->setText(QStringLiteral("ROS3"));
        form.PressButton(ModalResult::Ok);
    });
    const KltCopyLpAnswer answer = form.Ask({.LineProductionForm = true,
                                             .HasCrop = true,
                                             .Crop = ros02,
                                             .Namn = "Rosor",
                                             .Batches = 1});
    ASSERT_TRUE(answer.ok);
    EXPECT_EQ(answer.Source.HGrupp, "03");

    CropCopyParams params;
    params.HGrupp = answer.Source.HGrupp;
    params.IDK = answer.Source.IDK;
    params.NewHGrupp = QStringLiteral("02");
    params.NewIDK = answer.Code;
    params.NewNamn = answer.Name;
    params.CopyBatches = true;
    params.BatchPlace = 1;
    ASSERT_TRUE(CopyKlt(plan.Conn(), params, true).Done);
    EXPECT_EQ(
        ColumnTexts(plan.Conn(), QStringLiteral("SELECT ID||' '||Antal FROM Omg"
                                                " WHERE IDK='ROS3' ORDER BY ID")),
        QStringList({QString::fromUtf8("11004·11014 30.0"), QString::fromUtf8("11016·11026 30.0"),
                     QString::fromUtf8("11018·11028 30.0")}));
}

} // namespace
} // namespace brumeo
