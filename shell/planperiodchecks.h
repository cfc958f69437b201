#pragma once

// Checks of typed planning-period input that the plan settings and the
// house group windows share. Each refusal shows its message box; the
// caller keeps the stored value and returns the focus to the field.

#include <QString>

namespace brumeo {

// The trimmed text as a whole number in Min2..Max2. Refusals, in the
// program's language: nothing typed, not a whole number, out of range
// ("Talet måste vara mellan <min> och <max>", "För litet tal" or "För
// stort tal").
bool CheckIntInput(const QString &IStr, int Min2, int Max2, int &Value);

// The last planning period of a plan starting at the period text StartText
// with the number of periods in LengthText. False after "Ogiltig
// inmatning. Försök igen." when the start is not a period of the time axis,
// or "Sista planeringsperiod utanför tidsaxeln." when the last period lies
// past the axis (both under "Ogiltig inmatning", or their English forms);
// LastText is then "Fel".
bool CalcSista(const QString &StartText, const QString &LengthText, QString &LastText);

// "Ogiltig tidsangivelse. Försök igen." with the time axis' range, under
// the caption "Ogiltig tidsangivelse".
void ShowInvalidPeriodText();

} // namespace brumeo
