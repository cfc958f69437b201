#pragma once

// Printing of a shown picture: sized to the page keeping its proportions,
// drawn at the page's top left corner.

#include "platform/printengine/printdocument.h"

#include <QImage>
#include <QSize>
#include <QSizeF>

namespace brumeo {

class PrintEngine;

// The size a picture of Picture pixels is printed at on a page of Page
// device units: enlarged to the page's width (a wide picture) or height
// (a tall one) when the page is larger both ways, then made smaller
// wherever it is wider or higher than the page; cut to whole units.
QSize PrintedPictureSize(QSizeF Picture, QSizeF Page);

// Prints Picture on one page of Orientation through Engine, asking for the
// printer first when WithSetup; the document is closed whatever happens.
// Without a picture nothing is printed: the user is told so and false
// returned.
bool PrintPicture(PrintEngine &Engine, const QImage &Picture, const QString &Name,
                  PrintOrientation Orientation, bool WithSetup = true);

} // namespace brumeo
