#pragma once

// Checking a number typed into the LP settings (the penalty prices): what
// the settings window refuses and what it tells the grower then.

#include "core/messages.h"
#include "platform/text/formatsettings.h"

#include <QString>

#include <optional>

namespace brumeo {

using RangeRefusal = InputRefusal;

// Text read as a typed number (platform/text/typednumber.h) with the
// decimal sign of Fs and checked against Min..Max (both accepted); a text
// that is no number is refused naming the decimal sign. Accepted: no refusal, the
// number in Value. Refused: the message and its caption, Value untouched.
std::optional<RangeRefusal> CheckRange(const QString &Text, double Min, double Max, double &Value,
                                       const FormatSettings &Fs = CurrentFormatSettings());

} // namespace brumeo
