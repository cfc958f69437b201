#include "core/dosimport/dosfolder.h"
#include "core/dosimport/doslinereader.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

// Creates an empty file. ASSERT_TRUE in a void helper returns only from the helper, so the test
// goes on even if the file could not be made.
void Touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(DosFolderTest, FilesAreFoundWhateverTheCaseOfTheirNames)
{
    test::TempDir dir;
    for (const char *name :
         {"gnd.txt", "KltF.txt", "OMGF.TXT", "omgf.txt", "ROS.ppn", "A.PPN", "B.PPNX", "Readme"})
        Touch(dir.file(QString::fromLatin1(name)));
    // The folder is given one of its files rather than the directory, and every path found lies
    // beside that file.
    const DosFolder folder(dir.file(QStringLiteral("gnd.txt")));

    EXPECT_EQ(folder.Find(QStringLiteral("KLTF.TXT")), dir.file(QStringLiteral("KltF.txt")));
    // A name written exactly so wins over its other spellings.
    EXPECT_EQ(folder.Find(QStringLiteral("omgf.txt")), dir.file(QStringLiteral("omgf.txt")));
    EXPECT_EQ(folder.Find(QStringLiteral("OMGF.TXT")), dir.file(QStringLiteral("OMGF.TXT")));
    // ARBRADF.TXT was never created, so Find answers with an empty path instead of throwing.
    EXPECT_EQ(folder.Find(QStringLiteral("ARBRADF.TXT")), QString());
    EXPECT_EQ(
        folder.WithSuffix(QStringLiteral("PPN")),
        (QStringList{dir.file(QStringLiteral("A.PPN")), dir.file(QStringLiteral("ROS.ppn"))}));
    try {
        folder.Require(QStringLiteral("HUSF.TXT"));
        // Reached only if Require returned for a file that does not exist.
        ADD_FAILURE();
    } catch (const DosFileError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("HUSF.TXT")));
        EXPECT_EQ(error.line(), 0);
    }
}

} // namespace
} // namespace brumeo
