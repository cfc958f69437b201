/*
 * Implements a write-only, sequential QIODevice over a SideFile. writeData holds bytes and passes
 * them on at 64 KiB, Finish writes the rest, syncs and checks the total size, and Commit renames
 * the side file over the target. The first failure is kept and every later step returns it, so a
 * caller can write on and check only Commit's result.
 */
#include "platform/files/wholefile.h"

#include "platform/files/writefailure.h"
#include "platform/text/language.h"

#include <QFileInfo>

#include <cerrno>

namespace brumeo {

namespace {

// What is held before it goes to the disk: small files go in one write.
constexpr qsizetype kHeldBytes = 64 * 1024;

} // namespace

WholeFile::WholeFile(const QString &Path) : side_(Path)
{}

WholeFile::~WholeFile() = default;

bool WholeFile::open(OpenMode Mode)
{
    if ((Mode & ReadOnly) || !(Mode & WriteOnly))
        return Fail(TextInLanguage("%1 kan bara skrivas.", "%1 can only be written.").arg(Path()));
    // A folder of the name would refuse only the rename at the end.
    if (QFileInfo(Path()).isDir())
        return Fail(WriteFailure(Path(), EISDIR));
    if (const QString error = side_.Create(); !error.isEmpty())
        return Fail(error);
    // Unbuffered makes QIODevice hand each write to writeData, so held_ is the one buffer.
    return QIODevice::open(Mode | Unbuffered);
}

QString WholeFile::Finish()
{
    if (finished_)
        return failure_;
    finished_ = true;
    if (failure_.isEmpty() && !isOpen())
        Fail(TextInLanguage("%1 är inte öppnad för skrivning.", "%1 is not open for writing.")
                 .arg(Path()));
    // When the held bytes fail to go out, the side file is neither synced nor checked.
    if (failure_.isEmpty() && WriteHeld())
        if (const QString error = side_.Finish(size_); !error.isEmpty())
            Fail(error);
    QIODevice::close();
    return failure_;
}

QString WholeFile::Commit()
{
    if (Finish().isEmpty())
        if (const QString error = side_.Replace(); !error.isEmpty())
            Fail(error);
    return failure_;
}

qint64 WholeFile::readData(char *, qint64)
{
    return -1;
}

qint64 WholeFile::writeData(const char *Data, qint64 Size)
{
    if (!failure_.isEmpty())
        return -1;
    held_.append(Data, Size);
    size_ += Size;
    // Two 40 KiB writes send 80 KiB at the second; a smaller remainder waits for Finish.
    if (held_.size() >= kHeldBytes && !WriteHeld())
        return -1;
    return Size;
}

bool WholeFile::Fail(const QString &Reason)
{
    if (failure_.isEmpty()) {
        failure_ = Reason;
        setErrorString(Reason);
    }
    return false;
}

bool WholeFile::WriteHeld()
{
    const QString error = side_.Write(held_.constData(), held_.size());
    held_.clear();
    return error.isEmpty() || Fail(error);
}

QString WriteWholeFile(const QString &Path, const QByteArray &Bytes)
{
    WholeFile file(Path);
    if (file.open(QIODevice::WriteOnly))
        file.write(Bytes);
    return file.Commit();
}

} // namespace brumeo
