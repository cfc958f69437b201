#pragma once

class QLineEdit;

namespace brumeo {

// Gives Edit the focus with its whole text selected: a text the program
// proposes there (the code of a new crop, the code and name of a copy) is
// replaced by what the grower types first, never added to, also when the
// edit has loaded its text again before the keys come. A click into the
// edit first places the cursor as usual. Nothing happens while a change
// typed into another control starts the record (newrecordfocus.h).
void FocusProposedText(QLineEdit &Edit);

} // namespace brumeo
