// The files of a crop (development times, crop data and batches, lighting
// weeks) are named by its code where one lane grows it, and by its code and
// lane where lanes share the code, so that one lane's file never takes
// another's name; where the name carries the lane, a file already there is
// replaced only after a Yes.

#include "crops/rules/cropfilename.h"

#include "core/planfile/planheader.h"
#include "core/rules/batchtimes.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace brumeo::test {
namespace {

// ROS is lane 1's alone; BAS is grown in lanes 1 and 2 ("bas", as keys
// compare), RÖD in lanes 1 and 2 ("röd"); "../x" in lanes 1 and "a/b".
class CropFileNameTest : public ::testing::Test {
protected:
    CropFileNameTest()
    {
        plan.AddTimeAxis(2019, 1, 60);
        for (const auto &[lane, code] : {std::pair{"1", "ROS"},
                                         {"1", "BAS"},
                                         {"2", "bas"},
                                         {"1", "RÖD"},
                                         {"2", "röd"},
                                         {"1", "../x"},
                                         {"a/b", "../x"}})
            plan.AddCrop({.HGrupp = QString::fromUtf8(lane), .IDK = QString::fromUtf8(code)});
    }
    QString Name(const char *Lane, const char *Code, const char *Extension)
    {
        return CropFileName(plan.Conn(), {QString::fromUtf8(Lane), QString::fromUtf8(Code)},
                            QString::fromLatin1(Extension));
    }

    FixturePlan plan;
    ScriptedMessages messages;
};

TEST_F(CropFileNameTest, AFileNamesTheLaneWhereLanesShareTheCode)
{
    const struct {
        bool lines;
        const char *lane, *code, *extension, *name;
    } cases[] = {
        {true, "1", " ROS ", ".utv", "ROS.utv"},
        {true, "1", "BAS", ".KLT", "BAS (bana 1).KLT"},
        {true, "2", "bas", ".OMG", "bas (bana 2).OMG"},
        {true, "2", "röd", ".utv", "röd (bana 2).utv"},
        {false, "1", "BAS", ".bel", "BAS (husgrupp 1).bel"},
        {true, "a/b", "../x", ".utv", "_.._x (bana a_b).utv"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        plan.Header().Linjeproduktion = c.lines;
        EXPECT_EQ(Name(c.lane, c.code, c.extension), QString::fromUtf8(c.name));
    }
}

// A batch names its lane where the crop's file does: the code compared as
// the plan compares keys, "RÖD" and "röd" one code.
TEST_F(CropFileNameTest, ABatchNamesItsLaneWhereTheCropsFileDoes)
{
    plan.Header().Linjeproduktion = true;
    const struct {
        const char *lane, *code, *name;
    } cases[] = {
        {"1", "ROS", "ROS 26001·26010"},
        {"2", "bas", "bas (bana 2) 26001·26010"},
        {"2", "röd", "röd (bana 2) 26001·26010"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BatchNameIn(plan.Conn(), QString::fromUtf8(c.lane), QString::fromUtf8(c.code),
                              QString::fromUtf8("26001·26010")),
                  QString::fromUtf8(c.name));
    }
}

TEST_F(CropFileNameTest, TheNameIsAFileOfTheFolderWhateverTheCodeAndLaneHold)
{
    const QString folder = QStringLiteral("/prog");
    for (const auto &[lane, code] : {std::pair{"1", "../x"},
                                     {"a/b", "../x"},
                                     {"1", ".."},
                                     {"1", "/etc/passwd"},
                                     {"1", "a\\b"},
                                     {"1", "c:x"},
                                     {"1", ""}}) {
        SCOPED_TRACE(std::string(lane) + " " + code);
        const QFileInfo file(QDir::cleanPath(QDir(folder).filePath(Name(lane, code, ".KLT"))));
        EXPECT_EQ(file.absolutePath(), folder);
        EXPECT_FALSE(file.fileName().startsWith(QLatin1Char('.')));
        EXPECT_TRUE(file.fileName().endsWith(QStringLiteral(".KLT")));
    }
}

TEST_F(CropFileNameTest, AFileOfASharedCodeIsReplacedOnlyAfterAYes)
{
    TempDir dir;
    const QString ros = dir.file(QStringLiteral("ROS.utv"));
    const QString klt = dir.file(QStringLiteral("BAS (bana 1).KLT"));
    const QString omg = dir.file(QStringLiteral("BAS (bana 1).OMG"));
    for (const QString &path : {ros, klt, omg}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const CropKey rosKey{QStringLiteral("1"), QStringLiteral("ROS")};
    const CropKey basKey{QStringLiteral("1"), QStringLiteral("BAS")};
    // One lane's code: its file is replaced as it always was.
    EXPECT_TRUE(MayWriteCropFiles(plan.Conn(), rosKey, {ros}));
    // A shared code whose files are not there yet.
    EXPECT_TRUE(
        MayWriteCropFiles(plan.Conn(), basKey, {dir.file(QStringLiteral("BAS (bana 1).utv"))}));
    EXPECT_EQ(messages.Count(), 0);
    // Files there: one question names them all.
    messages.Answer(ModalResult::No).Answer(ModalResult::Yes);
    EXPECT_FALSE(MayWriteCropFiles(plan.Conn(), basKey, {klt, omg}));
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_TRUE(messages.Last().text.contains(QDir::toNativeSeparators(klt)));
    EXPECT_TRUE(messages.Last().text.contains(QDir::toNativeSeparators(omg)));
    EXPECT_TRUE(MayWriteCropFiles(plan.Conn(), basKey, {klt}));
    EXPECT_EQ(messages.Last().text, QStringLiteral("Filen %1 finns redan. Ska den ersättas?")
                                        .arg(QDir::toNativeSeparators(klt)));
}

} // namespace
} // namespace brumeo::test
