/*
 * Records the global batch-write count each time the watched window is deactivated, and reports
 * whether that count has moved since then, taking the new count as seen.
 */
#include "crops/rules/batchesleft.h"

#include "core/db/batchwritecount.h"

#include <QEvent>

namespace brumeo {

BatchesLeft::BatchesLeft(QObject &Window) : QObject(&Window), left_(BatchWritesCounted())
{
    Window.installEventFilter(this);
}

bool BatchesLeft::WrittenSinceLeft()
{
    const std::uint64_t now = BatchWritesCounted();
    const bool written = now != left_;
    left_ = now;
    return written;
}

bool BatchesLeft::eventFilter(QObject *Watched, QEvent *Event)
{
    // Only the parent window's deactivation sets the mark, so writes made while it is inactive
    // show on return; the event is still passed on.
    if (Watched == parent() && Event->type() == QEvent::WindowDeactivate)
        left_ = BatchWritesCounted();
    return QObject::eventFilter(Watched, Event);
}

} // namespace brumeo
