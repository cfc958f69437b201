#pragma once

#include "platform/db/dataset.h"

#include <QString>

class QLabel;

namespace brumeo {

class DbNavigator;

// The mode label of windows on a master and a detail dataset:
// "[" + word + ": " + state + "]", the state in the program's language
// ("[Pris: Ändrar]", "[Pris: Editing]"; a window of one table gives no word:
// "[Ändrar]"), in red while a row is edited or inserted and in yellow
// otherwise.
QString ModeText(const QString &word, DatasetState state);
void ShowMode(QLabel &label, const QString &word, DatasetState state);
// The same for a window whose navigator follows the table in focus: the
// navigator's hints name the table too (DbNavigator::SetActsOn), so that
// the "+" meant for one table is not taken for the other's.
void ShowMode(QLabel &label, const QString &word, DatasetState state, DbNavigator *navigator);

} // namespace brumeo
