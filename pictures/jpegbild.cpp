#include "pictures/jpegbild.h"

#include "core/planfile/globsettings.h"
#include "pictures/core/pictureprint.h"
#include "platform/ui/application.h"
#include "platform/ui/filedialogs.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TJPEGbild> JPEGbild;

TJPEGbild::TJPEGbild(QWidget *parent) : PictureBrowser(parent)
{
    setObjectName(QStringLiteral("JPEGbild"));
    // Browses picture folders, not the plan.
    SetInWindowList(false);
    SetPlanBound(false);
    auto *bar = new QMenuBar(this);
    File1 = bar->addMenu(QString());
    File1->setObjectName(QStringLiteral("File1"));
    QMenu *file = File1;
    Open1 = file->addAction(QString());
    Open1->setShortcut(Qt::Key_F3);
    file->addSeparator();
    Print1 = file->addAction(QString());
    PrinterSetup1 = file->addAction(QString());
    file->addSeparator();
    Exit1 = file->addAction(QString());
    Exit1->setShortcut(Qt::ALT | Qt::Key_X);
    for (QAction *action : {Open1, Print1, PrinterSetup1, Exit1})
        action->setShortcutContext(Qt::WindowShortcut);
    Outer->setMenuBar(bar);

    connect(Open1, &QAction::triggered, this, Reported([this] { Open1Click(); }));
    connect(Print1, &QAction::triggered, this, Reported([this] { Print1Click(); }));
    connect(PrinterSetup1, &QAction::triggered, this, Reported([this] { PrinterSetup1Click(); }));
    connect(Exit1, &QAction::triggered, this, [this] { close(); });
    ApplyLanguage();
}

void TJPEGbild::ApplyLanguage()
{
    setWindowTitle(ProgramText("Bild", "Picture"));
    File1->setTitle(ProgramText("&Arkiv", "&File"));
    Open1->setText(ProgramText("&Öppna...", "&Open..."));
    Print1->setText(ProgramText("Skriv &ut", "&Print"));
    PrinterSetup1->setText(ProgramText("Skrivar&inställningar...", "Printer &Setup..."));
    Exit1->setText(ProgramText("&Avsluta", "E&xit"));
}

void TJPEGbild::FormShow()
{
    ApplyLanguage();
    // The program folder, read when the window is first shown.
    if (ShownFolder().isEmpty())
        ShowFolder(QDir::currentPath());
}

void TJPEGbild::Open1Click()
{
    FileDialogRequest request;
    request.title = ProgramText("Öppna bild", "Open picture");
    request.filter = PictureFilter(ProgramText("Bilder", "Pictures"));
    const QString chosen = RunFileDialog(request, this);
    if (chosen.isEmpty())
        return;
    OpenFile(chosen);
}

void TJPEGbild::Print1Click()
{
    PrintPicture(Engine, Picture(), ShownFile(), orientation_);
}

void TJPEGbild::PrinterSetup1Click()
{
    QPrinter printer;
    printer.setPageOrientation(orientation_ == PrintOrientation::Landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    orientation_ = printer.pageLayout().orientation() == QPageLayout::Landscape
                       ? PrintOrientation::Landscape
                       : PrintOrientation::Portrait;
}

} // namespace brumeo
