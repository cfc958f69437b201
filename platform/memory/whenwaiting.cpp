#include "platform/memory/whenwaiting.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <malloc.h>

#include <mutex>
#include <utility>
#include <vector>

namespace brumeo {

namespace {

class WaitingWork {
public:
    void Add(const void *Key, std::function<void()> Work)
    {
        {
            const std::lock_guard lock(mutex_);
            if (Watch()) {
                for (const auto &[key, work] : work_)
                    if (key == Key)
                        return;
                work_.emplace_back(Key, std::move(Work));
                return;
            }
        }
        Work();
        malloc_trim(0);
    }

    bool Watching()
    {
        const std::lock_guard lock(mutex_);
        return Watch();
    }

    // Does the work asked for; whether there was any.
    bool Run()
    {
        std::vector<std::pair<const void *, std::function<void()>>> work;
        {
            const std::lock_guard lock(mutex_);
            work.swap(work_);
        }
        for (const auto &[key, run] : work)
            run();
        return !work.empty();
    }

private:
    // Whether the event loop tells when it waits; the first call asks it to.
    bool Watch()
    {
        if (watching_)
            return true;
        QCoreApplication *app = QCoreApplication::instance();
        QAbstractEventDispatcher *dispatcher =
            app ? QAbstractEventDispatcher::instance(app->thread()) : nullptr;
        if (!dispatcher)
            return false;
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [this] {
            if (Run())
                malloc_trim(0);
        });
        watching_ = true;
        return true;
    }

    std::mutex mutex_;
    std::vector<std::pair<const void *, std::function<void()>>> work_;
    bool watching_ = false;
};

WaitingWork &Waiting()
{
    static WaitingWork *waiting = new WaitingWork; // never destroyed: work may be asked after main
    return *waiting;
}

} // namespace

void WhenWaiting(const void *Key, std::function<void()> Work)
{
    Waiting().Add(Key, std::move(Work));
}

bool WaitsForUser()
{
    return Waiting().Watching();
}

void DoWaitingWork()
{
    Waiting().Run();
    malloc_trim(0);
}

bool WaitingBetweenCommands()
{
    return QThread::currentThread()->loopLevel() <= 1;
}

} // namespace brumeo
