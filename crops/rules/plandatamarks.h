#pragma once

// The marks of the plan header that say what the crop data is up to date
// with. The mark "area planning done" holds for the batches, crops and
// templates as they were when the area planning went through them: whatever
// the crop form or its rules store or delete of them (a batch, a batch row,
// a crop, a work row, a template or a template row) clears it, and marks
// the calculations and the budget as due. A window only gaining the focus
// changes no data and leaves the mark as it is.
//
// The header is written only when a mark changes. The rules of the crop
// data's datasets mark a change ahead of storing it (MarkingAhead), so that
// a program killed between the two leaves the areas unchecked over changed
// data, never checked; their after-events mark it once more, for changes
// stored otherwise.

#include <functional>

namespace brumeo {

class Dataset;

// The crop data changed: the area planning is no longer done (announced by
// CropRuleEvents::AreasUnchecked when it was), the calculations and the
// budget are due. Nothing happens without an open plan.
void MarkCropDataChanged();

// The calculations and the budget are due, the area mark stays (the crop
// form does this when it is activated). Nothing happens without an open
// plan.
void MarkCalculationsDue();

// A before-event (of a post or a delete) of a dataset of crop data: runs
// Rule (when given), and, when Rule has let the change go on (a refusal
// passes on, a post may have become a cancelled row), marks the crop data
// changed.
enum class CropDataChange { Post, Delete };
std::function<void(Dataset &)> MarkingAhead(CropDataChange Change,
                                            std::function<void(Dataset &)> Rule = {});

} // namespace brumeo
