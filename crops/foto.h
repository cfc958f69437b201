#pragma once

// "Foto": browses the plan's picture folder, previews a picture and, on a
// double click, stores its path below the picture folder in column Bild of
// the current batch or batch row (posting is left to the crop form). A
// normal window.

#include "platform/ui/form.h"

#include <QImage>
#include <QString>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QListView;
class QModelIndex;
class QScrollArea;
class QTreeView;

namespace brumeo {

// Where the chosen picture goes (FotoTarget): the batch's picture field
// ("Omg") or the batch-row grid ("OmgR").
enum class FotoTarget { Omg, OmgR };

class TFoto : public Form {
    Q_OBJECT
public:
    explicit TFoto(QWidget *parent = nullptr);

    QComboBox *DriveComboBox1 = nullptr;
    QTreeView *DirectoryListBox1 = nullptr;
    QListView *FileListBox1 = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QLabel *Image1 = nullptr;
    QComboBox *Scale = nullptr;       // "1:1", "1:2", "1:4", "1:8"
    QComboBox *PixelFormat = nullptr; // "24 bit", "8 bit"
    QComboBox *ColorSpace = nullptr;  // "RGB", "Grayscale"
    QComboBox *Performance = nullptr; // "Quality", "Speed"
    QCheckBox *ProgressiveDisplay = nullptr;
    QCheckBox *IncrementalDisplay = nullptr;

    // Shows the picker for the batch's picture or the batch row's.
    void ShowFor(FotoTarget Target);

    // Loads the picture into Image1; a file that is no picture empties it.
    // Then the options are applied.
    void OpenFile(const QString &Filename);
    // The folder the lists show.
    void ShowFolder(const QString &Folder);
    // A double click on a file: stores its path and closes the picker.
    // False, the picker left open, when the path does not fit the column
    // (after the message).
    bool ChooseFile(const QString &Filename);

    bool IsJpeg() const { return jpeg_; }
    bool IsProgressive() const { return progressive_; }
    const QImage &Picture() const { return shown_; }

protected:
    void FormActivate() override;

private:
    void ApplyOptions();
    void ApplyLanguage();
    // Opens the folder list down to the folder shown.
    void RevealFolder();

    QFileSystemModel *dirs_ = nullptr;
    QFileSystemModel *files_ = nullptr;
    FotoTarget target_ = FotoTarget::Omg;
    QString shownFolder_;
    QImage loaded_;
    QImage shown_;
    bool jpeg_ = false;
    bool progressive_ = false;
};

extern TFoto *Foto;

} // namespace brumeo
