#pragma once

// A window that shows batches, left by the grower for another window and
// come back to: whether batches were written meanwhile (in another window,
// by a command; core/db/batchwritecount.h). The window then shows them as
// stored (ShowBatchesWrittenElsewhere, crops/rules/batchrulesupport.h), so
// that a batch changed elsewhere is not shown as it was, nor an old value
// written back with the next edit.

#include <QObject>

#include <cstdint>

namespace brumeo {

class BatchesLeft : public QObject {
public:
    // Watches Window (a top-level window) being left.
    explicit BatchesLeft(QObject &Window);

    // Whether batches were written since the window was last left; the
    // count is taken as seen.
    bool WrittenSinceLeft();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    std::uint64_t left_;
};

} // namespace brumeo
