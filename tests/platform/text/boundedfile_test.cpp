// Reading a file from outside up to the limit of its kind.
#include "platform/text/boundedfile.h"

#include "tests/support/tempdir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace brumeo {
namespace {

TEST(BoundedFileTest, AFileIsReadWholeUpToItsLimitAndRefusedBeyondIt)
{
    test::TempDir dir;
    const auto write = [&](const char *Name, const QByteArray &Bytes) {
        QFile file(dir.file(QString::fromLatin1(Name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes);
        return file.fileName();
    };
    const QString fifo = dir.file(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    constexpr qint64 kLimit = 100 * 1024;
    QByteArray full(kLimit, 'x');
    full[0] = 'a';
    full[kLimit - 1] = 'z';
    struct Case {
        const char *name;
        QString path;
        qint64 limit;
        bool read;
        qint64 size; // of what was read
    } cases[] = {
        {"an empty file", write("empty", QByteArray()), kLimit, true, 0},
        {"a file at the limit", write("full", full), kLimit, true, kLimit},
        {"a byte beyond it", write("over", full + 'y'), kLimit, false, 0},
        // A file of the system that tells the size 0 however much it holds.
        {"a file without a size, small", QStringLiteral("/proc/self/status"), 1024 * 1024, true,
         -1},
        {"a file without a size, beyond the limit", QStringLiteral("/proc/self/status"), 16, false,
         0},
        {"a file that is not there", dir.file(QStringLiteral("missing")), kLimit, false, 0},
        // Refused at once rather than waited for or read without end.
        {"a pipe without a writer", fifo, kLimit, false, 0},
        {"a device", QStringLiteral("/dev/zero"), kLimit, false, 0},
        {"a folder", dir.path(), kLimit, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes("left over");
        QString problem;
        EXPECT_EQ(ReadBoundedFile(c.path, c.limit, bytes, problem), c.read)
            << problem.toStdString();
        EXPECT_EQ(problem.isEmpty(), c.read);
        if (!c.read)
            EXPECT_TRUE(bytes.isEmpty());
        else if (c.size >= 0)
            EXPECT_EQ(bytes.size(), c.size);
        else
            EXPECT_TRUE(bytes.contains("Name:"));
    }
    QByteArray bytes;
    QString problem;
    ASSERT_TRUE(ReadBoundedFile(dir.file(QStringLiteral("full")), kLimit, bytes, problem));
    EXPECT_EQ(bytes, full);
    EXPECT_FALSE(ReadBoundedFile(dir.file(QStringLiteral("over")), kLimit, bytes, problem));
    EXPECT_EQ(problem, "filen är större än 102400 byte, mer än en sådan fil någonsin håller");
    EXPECT_FALSE(ReadBoundedFile(fifo, kLimit, bytes, problem));
    EXPECT_EQ(problem, "det är ingen vanlig fil");
    EXPECT_FALSE(ReadBoundedFile(dir.file(QStringLiteral("missing")), kLimit, bytes, problem));
    EXPECT_EQ(problem, "filen eller mappen finns inte");
}

} // namespace
} // namespace brumeo
