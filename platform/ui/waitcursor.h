#pragma once

#include <QString>

class QStatusBar;

namespace brumeo {

// Shows the hourglass cursor for its lifetime. Long work runs on the GUI
// thread, so the guard is all the user sees until the work ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The main window's status line. The main window registers its status bar;
// any routine may then set the text, which is painted at once (no events
// are processed, so nothing else runs meanwhile).
void SetStatusLineWidget(QStatusBar *bar);
void SetStatusText(const QString &text);
QString StatusText();

} // namespace brumeo
