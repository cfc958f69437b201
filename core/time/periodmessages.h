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
// line.
QString InvalidPeriodMessage();

} // namespace brumeo
