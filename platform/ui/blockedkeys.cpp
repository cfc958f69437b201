#include "platform/ui/blockedkeys.h"

#include "platform/ui/typeahead.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace brumeo {

namespace {

// The pad byte of a key this program sent again: it is let through when it
// comes back.
constexpr uint8_t kSentAgain = 0xb7;
// How long taken keys wait for a window that can take them to get the
// focus, in steps of kTakenWaitStepMs; a focus that never comes leaves them
// lost, as the toolkit would have.
constexpr int kTakenWaitStepMs = 10;
constexpr int kTakenWaitSteps = 300;
// Keys sent again that have not come back by then never will (their window
// went): the keys after them need not wait.
constexpr int kBackWithinMs = 1000;

BlockedKeys *blockedKeysWatcher = nullptr;

bool IsBlocked(const QWindow *window)
{
    const QWindow *modal = QGuiApplication::modalWindow();
    return window && modal && window != modal
           && !modal->isAncestorOf(window, QWindow::IncludeTransients);
}

// The window a key from the X server went to: the one that had the X focus
// when it was typed (the toolkit's own focus follows in the same stream).
const QWindow *TargetOf(const xcb_key_press_event_t &key)
{
    for (const QWindow *window : QGuiApplication::allWindows())
        if (window->handle() && window->winId() == key.event)
            return window;
    return QGuiApplication::focusWindow();
}

void SendThroughServer(const xcb_key_press_event_t &key)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t *connection = x11->connection();
    // No event mask: the server sends it to the client that made the window.
    xcb_send_event(connection, 0, key.event, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&key));
    xcb_flush(connection);
}

} // namespace

BlockedKeys::BlockedKeys(SendAgain send) : send_(std::move(send)) {}

void BlockedKeys::Watch(SendAgain Send)
{
    if (blockedKeysWatcher || !qApp)
        return;
    blockedKeysWatcher = new BlockedKeys(Send ? std::move(Send) : SendAgain(SendThroughServer));
    qApp->installNativeEventFilter(blockedKeysWatcher);
}

bool BlockedKeys::Pending()
{
    return blockedKeysWatcher && (!blockedKeysWatcher->taken_.empty() || blockedKeysWatcher->onTheirWay_ > 0);
}

bool BlockedKeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto &key = *static_cast<const xcb_key_press_event_t *>(message);
    if ((event->response_type & 0x80) != 0 && key.pad0 == kSentAgain) {
        if (onTheirWay_ > 0)
            --onTheirWay_;
        return false;
    }
    if (onTheirWay_ > 0 && sinceSent_.elapsed() > kBackWithinMs)
        onTheirWay_ = 0;
    const bool blocked = TypedAhead::BoxIsOpen() && IsBlocked(TargetOf(key));
    if (!blocked && taken_.empty() && onTheirWay_ == 0)
        return false;
    if (type == XCB_KEY_PRESS)
        TypedAhead::KeyTakenFromBlockedWindow();
    taken_.push_back(key);
    schedule();
    return true;
}

void BlockedKeys::schedule()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    QTimer::singleShot(focusWaits_ > 0 ? kTakenWaitStepMs : 0, &timerContext_,
                       [this] { sendAgain(); });
}

void BlockedKeys::sendAgain()
{
    scheduled_ = false;
    if (taken_.empty())
        return;
    const QWindow *to = QGuiApplication::focusWindow();
    if (!to || IsBlocked(to)) {
        if (++focusWaits_ < kTakenWaitSteps) {
            schedule();
        } else {
            taken_.clear();
            focusWaits_ = 0;
        }
        return;
    }
    focusWaits_ = 0;
    TypedAhead::TakenKeysComing();
    const auto window = static_cast<xcb_window_t>(to->winId());
    while (!taken_.empty()) {
        xcb_key_press_event_t key = taken_.front();
        taken_.pop_front();
        key.event = window;
        key.pad0 = kSentAgain;
        ++onTheirWay_;
        sinceSent_.restart();
        send_(key);
    }
}

} // namespace brumeo
