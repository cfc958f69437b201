#pragma once

// The keyboard accelerators ("&" letters) of a window's captions, for
// checking that no two of them that work at the same time share a letter.

#include <QStringList>

class QWidget;

namespace brumeo::test {

// The clashes among the accelerators of a window's buttons, labels, group
// boxes and tab captions: each entry names the letter and the two captions.
// Two accelerators clash when they work at the same time: both on the
// window itself, or one on the window and one on a tab page, or both on the
// same tab page (two different pages of one tab widget never clash).
QStringList ClashingMnemonics(const QWidget &window);

} // namespace brumeo::test
