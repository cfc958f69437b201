// The one way a whole file is written: on a disk that fills up at any
// step, the file it was to replace stays byte for byte and the failure is
// told as a full disk; with room, the target is replaced whole.
#include "platform/files/simulatedfulldisk.h"
#include "platform/files/wholefile.h"

#include "tests/support/tempdir.h"

#include <QDir>
#include <gtest/gtest.h>

namespace brumeo {
namespace {

using Failing = SimulatedFullDisk::Failing;

QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Written in parts of 1000 bytes, as a stream or a PDF writes.
QString WriteInParts(const QString &Path, const QByteArray &Bytes)
{
    WholeFile file(Path);
    if (!file.open(QIODevice::WriteOnly))
        return file.Failure();
    for (qsizetype at = 0; at < Bytes.size(); at += 1000)
        if (file.write(Bytes.mid(at, 1000)) < 0)
            break;
    return file.Commit();
}

TEST(WholeFileTest, AFullDiskAtAnyStepLeavesTheOldFileAndSaysSo)
{
    const QByteArray small("a small file\r\n");
    const QByteArray large(300 * 1000, 'x'); // beyond what is held before it is written
    const struct Case {
        const char *name;
        Failing failing;
        qint64 room;
        const QByteArray &bytes;
        bool inParts;
    } cases[] = {
        {"the flush of a small file", Failing::Write, 0, small, false},
        {"a small file half written", Failing::Write, 5, small, false},
        {"the sync of a small file", Failing::Sync, 0, small, false},
        {"a write of a large file", Failing::Write, 100 * 1000, large, true},
        {"the last flush of a large file", Failing::Write, 299 * 1000, large, true},
        {"the sync of a large file", Failing::Sync, 0, large, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const QString target = dir.file(QStringLiteral("Lista.csv"));
        ASSERT_TRUE(test::PutFileBytes(target, "the old file"));
        QString error;
        {
            const SimulatedFullDisk disk(c.failing, c.room);
            error = c.inParts ? WriteInParts(target, c.bytes) : WriteWholeFile(target, c.bytes);
        }
        EXPECT_EQ(error, QStringLiteral("Disken är full: %1 kan inte skrivas.").arg(target));
        EXPECT_EQ(test::FileBytes(target), "the old file");
        EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("Lista.csv")});

        EXPECT_EQ(c.inParts ? WriteInParts(target, c.bytes) : WriteWholeFile(target, c.bytes),
                  QString());
        EXPECT_EQ(test::FileBytes(target), c.bytes);
        EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("Lista.csv")});
    }
}

// A file that cannot be made says why, and one dropped unfinished leaves
// nothing behind.
TEST(WholeFileTest, AFileNotMadeOrDroppedChangesNothing)
{
    test::TempDir dir;
    const QString missing = dir.file(QStringLiteral("no/such/folder/T.txt"));
    EXPECT_TRUE(
        WriteWholeFile(missing, "x").startsWith(missing + QStringLiteral(" kan inte skrivas: ")));

    const QString target = dir.file(QStringLiteral("T.txt"));
    ASSERT_TRUE(test::PutFileBytes(target, "old"));
    {
        WholeFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(200 * 1000, 'y'));
    }
    EXPECT_EQ(test::FileBytes(target), "old");
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("T.txt")});
}

} // namespace
} // namespace brumeo
