/*
 * Measures the trimmed text in the engine's current font, and when it fits one framed line it is
 * prefixed with a line break so that it prints on the box's lower line.
 */
#include "print/lists/listcells.h"

namespace brumeo {

bool FitsBoxLine(TVPEngine &e, const QString &Text, double Width)
{
    // Prints at 0,0 only to measure: nRenderWidth then holds the text's width, and the box's
    // insets on both sides are added before comparing with Width.
    e.RenderPrint(0, 0, Text.trimmed());
    return e.nRenderWidth() + 2 * BoxInsetX <= Width;
}

void WriteLowerLineBox(TVPEngine &e, double Left, double Top, double Width, double Height,
                       const QString &Text)
{
    const QString text = Text.trimmed();
    e.WriteBox(Left, Top, -Width, Height,
               FitsBoxLine(e, text, Width) ? QStringLiteral("\n") + text : text);
}

} // namespace brumeo
