#pragma once

class QEvent;

namespace brumeo {

// Whether a focus event only follows the window: another window, a box, a
// popup or a menu took the focus (or gave it back). Such a move neither
// leaves nor enters a control; the window keeps its focus control.
bool FocusMovesWithWindow(const QEvent &FocusEvent);

} // namespace brumeo
