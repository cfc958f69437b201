#pragma once

// Moving a batch in time by whole time-axis steps.

#include "platform/db/dataset.h"

#include <functional>

namespace brumeo {

// Moves every time point of the batch Batch stands on, and of its batch
// rows (selected by the batch's Recnum), Steps periods along the time axis
// (back for a negative Steps):
// - TmSStart always: a start that is not a period of the axis refuses the
//   shift with "Denna tidpunkt är ej definierad!";
// - TmSSlut, TmSUtv0, TmSUtv9, TmSDel1..5 and TmSBel1b..TmSBel3s, and each
//   row's TmSTPkt, when they hold a period of the axis; blank or other
//   texts stay as they are. The short move texts are not time points.
// Every new position is computed first: a shift that would move any of
// them off the axis is refused whole with MsgUtanforTidsaxeln and the
// first such point in words (its field or row, its text and the axis' end
// it would pass): the start and end shown may fit while a row after the
// end or a lighting point does not. Otherwise
// the batch is put into edit state, Post(Batch) is called to post it (the
// caller's flags around its post) and the rows are written, all in one
// transaction. Returns false when refused; nothing is changed then. An
// error or refusal of the post rolls back and passes on: a batch that was
// in hand before keeps its other changes and gets its points back, one
// that was not has its edit cancelled.
// A shift of 0 posts the batch and its rows unchanged. A refusal's message
// starts with what RefusalHead gives (a caller moving many batches names the
// batch there); it is asked for only when the shift is refused.
bool ShiftBatchTimes(Dataset &Batch, int Steps, const std::function<void(Dataset &)> &Post,
                     const std::function<QString()> &RefusalHead = {});

} // namespace brumeo
