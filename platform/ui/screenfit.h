#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace brumeo {

// Where a window goes inside Area (screen coordinates, the screen less its
// task bars): Proposed is the outer rectangle the window would take (its
// frame included), Frame the frame around its client area and Minimum the
// least client size its controls need. The result is the outer rectangle
// moved inside Area, and made smaller (never below Minimum) when it is
// larger: its whole frame, caption and buttons in sight. A window whose
// minimum is larger than Area keeps its top left corner in sight.
QRect PlaceInside(const QRect &Proposed, const QMargins &Frame, const QSize &Minimum,
                  const QRect &Area);

// Puts a top-level window inside the available area of its screen, before
// it is shown and whenever it is shown again: a window the program has not
// placed yet stands centred over the window it is asked from (its parent,
// else the main window), one placed before where it was. The position is
// the program's own, so the window manager keeps it; until the window's
// frame is known, the frame of another window stands in for it.
void PlaceOnScreen(QWidget &window);

// Keeps a shown top-level window inside its screen's available area (after
// the program resized it): PlaceInside its frame geometry as it stands.
void FitOnScreen(QWidget &window);

// Makes a top-level window at least as wide as its caption needs beside
// the frame's buttons, so that a small dialog does not cut its title.
void WidenForCaption(QWidget &window);

} // namespace brumeo
