/*
 * Runs the program's open, save and folder dialogs through a handler kept in a function-local
 * static. When none is installed, a modal QFileDialog is built from the request instead.
 * SetFileDialogHandler swaps the handler and returns the one before it, so a caller can put it
 * back.
 */
#include "platform/ui/filedialogs.h"

#include <QFileDialog>

namespace brumeo {

namespace {

FileDialogHandler &installedFileDialogHandler()
{
    // Built on first use and shared by every caller in the program.
    static FileDialogHandler handler;
    return handler;
}

QString ShowOnScreen(const FileDialogRequest &request, QWidget *parent)
{
    QFileDialog dialog(parent, request.title, request.startDir, request.filter);
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A folder request first gets AcceptOpen and ExistingFile like an open, and is switched to
    // directory mode here.
    if (request.kind == FileDialogRequest::Kind::Folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    }
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Cancel and an accept with nothing selected both give the empty text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    FileDialogHandler previous = std::move(installedFileDialogHandler());
    installedFileDialogHandler() = std::move(handler);
    return previous;
}

QString RunFileDialog(const FileDialogRequest &request, QWidget *parent)
{
    // An empty std::function tests false, so only a non-empty handler is called; it does not get
    // the parent.
    if (installedFileDialogHandler())
        return installedFileDialogHandler()(request);
    return ShowOnScreen(request, parent);
}

QString FileFilter(const QString &description, const QString &extension)
{
    // Example: ("Text", "Txt") gives "Text (*.txt *.TXT)".
    return QStringLiteral("%1 (*.%2 *.%3)")
        .arg(description, extension.toLower(), extension.toUpper());
}

} // namespace brumeo
