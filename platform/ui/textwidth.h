#pragma once

class QLineEdit;

namespace brumeo {

// A plain edit for a text of at most Width characters (a code, a name, a
// period or a number of a field that holds no more). The edit gets no
// length limit of its own: that would cut a typed or pasted text at the
// width without a word. The text is put to the rule of a text column of
// that width (platform/db/storedtext.h: no wider than the width, no control
// character), as the data-bound controls put theirs when they are left: a
// text the rule refuses is told, naming the field (by its label, else its
// accessible name) and the width or the control character, when the edit
// is left; the focus then stays in the edit with the
// text selected, and what the edit stands for is unchanged.
void LimitTextWidth(QLineEdit &Edit, int Width);

// Whether the text of an edit given a width by LimitTextWidth keeps to it;
// when not, tells why (the same message) and puts the focus back in the
// edit with its text selected. For a window's OK, which Return presses
// without the edit being left. True for an edit without a width.
bool TextWidthKept(QLineEdit &Edit);

} // namespace brumeo
