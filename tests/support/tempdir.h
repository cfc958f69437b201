#pragma once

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

} // namespace brumeo::test
