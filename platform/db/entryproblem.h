#pragma once

// Reading what a user typed into a field: the texts a field takes, and the
// words for one it cannot take. Numbers are read as every typed number is
// (platform/text/typednumber.h).

#include <QString>

namespace brumeo {

class Field;

// An entered yes or no ("ja", "nej", "yes", "no", "true", "false", 1, 0, -1);
// ok tells whether the text was one.
bool ParseEnteredBool(const QString &text, bool *ok);

// Why the field cannot take an entered text as it stands (not a number in a
// numeric field; in a text field or a memo what its column cannot hold,
// platform/db/storedtext.h: longer than the column, a control character
// such as a pasted line break, a period text not of its form; a text is
// never cut or cleaned), in the program's language and naming the column
// by its caption ("Nettoyta måste vara ett tal", "Namn har ett styrtecken
// (radbrytning)"); empty when it can. An empty text is taken (it clears the
// field), and a field with OnSetText judges its texts itself (through its
// EntryRule alone, when it has one). A text the type takes is then put to
// the field's EntryRule, when it has one.
QString EntryProblem(const Field &field, const QString &text, const QString &caption);

} // namespace brumeo
