#pragma once

// The end of one timed start-up run: the process ends at the first paint of
// the window it watches, printing the milliseconds since its parent started
// it (the parent's monotonic clock in BRUMEO_BENCH_LAUNCH_NS) and the
// window's width and height.

#include <QEvent>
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
        if (event->type() == QEvent::Paint) {
            const long long launched = qEnvironmentVariable(kLaunchVariable).toLongLong();
            const QWidget *window = qobject_cast<QWidget *>(watched);
            std::printf("%.3f %d %d\n", double(MonotonicNs() - launched) / 1e6,
                        window ? window->width() : 0, window ? window->height() : 0);
            std::fflush(stdout);
            _exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace brumeo::test
