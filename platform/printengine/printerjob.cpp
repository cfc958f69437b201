/*
 * Prints a finished document on a high-resolution QPrinter, optionally letting the user choose and
 * set up the printer in the dialog first, and passes the page drawing to RenderDocument only once
 * a real printer target is known.
 */
#include "platform/printengine/printerjob.h"

#include "platform/printengine/pagerenderer.h"
#include "platform/printengine/printbackend.h"
#include "platform/ui/uilanguage.h"

#include <QPrintDialog>
#include <QPrinter>

namespace brumeo {

bool PrintOnPrinter(const PrintDocument &Doc, bool AskPrinter, QWidget *DialogParent)
{
    QPrinter printer(QPrinter::HighResolution);
    // Full-page mode puts the printer's origin at the paper's corner instead of at the corner of
    // its printable area.
    printer.setFullPage(true);
    printer.setPageOrientation(Doc.deviceOrientation == PrintOrientation::Landscape
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
    if (AskPrinter) {
        QPrintDialog dialog(&printer, DialogParent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    // Without any printer the job would silently go to a nameless file.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
        throw PrintEngineError(UiText("Ingen skrivare är installerad: dokumentet skrevs inte ut.",
                                      "No printer is installed: the document was not printed.")
                                   .toStdString());
    RenderDocument(Doc, printer);
    return true;
}

} // namespace brumeo
