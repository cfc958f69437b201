#include "core/planfile/calcheadings.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/installfile.h"
#include "core/planfile/planheader.h"
#include "platform/notify/usernotices.h"

#include <QFileInfo>
#include <QStringList>

namespace brumeo {

namespace {

constexpr int kStoredHeadingRows = 31;

// Takes the text up to the next ";" off the front of Rest (all of it when
// there is none).
QString NextField(QStringView &Rest)
{
    const qsizetype semi = Rest.indexOf(QLatin1Char(';'));
    QString field = (semi < 0 ? Rest : Rest.left(semi)).toString();
    Rest = semi < 0 ? QStringView() : Rest.mid(semi + 1);
    return field;
}

} // namespace

void ReadKalkRub(const QString &Folder)
{
    const QString path =
        InstallFilePath(Folder, GlobSettings.EngelskText ? QStringLiteral("Kalkrube.csv")
                                                         : QStringLiteral("Kalkrub.csv"));
    QStringList lines;
    if (!QFileInfo(path).isFile() || !ReadAnsiLines(path, lines)) {
        ShowInfo(0, QStringLiteral("Planeringsprogrammet är felaktigt installerat!!"));
        return;
    }
    for (int i = 1; i <= kStoredHeadingRows; ++i) {
        const QString line = i <= lines.size() ? lines[i - 1] : QString();
        QStringView rest(line);
        NextField(rest); // the row number
        Gnd.KalkRubRad[i] = NextField(rest);
        const QString name = NextField(rest);
        Gnd.KalkRubNamn[i] = name;
        ShowStatus(QStringLiteral("Läser kontoplan ") + name);
        Gnd.KalkRubKonto[i] = NextField(rest);
        Gnd.KalkRubDel1[i] = NextField(rest);
        Gnd.KalkRubDel2[i] = NextField(rest);
        Gnd.KalkRubAlltid[i] = NextField(rest) == QLatin1String("J");
        Gnd.KalkRubOmFinns[i] = NextField(rest) == QLatin1String("J");
        Gnd.KalkRubISumma[i] = rest.trimmed() == QLatin1String("J");
    }
}

} // namespace brumeo
