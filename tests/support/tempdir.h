#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace brumeo::test {

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    // Absolute path of a file name inside the folder.
    QString file(const QString &name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// Folder of the installation data in the source tree (data/).
QString sourceDataDir();

// The bytes of a file (empty when it cannot be read).
QByteArray FileBytes(const QString &path);
// Makes the file hold the bytes; false when it cannot be written.
bool PutFileBytes(const QString &path, const QByteArray &bytes);

} // namespace brumeo::test
