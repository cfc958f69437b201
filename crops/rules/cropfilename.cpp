/*
 * Names a crop's exchange file by its code, adding the lane only when other lanes share that code.
 * It asks before existing files are overwritten, but only in that shared case.
 */
#include "crops/rules/cropfilename.h"

#include "core/messages.h"
#include "core/model/cropnames.h"
#include "core/planfile/globsettings.h"
#include "core/rules/batchtimes.h"
#include "platform/db/connection.h"
#include "platform/files/codefilename.h"

#include <QDir>
#include <QFileInfo>

namespace brumeo {

QString CropFileName(Connection &Conn, const CropKey &Crop, const QString &Extension)
{
    // When the code belongs to a single lane, the untrimmed code alone forms the name.
    if (!CropCodeShared(Conn, Crop.HGrupp, Crop.IDK))
        return FileNameOfCode(Crop.IDK, Extension);
    return FileNameOfCode(
        QStringLiteral("%1 (%2)").arg(Crop.IDK.trimmed(), LanesText({Crop.HGrupp}, false)),
        Extension);
}

bool MayWriteCropFiles(Connection &Conn, const CropKey &Crop, const QStringList &Paths)
{
    QStringList there;
    for (const QString &path : Paths)
        if (QFileInfo::exists(path))
            there << QDir::toNativeSeparators(path);
    // With no existing file, or with the code used by one lane only, writing goes ahead without a
    // question.
    if (there.isEmpty() || !CropCodeShared(Conn, Crop.HGrupp, Crop.IDK))
        return true;
    const QString files = there.join(QLatin1Char('\n'));
    // One existing file and several existing files get differently worded questions, and the paths
    // are listed one per line.
    return AskYes(there.size() == 1
                      ? ProgramText("Filen %1 finns redan. Ska den ersättas?",
                                    "The file %1 already exists. Shall it be replaced?")
                            .arg(files)
                      : ProgramText("Filerna\n%1\nfinns redan. Ska de ersättas?",
                                    "The files\n%1\nalready exist. Shall they be replaced?")
                            .arg(files));
}

} // namespace brumeo
