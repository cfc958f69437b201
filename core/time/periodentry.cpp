/*
 * Turns a field's typed text into a stored period text or a refusal. A blank or dash-only entry
 * gives neither. A text that names no period of the plan's kind is refused with the forms the
 * field accepts. A valid period that is not on the time axis is refused by name. Each refusal
 * carries the axis range on a second line.
 */
#include "core/time/periodentry.h"

#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periodmessages.h"
#include "core/time/periods.h"
#include "core/time/periodwords.h"
#include "platform/text/language.h"

#include <algorithm>

namespace brumeo {

namespace {

QString WithAxisRange(const QString &Message)
{
    const QString range = AxisRangeText();
    return range.isEmpty() ? Message : Message + QLatin1Char('\n') + range;
}

bool AllDigits(QStringView Text)
{
    return std::all_of(Text.begin(), Text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The period Text names in a plan of Kind; empty when it names none.
Period PeriodOfText(PeriodKind Kind, QStringView Text, PeriodEntryForm Form)
{
    if (Text.size() == 8)
        return Period::FromText(Kind, Text);
    // Up to five digits are padded with zeros on the left: "1010" becomes "01010", which is
    // 2001-010. The caller never passes an empty text.
    if (Form == PeriodEntryForm::FullOrShort && Text.size() <= 5 && AllDigits(Text))
        return Period::FromShortText(Kind, Text.toString().rightJustified(5, u'0'));
    return {};
}

} // namespace

TypedPeriod ReadTypedPeriod(QStringView Typed, const QString &Field, PeriodEntryForm Form)
{
    const QStringView text = Typed.trimmed();
    if (text.isEmpty() || text == u"-")
        return {};
    const Period period = PeriodOfText(PlanPeriodKind(), text, Form);
    if (period.IsEmpty()) {
        // A text of no form the field reads ("2025345" for "2025-345") is
        // told the forms it does read.
        const QString forms =
            Form == PeriodEntryForm::FullOrShort
                ? TextInLanguage("Skriv ÅÅÅÅ-PPP eller ÅÅPPP.", "Write YYYY-PPP or YYPPP.")
                : TextInLanguage("Skriv ÅÅÅÅ-PPP.", "Write YYYY-PPP.");
        return {
            {},
            WithAxisRange(TextInLanguage("%1: \"%2\" är ingen %3 i planen. %4",
                                         "%1: \"%2\" is no %3 of the plan. %4")
                              .arg(Field, text.toString(), PeriodWord(Gnd.PeriodsPerYear), forms))};
    }
    const QString stored = period.Text();
    // Index 0 means the period exists for its kind but is not on the plan's time axis.
    if (PeriodCodeToIndex(period.Code()) == 0) {
        // Shows the typed text beside its stored form when the two differ: "27003" is named
        // "\"27003\" (2027-003)".
        const QString named =
            text == stored ? stored : QStringLiteral("\"%1\" (%2)").arg(text, stored);
        return {{},
                WithAxisRange(TextInLanguage("%1: %2 ligger utanför planens tidsaxel.",
                                             "%1: %2 lies outside the plan's time axis.")
                                  .arg(Field, named))};
    }
    // Taken: the stored text with no problem.
    return {stored, {}};
}

} // namespace brumeo
