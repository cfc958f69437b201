#pragma once

// The one reading of a period the grower types into a field: a batch's
// start, end and move weeks, wherever they are typed (a window's field, a
// grid cell, a dialog). A text is read against the open plan's time axis
// and its kind of period (weeks, months or days, core/time/periodwords.h),
// and a text that is no such period is refused with words naming the
// field and the text, never read as no period: "11400" is no week, and a
// move week mistyped so must not drop the move.

#include <QString>
#include <QStringView>

namespace brumeo {

// The forms a field takes: the period text "2011-010" always; a move-week
// field also the five digits of the batch identifiers, "11010".
enum class PeriodEntryForm { Full, FullOrShort };

struct TypedPeriod {
    // The period as it is stored ("2011-010"); empty for a blank field.
    QString Text;
    // Why the text is refused, naming the field and the text, with the
    // axis' range on a second line; empty when it is taken.
    QString Problem;

    bool Refused() const { return !Problem.isEmpty(); }
};

// Reads Typed, the text of the field named Field (its label, "Flytt 1").
// Blanks, or an entry mask left empty (blanks and the dash alone), are no
// period. Otherwise the text must be a period of the plan's kind on its
// time axis, written "YYYY-PPP" or, with FullOrShort, "YYPPP": one to five
// digits, led by zeros to five, YY above 50 a year of the 1900s.
TypedPeriod ReadTypedPeriod(QStringView Typed, const QString &Field,
                            PeriodEntryForm Form = PeriodEntryForm::Full);

} // namespace brumeo
