#include "platform/files/sidefile.h"
#include "platform/files/wholefile.h"

#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace brumeo {
namespace {

QStringList Names(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Starts writing Target through a side file in a child process that is
// killed on the way; returns the name the child left.
QString LeftByAKilledWriter(const QString &Target)
{
    const QStringList before = Names(QFileInfo(Target).path());
    const pid_t child = ::fork();
    if (child == 0) {
        SideFile file(Target);
        if (file.Create().isEmpty())
            (void)file.Write("half a file", 11);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    QStringList left = Names(QFileInfo(Target).path());
    for (const QString &name : before)
        left.removeOne(name);
    return left.size() == 1 ? left.front() : QString();
}

// A whole write replaces the target with its permissions, and leaves
// nothing beside it.
TEST(SideFileTest, AWholeWriteReplacesTheTargetAndLeavesNothingElse)
{
    test::TempDir dir;
    const QString target = dir.file(QStringLiteral("T.teu"));
    ASSERT_TRUE(test::PutFileBytes(target, "old"));
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QFileDevice::Permissions permissions = QFile::permissions(target);
    EXPECT_EQ(WriteWholeFile(target, "new header"), QString());
    EXPECT_EQ(test::FileBytes(target), "new header");
    EXPECT_EQ(QFile::permissions(target), permissions);
    EXPECT_EQ(Names(dir.path()), QStringList{QStringLiteral("T.teu")});

    // A side file given up before its rename goes with its object.
    {
        SideFile file(target);
        ASSERT_EQ(file.Create(), QString());
        ASSERT_EQ(file.Write("x", 1), QString());
        EXPECT_TRUE(QFileInfo::exists(file.Path()));
    }
    EXPECT_EQ(Names(dir.path()), QStringList{QStringLiteral("T.teu")});
    EXPECT_EQ(test::FileBytes(target), "new header");
}

// A file reached through symbolic links (a relative one, and a link to it)
// is written in its own place; the links stay links.
TEST(SideFileTest, AFileReachedThroughLinksIsWrittenInItsOwnPlace)
{
    test::TempDir dir;
    for (const char *folder : {"real", "a"})
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(folder)));
    const QString real = dir.file(QStringLiteral("real/T.teu"));
    ASSERT_TRUE(test::PutFileBytes(real, "old"));
    const QString first = dir.file(QStringLiteral("a/T.teu"));
    const QString second = dir.file(QStringLiteral("T.teu"));
    ASSERT_TRUE(QFile::link(QStringLiteral("../real/T.teu"), first));
    ASSERT_TRUE(QFile::link(first, second));
    EXPECT_EQ(WrittenFile(second), dir.file(QStringLiteral("a/../real/T.teu")));

    EXPECT_EQ(WriteWholeFile(second, "new"), QString());
    EXPECT_EQ(test::FileBytes(real), "new");
    EXPECT_TRUE(QFileInfo(first).isSymLink());
    EXPECT_TRUE(QFileInfo(second).isSymLink());
    EXPECT_EQ(Names(dir.file(QStringLiteral("real"))), QStringList{QStringLiteral("T.teu")});
    EXPECT_EQ(Names(dir.file(QStringLiteral("a"))), QStringList{QStringLiteral("T.teu")});
}

// What a killed writer left beside its target goes with the next write of
// that target; files that only look like it, side files of other targets
// or folders and those of a program that still runs or of another
// computer stay.
TEST(SideFileTest, TheNextWriteRemovesOnlyWhatAKilledWriterLeft)
{
    test::TempDir dir;
    test::TempDir other;
    const QString target = dir.file(QStringLiteral("T.mdb"));
    ASSERT_TRUE(test::PutFileBytes(target, "old"));
    const QString killed = LeftByAKilledWriter(target);
    ASSERT_FALSE(killed.isEmpty());
    EXPECT_EQ(test::FileBytes(dir.file(killed)), "half a file");
    EXPECT_TRUE(IsSideNameOf(killed, QStringLiteral("T.mdb")));
    // A library's own temporary named after the side file is its too.
    const QString libraryTemporary = killed + QStringLiteral(".a1B2c3");
    ASSERT_TRUE(test::PutFileBytes(dir.file(libraryTemporary), "zip"));
    // So is the rollback journal of a database written under it.
    ASSERT_TRUE(test::PutFileBytes(dir.file(killed + QStringLiteral("-journal")), "journal"));

    const QString killedOther = LeftByAKilledWriter(other.file(QStringLiteral("T.mdb")));
    const QString killedU = LeftByAKilledWriter(dir.file(QStringLiteral("U.mdb")));
    const QString pidPart = killed.section(QLatin1Char('-'), 1, 1);
    const QString running = QString(killed).replace(QStringLiteral("-%1-").arg(pidPart),
                                                    QStringLiteral("-%1-").arg(::getppid()));
    const QString elsewhere =
        killed.left(killed.lastIndexOf(QLatin1Char('.')) + 1) + QStringLiteral("annan-dator~");
    const QStringList lookalikes = {
        QStringLiteral("T.mdb.XXx7Qa"),          // an ordinary temporary
        QStringLiteral("T.mdb.brumeo-kopia"),    // not a side name
        QStringLiteral("T.mdbx.brumeo-12-1.h~"), // another name
        QStringLiteral("xT.mdb.brumeo-12-1.h~"), // another name
        QStringLiteral("T.mdb.lock"),
        QStringLiteral("T.mdb-journal"), // the database's own
        running,
        elsewhere,
    };
    for (const QString &name : lookalikes)
        ASSERT_TRUE(test::PutFileBytes(dir.file(name), "keep"));

    EXPECT_EQ(WriteWholeFile(target, "new"), QString());

    QStringList expected = lookalikes;
    expected << QStringLiteral("T.mdb") << killedU;
    expected.sort();
    EXPECT_EQ(Names(dir.path()), expected);
    EXPECT_EQ(Names(other.path()), (QStringList{killedOther}));
}

} // namespace
} // namespace brumeo
