#pragma once

class QWidget;

namespace brumeo {

// The window a modal dialog or a message box is asked from, which becomes
// its parent while it shows, so that it stands on top of that window under
// any window manager or none: a dialog already showing modally (a question
// asked from within it), else the active window, else the window the
// grower last worked in (the focus was last in it) that still shows. Never
// Asking itself; nullptr when no such window shows.
QWidget *CallingWindow(const QWidget *Asking = nullptr);

// Follows the focus from now on, to know the window last worked in (the
// program's application object starts it).
void FollowCallingWindows();

} // namespace brumeo
