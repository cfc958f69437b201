#pragma once

// "JPEGbild": the free picture browser of the Help menu. Browses drives,
// folders and picture files, shows the chosen picture with the JPEG
// display options and prints it on one page.

#include "pictures/picturebrowser.h"
#include "platform/printengine/printengine.h"
#include "platform/ui/forminstance.h"

class QAction;
class QMenu;

namespace brumeo {

class TJPEGbild : public PictureBrowser {
    Q_OBJECT
public:
    explicit TJPEGbild(QWidget *parent = nullptr);

    QMenu *File1 = nullptr; // "&Arkiv"
    QAction *Open1 = nullptr;
    QAction *Print1 = nullptr;
    QAction *PrinterSetup1 = nullptr;
    QAction *Exit1 = nullptr;

    // The engine the picture is printed through (tests record its output).
    PrintEngine Engine;

    // "Öppna...": the open dialog, then the chosen picture.
    void Open1Click();
    // "Skriv ut": the shown picture on one page, after the print dialog;
    // refused with a message when no picture is shown.
    void Print1Click();
    // "Skrivarinställningar...": the page set-up, whose orientation the
    // next printout takes.
    void PrinterSetup1Click();

protected:
    void FormShow() override;

private:
    void ApplyLanguage();

    PrintOrientation orientation_ = PrintOrientation::Portrait;
};

extern FormInstance<TJPEGbild> JPEGbild;

} // namespace brumeo
