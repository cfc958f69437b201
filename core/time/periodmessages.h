#pragma once

// Messages about a typed period that cannot be taken, each followed by a
// line naming the periods that can: those of the plan's time axis.

#include <QString>

namespace brumeo {

// "Tidsaxeln går från 2011-001 till 2015-052." in the program language;
// empty when the plan has no time axis.
QString AxisRangeText();

// "Denna tidpunkt är ej definierad!" with the axis' range on a second line.
QString UndefinedPeriodMessage();

// "Ogiltig tidsangivelse. Försök igen." with the axis' range on a second
// line, all of it in the program language.
QString InvalidPeriodMessage();
// The same with Periods, the line naming the periods that can be typed, on
// the second line (none when it is empty).
QString InvalidPeriodMessage(const QString &Periods);
// Its caption, "Ogiltig tidsangivelse".
QString InvalidPeriodCaption();

// Why a range from From to To is refused: To lies before From ("Den sista
// perioden 2026-052 ligger före den första 2027-003: " and Outcome, what
// such a range would give; of Weeks: "Den sista veckan ..."). Empty when To
// is not before From or either is empty. The texts compare as texts, as
// period and week texts order in time. Every command that takes a range
// of time points refuses a reversed one with it.
QString RangeOrderProblem(const QString &From, const QString &To, bool Weeks,
                          const QString &Outcome);

} // namespace brumeo
