#pragma once

// The end of one timed start-up run: the process ends once the first frame
// of the window it watches is painted, printing the milliseconds since its
// parent started it (the parent's monotonic clock in BRUMEO_BENCH_LAUNCH_NS)
// and the window's width and height.
//
// The first paint event reaches the window before anything of it is drawn,
// the window's own background before its children (the menu bar, labels,
// buttons); the whole frame is drawn and flushed in that one pass of the
// event loop, so the run ends in the next pass, alike for every window.

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>
#include <QtGlobal>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace brumeo::test {

inline constexpr const char *kLaunchVariable = "BRUMEO_BENCH_LAUNCH_NS";

inline long long MonotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painting_) {
            painting_ = true;
            const QWidget *window = qobject_cast<QWidget *>(watched);
            const int width = window ? window->width() : 0;
            const int height = window ? window->height() : 0;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [width, height] {
                    const long long launched =
                        qEnvironmentVariable(kLaunchVariable).toLongLong();
                    std::printf("%.3f %d %d\n", double(MonotonicNs() - launched) / 1e6, width,
                                height);
                    std::fflush(stdout);
                    _exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool painting_ = false;
};

} // namespace brumeo::test
