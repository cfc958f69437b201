#pragma once

// The folder of an old DOS plan: every file of the plan sits beside the
// settings file "GND.TXT" the user chose. The DOS program wrote its names in
// capitals, but copies of the folder may have them in any case, so names are
// looked up whatever the case of their letters.

#include <QString>
#include <QStringList>

namespace brumeo {

class DosFolder {
public:
    // The folder of the chosen settings file.
    explicit DosFolder(const QString &GndPath);

    const QString &Path() const { return path_; }
    // Path of the file Name in the folder, found whatever the case of its
    // letters (a name written exactly so is preferred); empty when there is
    // none.
    QString Find(const QString &Name) const;
    // Find, or a DosFileError naming the file when it is missing.
    QString Require(const QString &Name) const;
    // Paths of the files whose extension is Suffix ("PPN") in any case,
    // ordered by name.
    QStringList WithSuffix(const QString &Suffix) const;

private:
    QString path_;
};

} // namespace brumeo
