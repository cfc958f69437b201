#pragma once

#include <QPointer>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace brumeo {

// The fields a window fills from what is stored (line edits, combo boxes,
// spin boxes, check boxes and radio buttons of its own, not those bound to
// a dataset) as they were last filled. A window that fills them again when
// the grower comes back to it, because the stored values changed elsewhere
// meanwhile, refills through Refill: the fields the grower changed since
// the last fill keep what they show, typed and not yet stored, and only
// the others show the stored values anew.
class FilledFields {
public:
    // Notes what the window's fields show now, just filled.
    void Note(const QWidget &Window);
    // Runs Fill, then gives each field the grower changed since the last
    // Note back what it showed, and notes the result.
    void Refill(QWidget &Window, const std::function<void()> &Fill);

private:
    std::vector<std::pair<QPointer<QWidget>, QVariant>> filled_;
};

} // namespace brumeo
