#include "pictures/core/pictureprint.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "platform/printengine/printengine.h"

namespace brumeo {

QSize PrintedPictureSize(QSizeF Picture, QSizeF Page)
{
    double w = Picture.width();
    double h = Picture.height();
    if (w <= 0 || h <= 0)
        return QSize(0, 0);
    const double r = w / h;
    if (Page.width() > w && Page.height() > h) {
        if (h <= w) {
            w = Page.width();
            h = w / r;
        } else {
            h = Page.height();
            w = h * r;
        }
    }
    if (w > Page.width()) {
        w = Page.width();
        h = w / r;
    }
    if (h > Page.height()) {
        h = Page.height();
        w = h * r;
    }
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

bool PrintPicture(PrintEngine &Engine, const QImage &Picture, const QString &Name,
                  PrintOrientation Orientation, bool WithSetup)
{
    if (Picture.isNull()) {
        ShowInfo(
            0, ProgramText("Det finns ingen bild att skriva ut.", "There is no picture to print."));
        return false;
    }
    Engine.OpenDoc();
    try {
        Engine.DevOrientation(Orientation);
        Engine.PageOrientation(Orientation);
        const QSize size =
            PrintedPictureSize(Picture.size(), QSizeF(Engine.PageWidth(), Engine.PageHeight()));
        Engine.Picture(0, 0, size.width(), size.height(), Picture, Name);
        Engine.PrintDoc(WithSetup);
    } catch (...) {
        Engine.CloseDoc();
        throw;
    }
    Engine.CloseDoc();
    return true;
}

} // namespace brumeo
