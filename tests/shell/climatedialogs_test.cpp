/*
 * Tests choosing a climate file for an open plan through TValjNyTFil, TChTempForm and
 * ApplyClimateFile. A chosen weekly CSV in the program folder is read into the TidAxel climate
 * columns, and its name and place go into the plan header. The fixture writes three climate files,
 * one of them with a point decimal on its eleventh row, and a plan header naming GAMMAL with
 * latitude 1. It also builds a database of seven weekly rows whose climate values are all 99 and
 * installs all of these as the program's globals. Each test then checks how many rows still hold
 * 99, the header on disk against Gnd in memory, and the message boxes shown.
 */
#include "core/db/schemamodule.h"
#include "shell/climatefilechoice.h"
#include "shell/climatefileform.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "tests/core/climate_fixture.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// An open plan: a header file and a database with a weekly time axis
// 2011-050 .. 2012-004 whose climate columns hold 99.
class ClimateDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.write(QStringLiteral("ORT.CSV"), test::WeeklyCsv(52));
        folder.write(QStringLiteral("NORR.CSV"),
                     test::WeeklyCsv(53, QStringLiteral("NORR;Lat;65,6;Long;22,1")));
        QStringList bad = test::WeeklyCsv(52);
        // Index 10 is the file's eleventh line, which the refusal message reports as "Rad 11"; its
        // "8.0" uses a point where a decimal comma is expected.
        bad[10] = QStringLiteral("8;8.0;8,5;7,5;80");
        folder.write(QStringLiteral("TRASIG.CSV"), bad);

        Gnd = GndType{};
        Gnd.Version = QStringLiteral("3.20");
        Gnd.PlanLength = 52;
        Gnd.PeriodsPerYear = 53;
        Gnd.Temperaturfil = QStringLiteral("GAMMAL");
        // Latitude 1 lets the tests tell a kept place from one taken from a file.
        Gnd.Latitud = 1;
        savedPlanFile_ = PlanFile;
        PlanFile = planDir.file(QStringLiteral("plan.teu"));
        // Written only after PlanFile points into planDir, so the header lands in the test's
        // folder.
        WritePlanHeader();

        conn.open(planDir.file(QStringLiteral("plan.mdb")), Connection::OpenMode::Create);
        dm = std::make_unique<TDataModule2>(conn);
        dm->CreateTableTidaxel();
        for (int i = 0; i < 7; ++i) {
            // Trace: i = 0..2 give 2011 weeks 50, 51 and 52, and i = 3..6 give 2012 weeks 1 to 4.
            // W packs the year above bit 16 with the week below, and TmSW pads the week to three
            // digits, as in "2011-050".
            const int year = i < 3 ? 2011 : 2012, week = i < 3 ? 50 + i : i - 2;
            conn.execute(
                QStringLiteral(
                    "INSERT INTO TidAxel (W, TmSW, M, YtterTemp, MedelMax, MedelMin, SolkWh) "
                    "VALUES (?, ?, 0, 99, 99, 99, 99)"),
                {(year << 16) + week,
                 QStringLiteral("%1-%2").arg(year).arg(week, 3, 10, QLatin1Char('0'))});
        }
        savedDm_ = DataModule2;
        DataModule2 = dm.get();
        // Both dialogs are given the fixture's program folder, so they list and read the CSV files
        // written there.
        ValjNyTFil = new TValjNyTFil(folder.programDir());
        ChTempForm = new TChTempForm(folder.programDir());
    }
    void TearDown() override
    {
        delete ValjNyTFil;
        ValjNyTFil = nullptr;
        delete ChTempForm;
        ChTempForm = nullptr;
        DataModule2 = savedDm_;
        PlanFile = savedPlanFile_;
    }

    double Value(const QString &column, const QString &period)
    {
        return conn
            .queryValue(QStringLiteral("SELECT %1 FROM TidAxel WHERE TmSW = ?").arg(column),
                        {period})
            .toDouble();
    }
    // 7 means no row was written, 0 means every row was rewritten by a file.
    int UntouchedRows()
    {
        return conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM TidAxel WHERE YtterTemp = 99"))
            .toInt();
    }

    test::ClimateStateGuard guard;
    test::ClimateFolderFixture folder;
    test::TempDir planDir;
    test::ScriptedMessages messages;
    Connection conn;
    std::unique_ptr<TDataModule2> dm;

private:
    TDataModule2 *savedDm_ = nullptr;
    QString savedPlanFile_;
};

void Choose(Dialog &d, const QString &name)
{
    // Types the name into the combo box's edit and presses Ok as a user would; the name is given
    // without ".CSV".
    auto &dialog = static_cast<TValjNyTFil &>(d);
    dialog.ComboBox1->setEditText(name);
    dialog.PressButton(ModalResult::Ok);
}

TEST_F(ClimateDialogTest, UpgradeChoiceRewritesTheAxisAndTheHeader)
{
    // ChooseClimateFile is a replaceable function member; this routes it through the upgrade's
    // choice dialog.
    dm->ChooseClimateFile = ChooseUpgradeClimateFile;
    QStringList listed;
    test::ModalScript script;
    // The step runs when the dialog opens modally, so the list and labels are read while it is
    // showing.
    script.Then([&](Dialog &d) {
        auto &dialog = static_cast<TValjNyTFil &>(d);
        for (int i = 0; i < dialog.ComboBox1->count(); ++i)
            listed << dialog.ComboBox1->itemText(i);
        EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("LUND"));
        // Label2 shows the file the plan names now.
        EXPECT_EQ(dialog.Label2->text(), QStringLiteral("GAMMAL"));
        Choose(d, QStringLiteral("NORR"));
    });
    ASSERT_TRUE(dm->ChooseClimateFile());
    // The list holds the folder's files sorted and without their extension.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("NORR"), QStringLiteral("ORT"),
                                   QStringLiteral("TRASIG")}));
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_DOUBLE_EQ(Value(QStringLiteral("YtterTemp"), QStringLiteral("2011-051")), 51);
    EXPECT_DOUBLE_EQ(Value(QStringLiteral("MedelMax"), QStringLiteral("2012-002")), 2.5);
    EXPECT_EQ(UntouchedRows(), 0);
    const GndType stored = ReadPlanHeaderFile(PlanFile);
    EXPECT_EQ(stored.Temperaturfil.str(), QStringLiteral("NORR"));
    // The place comes from NORR's first line, so the header's latitude 1 is replaced.
    EXPECT_DOUBLE_EQ(stored.Latitud, 65.6);
    EXPECT_DOUBLE_EQ(stored.Longitud, 22.1);
}

TEST_F(ClimateDialogTest, InsideTheUpgradeTheHeaderIsLeftToTheUpgrade)
{
    dm->ChooseClimateFile = ChooseUpgradeClimateFile;
    test::ModalScript script;
    script.Then([](Dialog &d) { Choose(d, QStringLiteral("ORT")); });
    {
        // The Transaction is left without a commit; within it the choice changes only Gnd in
        // memory and leaves the header on disk to the upgrade.
        Transaction upgrade(conn);
        ASSERT_TRUE(dm->ChooseClimateFile());
        EXPECT_EQ(Gnd.Temperaturfil.str(), QStringLiteral("ORT"));
        EXPECT_EQ(ReadPlanHeaderFile(PlanFile).Temperaturfil.str(), QStringLiteral("GAMMAL"));
        // The upgrade fails later: its rollback takes the climate columns too.
    }
    EXPECT_EQ(UntouchedRows(), 7);
}

TEST_F(ClimateDialogTest, RefusedFileKeepsTheDialogOpenAndCancelChangesNothing)
{
    dm->ChooseClimateFile = ChooseUpgradeClimateFile;
    test::ModalScript script;
    script.Then([&](Dialog &d) {
        Choose(d, QStringLiteral("TRASIG"));
        // A refused file leaves the modal result at None, so the dialog waits for another choice.
        EXPECT_EQ(d.GetModalResult(), ModalResult::None); // still open
        d.PressButton(ModalResult::Cancel);
    });
    EXPECT_FALSE(dm->ChooseClimateFile());
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, QStringLiteral("Problem med temperaturfil TRASIG.CSV\nRad 11: "
                                                   "\"8.0\" är inget giltigt tal (decimalkomma)."));
    EXPECT_EQ(UntouchedRows(), 7);
    EXPECT_EQ(ReadPlanHeaderFile(PlanFile).Temperaturfil.str(), QStringLiteral("GAMMAL"));
    EXPECT_EQ(Gnd.Temperaturfil.str(), QStringLiteral("GAMMAL"));
}

TEST_F(ClimateDialogTest, HeaderThatCannotBeWrittenRollsTheAxisBack)
{
    // The folder "saknas" is never created, so the header cannot be written and the whole apply is
    // undone.
    PlanFile = planDir.file(QStringLiteral("saknas/plan.teu"));
    EXPECT_FALSE(ApplyClimateFile(conn, folder.programDir(), QStringLiteral("NORR"), true, {}));
    EXPECT_EQ(messages.Count(), 1);
    EXPECT_EQ(UntouchedRows(), 7);
    EXPECT_EQ(Gnd.Temperaturfil.str(), QStringLiteral("GAMMAL"));
    EXPECT_DOUBLE_EQ(Gnd.Latitud, 1);
}

TEST_F(ClimateDialogTest, FileNotCoveringTheAxisIsRefusedNamingItsFirstMissingWeek)
{
    folder.write(QStringLiteral("KORT.CSV"), test::WeeklyCsv(7));
    // The header's encoded bytes are kept so the file can be compared byte for byte afterwards.
    const QByteArray header = EncodePlanHeader(ReadPlanHeaderFile(PlanFile));
    // KORT holds 7 weeks, while the axis begins at 2011 week 50.
    EXPECT_FALSE(ApplyClimateFile(conn, folder.programDir(), QStringLiteral("KORT"), true, {}));
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_TRUE(messages.Last().text.contains(QStringLiteral("KORT.CSV")))
        << messages.Last().text.toStdString();
    EXPECT_TRUE(messages.Last().text.contains(QStringLiteral("vecka 50 saknas")))
        << messages.Last().text.toStdString();
    EXPECT_EQ(UntouchedRows(), 7);
    EXPECT_EQ(EncodePlanHeader(ReadPlanHeaderFile(PlanFile)), header);
    EXPECT_EQ(Gnd.Temperaturfil.str(), QStringLiteral("GAMMAL"));
}

TEST_F(ClimateDialogTest, ChangeWindowUsesTheSettingsFileAndKeepsThePlace)
{
    // The change window offers the file named in the program settings, not one picked from a list.
    GlobSettings.Temperaturfil = QStringLiteral("ORT");
    ChTempForm->show();
    EXPECT_EQ(ChTempForm->Button1->text(), QStringLiteral("Ändra till ORT"));
    EXPECT_EQ(ChTempForm->Label5->text(), QStringLiteral("GAMMAL"));
    ChTempForm->Button1->click();
    EXPECT_EQ(ChTempForm->Label5->text(), QStringLiteral("ORT"));
    EXPECT_DOUBLE_EQ(Value(QStringLiteral("SolkWh"), QStringLiteral("2012-004")), 40);
    const GndType stored = ReadPlanHeaderFile(PlanFile);
    EXPECT_EQ(stored.Temperaturfil.str(), QStringLiteral("ORT"));
    // Unlike the choice at upgrade, changing the file here keeps the plan's place.
    EXPECT_DOUBLE_EQ(stored.Latitud, 1);
    ChTempForm->hide();
}

} // namespace
} // namespace brumeo
