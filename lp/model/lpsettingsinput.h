#pragma once

// Checking a number typed into the LP settings (the penalty prices): what
// the settings window refuses and what it tells the grower then.

#include "core/messages.h"
#include "platform/text/formatsettings.h"

#include <QString>

#include <optional>

namespace brumeo {

using RangeRefusal = InputRefusal;

// Text, trimmed, read as a number with the decimal separator of Fs and
// checked against Min..Max (both accepted). Accepted: no refusal, the
// number in Value. Refused: the message and its caption, Value untouched.
std::optional<RangeRefusal> CheckRange(const QString &Text, double Min, double Max, double &Value,
                                       const FormatSettings &Fs = CurrentFormatSettings());

} // namespace brumeo
