/*
 * Tells focus moves that only follow the window apart from moves between controls, by the reason
 * on the focus event.
 */
#include "platform/ui/focusmove.h"

#include <QFocusEvent>

namespace brumeo {

bool FocusMovesWithWindow(const QEvent &FocusEvent)
{
    switch (static_cast<const QFocusEvent &>(FocusEvent).reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return true;
    default:
        return false;
    }
}

} // namespace brumeo
