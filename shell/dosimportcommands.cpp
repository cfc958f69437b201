/*
 * Both DOS import commands share one routine. It checks the plan and asks for a GND.TXT file, then
 * changes the whole plan inside MainForm->ChangeWholePlan, reading either the full DOS plan or
 * only its crop data. A FileError ends the import with a warning. Records the reader skipped are
 * listed in one warning afterwards.
 */
#include "shell/dosimportcommands.h"

#include "core/db/maindatamodule.h"
#include "core/db/schemamodule.h"
#include "core/dosimport/dosplanimport.h"
#include "core/messages.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/installfile.h"
#include "core/planfile/planheader.h"
#include "platform/text/language.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/waitcursor.h"
#include "shell/mainform.h"
#include "shell/menuchecks.h"
#include "shell/planfiles.h"

#include <QStringList>

namespace brumeo {

namespace {

// The DOS plan's "GND.TXT", chosen in the open dialog; empty on Cancel.
QString ChooseGndFile()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.title = TextInLanguage("Välj DOS-planens GND.TXT", "Choose the DOS plan's GND.TXT");
    request.startDir = FolderPart(PlanFile);
    request.filter = QStringLiteral("text (gnd.txt GND.TXT Gnd.txt)");
    return RunFileDialog(request, MainForm);
}

// When Whole is true, ReadDosData gets the data module, the start folder and the English-text
// setting; otherwise ReadDosKultData reads through MastData's connection.
void RunImport(bool Whole)
{
    if (!PlanCheck())
        return;
    const QString gnd = ChooseGndFile();
    if (gnd.isEmpty())
        return;
    // The main window is shown and painted before the long read blocks the event loop.
    MainForm->show();
    MainForm->repaint();
    WaitCursor wait;
    QStringList skipped;
    try {
        MainForm->ChangeWholePlan([&] {
            skipped = Whole ? ReadDosData(*DataModule2, gnd, StartDir, GlobSettings.EngelskText)
                            : ReadDosKultData(MastData->ADOConn, gnd);
        });
    } catch (const FileError &e) {
        // A DOS file that cannot be read is a message about the file, and
        // the import left nothing behind.
        ShowWarning(e.message() + QLatin1Char('\n')
                    + TextInLanguage("Ingenting har lästs in; planen är som förut.",
                                     "Nothing has been imported; the plan is as it was."));
        return;
    }
    // An empty list means every record was read, so no message is shown.
    if (!skipped.isEmpty())
        ShowWarning(TextInLanguage("Dessa poster lästes inte:", "These records were not read:")
                    + QLatin1Char('\n') + skipped.join(QLatin1Char('\n')));
}

} // namespace

void ImportDosplan1Click()
{
    RunImport(true);
}

void Importerakulturdatafrndos1Click()
{
    RunImport(false);
}

} // namespace brumeo
