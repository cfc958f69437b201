// The program's own files written on a disk that fills up at any moment of
// the write (the settings file when a plan is opened, the plan header when
// the settings window closes, the CSV files of the File menu, the backup):
// the file it was to replace stays byte for byte and the grower is told.
#include "print/choicedialogs.h"
#include "tests/shell/endtoendfixture.h"
#include "tests/support/fulldisk.h"
#include "tests/support/modalscript.h"

#include <functional>

namespace brumeo::test {
namespace {

TEST_F(EndToEndTest, FilesWrittenOnAFullDiskLeaveTheOldOnesAndSaySo)
{
    const QString plan = MenuNewPlan(QStringLiteral("Ros.teu"));
    AddCropWithBatch();
    const QString workList = File(QStringLiteral("arbete.csv"));
    const QString margins = File(QStringLiteral("marginaler.csv"));
    const QString backup = File(QStringLiteral("Ros_kopia.zip"));
    const struct Kind {
        const char *name;
        QString file;
        std::function<void()> write;
    } kinds[] = {
        {"the settings file, when a plan is opened", File(QStringLiteral("PlanGlob.ini")),
         [&] {
             MainForm->CloseDBMenuChoiceClick();
             AnswerFileDialogs({plan});
             MainForm->FileOpen();
         }},
        {"the plan header, when the settings window closes", plan,
         [&] {
             Menu("Grunddata1");
             SettingsForm->Edit10->setText(QStringLiteral("Plantskolan i Lund AB"));
             EXPECT_FALSE(SettingsForm->close()) << "the window stays with what was typed";
         }},
        {"the weekly work list as a CSV file", workList,
         [&] {
             ModalScript script;
             script.Press(ModalResult::Ok);
             AnswerFileDialogs({workList});
             Menu("CsvVeckoarbetslista");
         }},
        {"the backup of the plan", backup,
         [&] {
             AnswerFileDialogs({backup});
             MainForm->BackupClick();
         }},
        {"the gross margins as a CSV file", margins,
         [&] {
             AnswerFileDialogs({margins});
             Menu("Bidragskalkylperodlatantal1");
         }},
    };
    for (const FullDiskMoment &moment : FullDiskMoments()) {
        for (const Kind &kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + ", " + moment.name);
            // The header stays the plan's own, so that the plan still opens.
            const OldFiles old({kind.file}, kind.file == plan ? OldFiles::Bytes::AsTheyAre
                                                              : OldFiles::Bytes::OfTheirOwn);
            messages_->Clear();
            {
                const SimulatedFullDisk disk(moment.failing, moment.room,
                                             QFileInfo(kind.file).fileName());
                kind.write();
            }
            EXPECT_TRUE(old.Unchanged());
            QStringList told;
            for (const MessageRequest &shown : messages_->Shown())
                told << shown.text;
            EXPECT_TRUE(ToldDiskFull(told, kind.file)) << Boxes();
        }
    }
    // With room, the settings window closes and its header is written.
    EXPECT_TRUE(SettingsForm->close());
    EXPECT_EQ(ReadPlanHeaderFile(plan).Foretagsnamn.str(), QStringLiteral("Plantskolan i Lund AB"));
}

} // namespace
} // namespace brumeo::test
