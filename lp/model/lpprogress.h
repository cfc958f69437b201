#pragma once

// The progress texts of the LP export: each goes to the status line, and
// to the progress window too when InWindow is set. Texts repeated for every
// batch are passed on at most every tenth of a second.

#include <QElapsedTimer>
#include <QString>

#include <functional>

namespace brumeo {

class LpProgress {
public:
    using Sink = std::function<void(const QString &Text, bool InWindow)>;

    LpProgress() = default;
    explicit LpProgress(Sink Show) : show_(std::move(Show)) {}

    void operator()(const QString &Text, bool InWindow) const
    {
        if (show_)
            show_(Text, InWindow);
    }
    // A text of one batch among many: shown when the last one shown is a
    // tenth of a second old.
    void Often(const QString &Text, bool InWindow) const
    {
        if (!show_)
            return;
        if (timer_.isValid() && timer_.elapsed() < 100)
            return;
        timer_.start();
        show_(Text, InWindow);
    }

private:
    Sink show_;
    mutable QElapsedTimer timer_;
};

} // namespace brumeo
