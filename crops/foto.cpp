#include "crops/foto.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "crops/rules/picturepath.h"
#include "platform/ui/application.h"

#include <QKeyEvent>
#include <QListView>

namespace brumeo {

FormInstance<TFoto> Foto;

TFoto::TFoto(QWidget *parent) : PictureBrowser(parent)
{
    setObjectName(QStringLiteral("Foto"));
    // A double click chooses the file, and so does Return on it. The list's
    // own activation is not used: it comes on top of the double click (and
    // on a single click where the desktop activates so), which would choose
    // the file twice.
    connect(FileListBox1, &QListView::doubleClicked, this,
            Reported([this](const QModelIndex &index) { ChooseFile(FilePath(index)); }));
    FileListBox1->installEventFilter(this);
    ApplyLanguage();
}

bool TFoto::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == FileListBox1 && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        const QModelIndex current = FileListBox1->currentIndex();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid()) {
            RunReported([this, &current] { ChooseFile(FilePath(current)); });
            return true;
        }
    }
    return PictureBrowser::eventFilter(Watched, Event);
}

void TFoto::ApplyLanguage()
{
    setWindowTitle(ProgramText("Foto", "Photo"));
}

void TFoto::ShowFor(FotoTarget Target)
{
    target_ = Target;
    ApplyLanguage();
    show();
    raise();
    activateWindow();
    FormActivate();
}

void TFoto::FormActivate()
{
    // The chooser opens on the picture folder; a folder the grower went to
    // stays when the window gets the focus back.
    if (ComingBack())
        return;
    const QString folder = Gnd.BildMapp.str().trimmed();
    if (!folder.isEmpty())
        ShowFolder(folder);
}

bool TFoto::ChooseFile(const QString &Filename)
{
    const QString path = PicturePathBelowFolder(Filename, Gnd.BildMapp.str());
    if (path.size() > PicturePathMax) {
        ShowInfo(
            0,
            ProgramText(
                "Bildens sökväg under bildmappen får vara högst 40 tecken lång:\n",
                "The picture's path below the picture folder may be at most 40 characters long:\n")
                + path);
        return false;
    }
    if (MastData) {
        Dataset &target = target_ == FotoTarget::OmgR ? MastData->TbOmgR : MastData->TbOmg;
        if (target.Active() && !target.IsEmpty()) {
            if (target.State() == DatasetState::Browse)
                target.Edit();
            target.FieldByName(QStringLiteral("Bild")).SetAsString(path);
        }
    }
    hide();
    return true;
}

} // namespace brumeo
