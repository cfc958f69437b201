#pragma once

#include "platform/db/dataset.h"

#include <QString>

class QLabel;

namespace brumeo {

// The mode label of windows on a master and a detail dataset:
// "[" + word + ": " + state + "]", the state in the program's language
// ("[Pris: Ändrar]", "[Pris: Editing]"), in red while a row is edited or
// inserted and in yellow otherwise.
QString ModeText(const QString &word, DatasetState state);
void ShowMode(QLabel &label, const QString &word, DatasetState state);

} // namespace brumeo
