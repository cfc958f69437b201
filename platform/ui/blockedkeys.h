#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>

#include <xcb/xcb.h>

#include <deque>
#include <functional>

namespace brumeo {

// Keys the X server sends to a window that a box blocks. A box is modal as
// soon as it shows, but the window manager gives it the keyboard focus a
// little later; the keys typed meanwhile still go to the window below, and
// the toolkit throws away every key sent to a blocked window before any
// filter of the program sees it. Here they are taken off the X stream
// first, while a box is open (TypedAhead::BoxOpen), and sent again, as
// they came and in the order they came, to the window that has the focus
// once that is a window that can take them (the box, or the window below
// when the box is already answered); from there the keys typed ahead are
// held and handed on as any other. Keys that come while taken keys wait
// (or are on their way back) wait behind them.
//
// Keys sent again come back through the X server and are then read by the
// toolkit as any typed key, in its own keyboard layout and state.
class BlockedKeys : public QAbstractNativeEventFilter {
public:
    // How a key goes out again, to the window named in it.
    using SendAgain = std::function<void(const xcb_key_press_event_t &key)>;

    // Starts watching the X input (once), sending the keys again through
    // the X server, or through Send where one is given.
    static void Watch(SendAgain Send = {});
    // Whether taken keys wait to be sent again or are on their way back.
    static bool Pending();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    explicit BlockedKeys(SendAgain send);
    void schedule();
    void sendAgain();

    SendAgain send_;
    QObject timerContext_;
    std::deque<xcb_key_press_event_t> taken_;
    int onTheirWay_ = 0;
    int focusWaits_ = 0;
    bool scheduled_ = false;
    QElapsedTimer sinceSent_;
};

} // namespace brumeo
