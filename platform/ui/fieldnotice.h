#pragma once

#include <QString>

class QWidget;

namespace brumeo {

// A short notice that a window shows beside one of its controls (the field
// a refusal kept the focus in, under the current cell of a grid): a label
// of the window itself, laid over it without taking clicks, so that it is
// read where the grower looks, never at the foot of another window. It
// goes after a while, when the grower goes on typing or clicking in the
// window (once it has stood long enough to be seen), or with the window.
// One notice a window: a new one replaces the one shown.
void ShowFieldNotice(QWidget &Control, const QString &Text);

// The text of the notice the window shows now; empty when none.
QString FieldNoticeShown(const QWidget &Window);

} // namespace brumeo
