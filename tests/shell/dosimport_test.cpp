#include "shell/dosimportcommands.h"

#include "core/db/maindatamodule.h"
#include "core/model/calcstate.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "crops/kultform.h"
#include "platform/db/connection.h"
#include "platform/ui/pagecontrol.h"
#include "shell/housesform.h"
#include "shell/mainform.h"
#include "shell/planfiles.h"
#include "tests/core/dossampleplan.h"
#include "tests/shell/shellfixture.h"

#include <QAction>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

// The program with a plan open, and a DOS plan in a folder of its own.
class DosImportCommandsTest : public test::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        StartProgram();
        NewPlan(File(QStringLiteral("Plan.teu")));
    }
    void Trigger(const char *item)
    {
        AnswerFileDialogs({dos.file(QStringLiteral("gnd.txt"))});
        MainForm->MenuItem(QString::fromLatin1(item))->trigger();
    }
    int Rows(const char *sql)
    {
        return MastData->ADOConn.queryValue(QString::fromLatin1(sql)).toInt();
    }

    test::TempDir dos;
    test::DosPlan plan;
};

TEST_F(DosImportCommandsTest, FullImportShowsTheImportedPlan)
{
    plan.Save(dos);
    const QString planFile = PlanFile;
    // A window of the plan and a calculation result from before the import.
    MainForm->MenuItem(QStringLiteral("Odlingsytor1"))->trigger();
    ASSERT_TRUE(Ytor->isVisible());
    MastData->Calc().HouseUsedArea[1][0] = 40;
    Trigger("ImportDosplan1");

    EXPECT_EQ(messages_->Count(), 0)
        << (messages_->Count() ? messages_->Last().text.toStdString() : "");
    ASSERT_FALSE(FileDialogsShown().empty());
    EXPECT_EQ(FileDialogsShown().back().startDir, FolderPart(planFile));
    // The plan is open again, loaded from what the import wrote.
    ASSERT_TRUE(MastData->ADOConn.isOpen());
    EXPECT_EQ(PlanFile, planFile);
    EXPECT_EQ(Gnd.Version.str(), QStringLiteral("3.20"));
    EXPECT_EQ(Gnd.GN[kGNHouses].N, 3);
    EXPECT_EQ(Houses[3].Namn, QStringLiteral("Glashus"));
    EXPECT_EQ(BatchCount, 2);
    EXPECT_EQ(Rows("SELECT count(*) FROM Klt"), 2);
    EXPECT_FALSE(Ytor->isVisible());
    EXPECT_EQ(MastData->Calc().HouseUsedArea[1][0], 0);
}

TEST_F(DosImportCommandsTest, FailedImportIsShownAndThePlanStaysAsItWas)
{
    plan.Omgf.Truncate(140);
    plan.Save(dos);
    const int accounts = Rows("SELECT count(*) FROM Kontoplan");
    const int axis = Rows("SELECT count(*) FROM TidAxel");
    Trigger("ImportDosplan1");

    ASSERT_EQ(messages_->Count(), 1);
    EXPECT_TRUE(messages_->Last().text.contains(QStringLiteral("OmgF.TXT")))
        << messages_->Last().text.toStdString();
    EXPECT_TRUE(messages_->Last().text.endsWith(
        QStringLiteral("Ingenting har lästs in; planen är som förut.")))
        << messages_->Last().text.toStdString();
    ASSERT_TRUE(MastData->ADOConn.isOpen());
    EXPECT_EQ(Rows("SELECT count(*) FROM Hus"), 0);
    EXPECT_EQ(Rows("SELECT count(*) FROM Kontoplan"), accounts);
    EXPECT_EQ(Rows("SELECT count(*) FROM TidAxel"), axis);
    EXPECT_EQ(Gnd.GN[kGNHouses].N, 0);
}

TEST_F(DosImportCommandsTest, CropImportAddsTheCropsToTheOpenPlan)
{
    plan.Save(dos);
    const int axis = Rows("SELECT count(*) FROM TidAxel");
    // The crop form open before: closed by the import, it shows the
    // imported crops and batches when opened again.
    MainForm->MenuItem(QStringLiteral("Kulturdata1"))->trigger();
    ASSERT_TRUE(KultForm->isVisible());
    Trigger("Importerakulturdatafrndos1");

    EXPECT_EQ(messages_->Count(), 0)
        << (messages_->Count() ? messages_->Last().text.toStdString() : "");
    EXPECT_EQ(Rows("SELECT count(*) FROM Klt"), 2);
    EXPECT_EQ(BatchCount, 2);
    EXPECT_EQ(Rows("SELECT count(*) FROM Hus"), 0);
    EXPECT_EQ(Rows("SELECT count(*) FROM TidAxel"), axis);
    EXPECT_FALSE(KultForm->isVisible());
    MainForm->MenuItem(QStringLiteral("Kulturdata1"))->trigger();
    EXPECT_EQ(MastData->TbKlt.RecordCount(), 2);
    KultForm->Pages->SetActivePage(KultForm->TabSheet9);
    EXPECT_EQ(MastData->TbAllaOmg.RecordCount(), 2);
    KultForm->hide();

    // The same crops a second time: the first crop the plan already has is
    // named plainly, and nothing is added.
    Trigger("Importerakulturdatafrndos1");
    ASSERT_EQ(messages_->Count(), 1);
    EXPECT_EQ(messages_->Last().text,
              QStringLiteral("KltF.TXT, rad 1: planen har redan denna rad i Klt\n"
                             "Ingenting har lästs in; planen är som förut."));
    EXPECT_EQ(Rows("SELECT count(*) FROM Klt"), 2);
    EXPECT_EQ(BatchCount, 2);
}

} // namespace
} // namespace brumeo
