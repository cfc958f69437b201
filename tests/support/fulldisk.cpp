#include "tests/support/fulldisk.h"

#include "platform/files/writefailure.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFileInfo>

namespace brumeo::test {

namespace {

QStringList NamesIn(const QString &Folder)
{
    return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

const std::vector<FullDiskMoment> &FullDiskMoments()
{
    using Failing = SimulatedFullDisk::Failing;
    static const std::vector<FullDiskMoment> moments{
        {"nothing fits", Failing::Write, 0},
        {"a few bytes fit", Failing::Write, 7},
        {"the sync fails", Failing::Sync, 0},
    };
    return moments;
}

OldFiles::OldFiles(const QStringList &Paths, Bytes Given)
{
    for (const QString &path : Paths) {
        QByteArray old = FileBytes(path);
        if (Given == Bytes::OfTheirOwn) {
            old = "old " + QFileInfo(path).fileName().toUtf8() + "\r\n";
            EXPECT_TRUE(PutFileBytes(path, old)) << path.toStdString();
        }
        EXPECT_FALSE(old.isEmpty()) << path.toStdString();
        bytes_[path] = old;
    }
    for (const QString &path : Paths) {
        const QString folder = QFileInfo(path).absolutePath();
        folders_[folder] = NamesIn(folder);
    }
}

::testing::AssertionResult OldFiles::Unchanged() const
{
    for (const auto &[path, old] : bytes_)
        if (FileBytes(path) != old)
            return ::testing::AssertionFailure() << path.toStdString() << " holds \""
                                                 << FileBytes(path).left(40).toStdString() << "\"";
    for (const auto &[folder, names] : folders_)
        if (NamesIn(folder) != names)
            return ::testing::AssertionFailure()
                   << folder.toStdString() << " holds "
                   << NamesIn(folder).join(QStringLiteral(", ")).toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ToldDiskFull(const QStringList &Texts, const QString &Path)
{
    const QString told = DiskFullText(Path);
    for (const QString &text : Texts)
        if (text.contains(told))
            return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\"" << told.toStdString()
           << "\" not in: " << Texts.join(QStringLiteral(" | ")).toStdString();
}

} // namespace brumeo::test
