#pragma once

// Reading what a user typed into a field: the texts a field takes, and the
// words for one it cannot take.

#include <QString>

namespace brumeo {

class Field;

// An entered number: the user's decimal separator, or a decimal point.
bool ParseEnteredFloat(const QString &text, double &value);
// An entered yes or no ("ja", "nej", "yes", "no", "true", "false", 1, 0, -1);
// ok tells whether the text was one.
bool ParseEnteredBool(const QString &text, bool *ok);

// What a number typed with the other decimal sign than the user's needs
// to be told ("387,61" where the sign is a point): "; the decimal sign is a
// point: 387.61" in the program's language; empty for any other text.
QString DecimalSignHint(const QString &text);

// Why a text typed where a number is asked for is none, naming the place
// by Caption, in the program's language: "Nettoyta måste vara ett tal"
// (with DecimalSignHint), or with Whole "... måste vara ett heltal"; empty
// when it is one.
QString NumberEntryProblem(const QString &text, const QString &caption, bool whole);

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
