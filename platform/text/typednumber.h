#pragma once

// Numbers the grower types: the one reading of every typed number in the
// program (grid cells, data-aware edits, numeric fields, the dialogs' own
// edits and the typed settings), in either language, and the one message
// for a text that is no number. Files whose layout fixes a separator read
// their numbers with numformat.h instead.
//
// A typed number is blanks around it, an optional sign and digits with at
// most one decimal sign; no digit grouping and no exponent ("1e3" is no
// number: a slip of the key more likely than a thousand). The decimal sign is that of the format
// settings; the other of point and comma counts as a decimal sign as well where the settings do not
// group digits with it. So with Swedish settings (decimal comma, blank between digit groups) "0,5"
// and "0.5" are both a half, and with English ones (decimal point, comma between digit groups)
// "0.5" is a half while "0,5" is no number, as "2,500" might mean 2500: it is refused naming the
// decimal sign, never read as another number and never cut.

#include "platform/text/formatsettings.h"

#include <QString>
#include <QStringView>

#include <cstdint>

namespace brumeo {

enum class TypedNumberKind {
    Decimal, // any number, with or without decimals
    Whole,   // digits alone, with an optional sign
};

// Reads Text as a typed number. False for an empty text and for any text
// that is no such number (Value unchanged).
bool ReadTypedNumber(QStringView Text, double &Value,
                     const FormatSettings &Fs = CurrentFormatSettings());
// Reads Text as a typed whole number: decimal digits alone, blanks around
// and a sign allowed, within the range of a 64-bit number.
bool ReadTypedWhole(QStringView Text, std::int64_t &Value);
// The same, within the range of an int.
bool ReadTypedWhole(QStringView Text, int &Value);

// Which sign the settings read as the decimal sign, in the program's
// language: "decimaltecknet är komma" ("the decimal sign is a point").
QString DecimalSignText(const FormatSettings &Fs = CurrentFormatSettings());
// The same as a sentence of its own, for a message whose words are set:
// "Decimaltecknet är komma." ("The decimal sign is a point.").
QString DecimalSignSentence(const FormatSettings &Fs = CurrentFormatSettings());

// Why Text is no typed number of the kind, naming the place by Caption, in
// the program's language: "Nettoyta måste vara ett tal; decimaltecknet är
// komma", "Intervall måste vara ett heltal"; empty when it is one.
QString TypedNumberProblem(QStringView Text, const QString &Caption, TypedNumberKind Kind,
                           const FormatSettings &Fs = CurrentFormatSettings());

} // namespace brumeo
