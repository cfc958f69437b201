#pragma once

class QRect;
class QWidget;

namespace brumeo {

// Keeps a top-level window inside Area (in screen coordinates): a window
// larger than the area is made smaller (not below its minimum size), and one
// placed partly outside it is moved in.
void FitInto(QWidget &window, const QRect &Area);

// Makes a top-level window at least as wide as its caption needs beside
// the frame's buttons, so that a small dialog does not cut its title.
void WidenForCaption(QWidget &window);

// FitInto the available area of the window's screen (the screen less task
// bars). Does nothing without a screen.
void FitOnScreen(QWidget &window);

} // namespace brumeo
