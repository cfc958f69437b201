#pragma once

// "FotoForm": the batch picture viewer. It shows a picture of the plan's
// picture folder (a batch's or batch row's Bild) and follows the current
// batch while it is visible. Its scale choice is kept in the plan header,
// its placement in the global settings. Escape hides it.

#include "pictures/core/picturefile.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

#include <QImage>
#include <QString>

class QComboBox;
class QLabel;
class QScrollArea;

namespace brumeo {

class TFotoForm : public Form {
    Q_OBJECT
public:
    explicit TFotoForm(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;        // the path of the shown picture
    QComboBox *Scale = nullptr;      // "1:1", "1:2", "1:4", "1:8"
    QComboBox *ColorSpace = nullptr; // "RGB", "Grayscale"
    QScrollArea *ScrollBox1 = nullptr;
    QLabel *Image1 = nullptr;

    // Shows the picture Filename of the plan's picture folder. A file that
    // is no picture empties the viewer; a picture file that cannot be
    // opened throws PictureFileError.
    void OpenFile(const QString &Filename);
    // Empties the viewer.
    void ClearPicture();
    // Applies the two lists to a JPEG picture and keeps the scale choice
    // in the plan header.
    void SetJPEGOptions();

    bool IsJpeg() const { return file_.jpeg; }
    // The picture as shown (null: none).
    const QImage &Picture() const { return shown_; }

protected:
    void FormShow() override;
    void FormHide() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent &event) override;

private:
    void ApplyLanguage();
    void TakeStoredScale();

    PictureFile file_;
    QImage shown_;
};

extern FormInstance<TFotoForm> FotoForm;

// While the viewer is visible: shows the batch picture Name, or empties
// the viewer when Name is blank. Nothing while it is hidden.
void FollowInPictureViewer(const QString &Name);

// A crop form's picture button: a visible viewer is hidden; a hidden one
// is emptied, shown and then shows Name (blank: stays empty). Returns
// whether the viewer is now shown.
bool TogglePictureViewer(const QString &Name);

} // namespace brumeo
