#pragma once

// "Foto": browses the plan's picture folder, previews a picture and, on a
// double click, stores its path below the picture folder in column Bild of
// the current batch or batch row (posting is left to the crop form). A
// normal window.

#include "pictures/picturebrowser.h"
#include "platform/ui/forminstance.h"

#include <QString>

namespace brumeo {

// Where the chosen picture goes (FotoTarget): the batch's picture field
// ("Omg") or the batch-row grid ("OmgR").
enum class FotoTarget { Omg, OmgR };

class TFoto : public PictureBrowser {
    Q_OBJECT
public:
    explicit TFoto(QWidget *parent = nullptr);

    // Shows the picker for the batch's picture or the batch row's.
    void ShowFor(FotoTarget Target);

    // A double click on a file: stores its path and closes the picker.
    // False, the picker left open, when the path does not fit the column
    // (after the message).
    bool ChooseFile(const QString &Filename);

protected:
    void FormActivate() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void ApplyLanguage();

    FotoTarget target_ = FotoTarget::Omg;
};

extern FormInstance<TFoto> Foto;

} // namespace brumeo
