#pragma once

// The one way the program writes a whole file of its own (settings,
// printouts, exports, scripts, the plan header): what is written goes to a
// side file beside the target (sidefile.h); every write, the last flush and
// the sync are checked, and only a complete file replaces the target, by a
// rename. A failure at any step leaves the target as it was and gives its
// reason, naming the target, a full disk said as such ("Disken är full:
// <file> kan inte skrivas.").

#include "platform/files/sidefile.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace brumeo {

// A device to write a file in parts (a stream, a PDF): it holds up to a
// buffer's worth of bytes before they go to the side file. Dropped without
// Commit, it leaves the target as it was and removes its side file.
class WholeFile : public QIODevice {
public:
    explicit WholeFile(const QString &Path);
    ~WholeFile() override;

    // Only for writing: makes the side file. False (with Failure() set)
    // when it cannot be made.
    bool open(OpenMode Mode) override;
    // Writes what is held, puts the file on the disk and checks its size:
    // the whole file stands beside the target, which is still as it was.
    // Empty, or the first failure of the file. Nothing more can be written.
    QString Finish();
    // Finishes the file (when that is not done yet) and renames it over the
    // target; empty, or the first failure of the file.
    QString Commit();
    // The first failure of the file's writes, empty while there is none.
    const QString &Failure() const { return failure_; }
    const QString &Path() const { return side_.Target(); }

    // Written front to back: a seek is refused.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *Data, qint64 MaxSize) override;
    qint64 writeData(const char *Data, qint64 Size) override;

private:
    bool Fail(const QString &Reason);
    bool WriteHeld();

    SideFile side_;
    QByteArray held_;
    qint64 size_ = 0;
    bool finished_ = false;
    QString failure_;
};

// Writes Bytes as the whole of Path; empty or the reason.
QString WriteWholeFile(const QString &Path, const QByteArray &Bytes);

} // namespace brumeo
