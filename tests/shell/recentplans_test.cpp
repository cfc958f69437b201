// A plan saved in a folder whose name has letters beyond the settings
// file's code page is kept in the recent-plan list and opens from it after
// the program started again; a path the code page holds stays written in it.

#include "platform/text/codepage.h"
#include "tests/shell/endtoendfixture.h"

#include <QDir>
#include <QFile>

namespace brumeo::test {
namespace {

using RecentPlanPathsTest = EndToEndTest;

TEST_F(RecentPlanPathsTest, APlanInAFolderOfAnyLettersOpensFromTheRecentList)
{
    struct Case {
        const char16_t *folder;
        bool codePage; // the path's line in the settings file is Windows-1252
    };
    const Case cases[] = {{u"Malmö", true}, {u"Łódź", false}, {u"Ã¥ngby", false}};
    for (const Case &c : cases) {
        const QString folder = QString::fromUtf16(c.folder);
        SCOPED_TRACE(folder.toStdString());
        ASSERT_TRUE(QDir(Dir()).mkpath(folder));
        const QString plan = File(folder + QStringLiteral("/Plan.teu"));
        AnswerFileDialogs({plan});
        Menu("FileNew");
        ASSERT_EQ(PlanFile, plan) << Boxes();

        QFile ini(File(QStringLiteral("PlanGlob.ini")));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        const QByteArray bytes = ini.readAll();
        EXPECT_EQ(bytes.contains(ToCp1252(plan)), c.codePage);
        EXPECT_EQ(bytes.contains(plan.toUtf8()), !c.codePage);

        Restart();
        ASSERT_NE(MainForm->RecentList[0], nullptr);
        EXPECT_EQ(MainForm->RecentList[0]->text(), QStringLiteral("&1 Plan.teu"));
        MainForm->RecentList[0]->trigger();
        EXPECT_EQ(PlanFile, plan) << Boxes();
        Menu("CloseDBMenuChoice");
    }
    EXPECT_EQ(messages_->Count(), 0) << Boxes();
}

} // namespace
} // namespace brumeo::test
