#pragma once

#include <QString>

class QLabel;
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
// any routine may then set the text, which is shown as ShowStatusOn shows it.
void SetStatusLineWidget(QStatusBar *bar);
void SetStatusText(const QString &text);
QString StatusText();

// Shows Text on a status bar and paints it at once (no events are
// processed, so nothing else runs meanwhile). During long work (while a
// WaitCursor lives) a bar is painted at most every tenth of a second: a
// loop that names every batch it passes would otherwise repaint the bar,
// and tell an accessibility tool of the new text, for each one. The text
// set last is painted when the next paint is due or when the long work
// ends; an empty text clears the bar at once.
void ShowStatusOn(QStatusBar &bar, const QString &text);
// The same for a window's own status line that is a label.
void ShowStatusOn(QLabel &label, const QString &text);

} // namespace brumeo
