#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace brumeo {

// One open or save dialog of the program.
struct FileDialogRequest {
    // Folder: a folder is chosen (filter and suffix unused).
    enum class Kind { Open, Save, Folder };
    Kind kind = Kind::Open;
    QString title{};
    QString startDir{};
    QString fileName{};      // proposed name (save dialogs)
    QString filter{};        // as the file dialog takes it: "Text (*.txt)"
    QString defaultSuffix{}; // added when the typed name has none
    bool confirmOverwrite = false;
};

// Returns the chosen path, or an empty text on Cancel. Every file dialog of
// the main window goes through the one installed handler, so tests can
// answer them without a window.
using FileDialogHandler = std::function<QString(const FileDialogRequest &)>;

// Installs a handler and returns the previous one. An empty handler restores
// the default, which shows the file dialog on screen.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);
QString RunFileDialog(const FileDialogRequest &request, QWidget *parent);

// The filter line of a file type: "<description> (*.ext *.EXT)". Both
// cases are offered, so files named either way are listed.
QString FileFilter(const QString &description, const QString &extension);

} // namespace brumeo
