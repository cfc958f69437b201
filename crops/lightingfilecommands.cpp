/*
 * Implements the crop form's two lighting-file commands. Both first settle open edits, then take
 * the current crop through ButtonCrop, and stop silently when there is none. Writing proposes a
 * ".bel" file named after the crop in StartDir and saves the crop's lighting weeks as one whole
 * file. Reading loads the chosen file, parses it and asks before overwriting existing weeks. It
 * then replaces the weeks in the database and requeries TbBel, which it also does when the replace
 * fails.
 */
#include "crops/lightingfilecommands.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/planmodel.h"
#include "core/planfile/installfile.h"
#include "crops/rules/cropfilename.h"
#include "crops/rules/lightingfile.h"
#include "platform/db/dberror.h"
#include "platform/files/wholefile.h"
#include "platform/text/language.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/openedits.h"

#include <QDir>
#include <QFile>

namespace brumeo {

namespace {

QString Filter()
{
    return FileFilter(TextInLanguage("Belysningstabeller", "Lighting tables"),
                      QStringLiteral("bel"));
}

// The crop the buttons work on, stored first; empty when there is none.
bool ButtonCrop(CropKey &Crop)
{
    Dataset &klt = MastData->TbKlt;
    if (!klt.Active())
        return false;
    // Both the crop table and its lighting table pass CheckBrowseMode before the key is read.
    klt.CheckBrowseMode();
    MastData->TbBel.CheckBrowseMode();
    if (klt.IsEmpty())
        return false;
    Crop = CropKeyOf(klt);
    // A crop row whose IDK is empty counts as no crop, so neither command runs for it.
    return !Crop.IDK.isEmpty();
}

} // namespace

void WriteLightingFile(QWidget *Parent)
{
    if (!SettleOpenEdits())
        return;
    CropKey crop;
    if (!ButtonCrop(crop))
        return;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.title = TextInLanguage("Skriv till fil", "Write to file");
    request.startDir = StartDir;
    request.fileName =
        QDir(StartDir).filePath(CropFileName(MastData->ADOConn, crop, QStringLiteral(".bel")));
    request.filter = Filter();
    request.defaultSuffix = QStringLiteral("bel");
    request.confirmOverwrite = true;
    const QString path = RunFileDialog(request, Parent);
    // An empty path means the dialog was cancelled, and nothing is written.
    if (path.isEmpty())
        return;
    if (const QString error = WriteWholeFile(path, LightingFileText(MastData->ADOConn, crop));
        !error.isEmpty()) {
        ShowWarning(error);
        return;
    }
    ShowInfoText(TextInLanguage("Belysningsdata har skrivits till filen ",
                                "Lighting data has been written to the file ")
                 + QDir::toNativeSeparators(path));
}

void ReadLightingFile(QWidget *Parent)
{
    if (!SettleOpenEdits())
        return;
    CropKey crop;
    if (!ButtonCrop(crop))
        return;
    FileDialogRequest request;
    request.title = TextInLanguage("Läs från fil", "Read from file");
    request.startDir = StartDir;
    request.filter = Filter();
    const QString path = RunFileDialog(request, Parent);
    if (path.isEmpty())
        return;
    QByteArray bytes;
    // When ReadOutsideFile returns false, the command ends before any parsing or database change.
    if (!ReadOutsideFile(path, kLightingFileLimit, bytes))
        return;
    const LightingFileContent content = ParseLightingFile(bytes);
    // A file that fails to parse names the path, the bad line and the problem, and the crop's
    // weeks stay as they were.
    if (!content.Ok()) {
        ShowRefusedFileLine(path, content.BadLine, content.Problem);
        return;
    }
    // Confirmation is asked only when the crop already has lighting weeks; a crop with none is
    // filled without a question.
    if (HasLightingWeeks(MastData->ADOConn, crop)
        && !AskYes(TextInLanguage("Nuvarande belysningstabell kommer att ersättas",
                                  "The current lighting table will be replaced")))
        return;
    try {
        ReplaceLightingWeeks(MastData->ADOConn, crop, content.Weeks);
    } catch (const DbError &e) {
        // After a failed replace, TbBel is requeried anyway so the grid shows what the database
        // now holds, and only then is the error shown.
        MastData->TbBel.Requery();
        ShowWarning(e.message());
        return;
    }
    // Only the success path sets KltCacheKey; the failure path leaves it unchanged.
    KltCacheKey = QStringLiteral("+-");
    MastData->TbBel.Requery();
}

} // namespace brumeo
