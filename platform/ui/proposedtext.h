#pragma once

class QLineEdit;

namespace brumeo {

// Gives Edit the focus with its whole text selected: a text the program
// proposes there (the code of a new crop, the code and name of a copy) is
// replaced by what the grower types, never added to.
void FocusProposedText(QLineEdit &Edit);

} // namespace brumeo
