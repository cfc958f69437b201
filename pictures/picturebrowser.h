#pragma once

// A window for browsing pictures: a drive box, a folder list and a file
// list of the readable picture files on the left, the JPEG display options
// above a scroll box with the picture. Choosing a file in the list shows
// it. The picture chooser of the crop form and the free picture browser
// are made of it.

#include "pictures/core/picturefile.h"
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
class QVBoxLayout;

namespace brumeo {

class PictureBrowser : public Form {
    Q_OBJECT
public:
    explicit PictureBrowser(QWidget *parent = nullptr);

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

    // Shows the picture at the full path Filename: a file that is no
    // picture empties the picture, a picture file that cannot be opened
    // throws PictureFileError. Then the options are applied.
    void OpenFile(const QString &Filename);
    // The folder the lists show. The lists read nothing before the window
    // is first shown or a folder is.
    void ShowFolder(const QString &Folder);
    const QString &ShownFolder() const { return shownFolder_; }

    bool IsJpeg() const { return file_.jpeg; }
    bool IsProgressive() const { return file_.progressive; }
    // The picture as shown (null: none).
    const QImage &Picture() const { return shown_; }
    // The path of the last file opened.
    const QString &ShownFile() const { return shownFile_; }

protected:
    void showEvent(QShowEvent *event) override;
    // The full path of a file of the file list.
    QString FilePath(const QModelIndex &Index) const;
    // The window's outer layout, for a menu bar.
    QVBoxLayout *Outer = nullptr;

private:
    // The folder list starts watching the file system.
    void StartLists();
    void ApplyOptions();
    // Opens the folder list down to the folder shown.
    void RevealFolder();

    QFileSystemModel *dirs_ = nullptr;
    QFileSystemModel *files_ = nullptr;
    QString shownFolder_;
    bool listsStarted_ = false;
    PictureFile file_;
    QImage shown_;
    QString shownFile_;
};

} // namespace brumeo
