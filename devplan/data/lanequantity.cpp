/*
 * Turns the text a grower types as a lane batch's quantity into a LaneQuantity. Blank text gives
 * Empty, and text the shared number reader rejects gives NotANumber. Otherwise the spelling picks
 * one of two paths: plain digits are trays, converted through the crop's plants per tray, and
 * anything else is thousands of plants that must come to whole plants. Both paths consult
 * BatchQuantityProblem and carry its message when they refuse.
 */
#include "devplan/data/lanequantity.h"

#include "crops/rules/batchproposals.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"
#include "platform/text/typednumber.h"

#include <cmath>

namespace brumeo {

namespace {

// Digits with at most a sign before them: no decimal sign, no exponent.
bool WholeNumberText(const QString &Text)
{
    // An optional leading sign is skipped, and a sign alone or empty text is not a whole number.
    // Only ASCII digits count, so "12" and "-3" pass while "4,0", "4.0" and "1e3" fail.
    qsizetype i = Text.startsWith(QLatin1Char('+')) || Text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (i == Text.size())
        return false;
    for (; i < Text.size(); ++i)
        if (!Text[i].isDigit() || Text[i].unicode() > 127)
            return false;
    return true;
}

LaneQuantity Refused(QString Problem)
{
    LaneQuantity q;
    q.What = LaneQuantity::Kind::Refused;
    q.Problem = std::move(Problem);
    return q;
}

LaneQuantity Taken(double Thousands, bool Trays)
{
    LaneQuantity q;
    q.What = LaneQuantity::Kind::Taken;
    q.Thousands = Thousands;
    q.Trays = Trays;
    return q;
}

} // namespace

LaneQuantity ReadLaneQuantity(const QString &Text, double PlantsPerTray, const QString &Caption)
{
    const QString text = Text.trimmed();
    // Whitespace-only text ends here as the default Kind::Empty, with no message.
    if (text.isEmpty())
        return {};
    double value = 0;
    if (!ReadTypedNumber(text, value)) {
        LaneQuantity q;
        q.What = LaneQuantity::Kind::NotANumber;
        q.Problem = TypedNumberProblem(text, Caption, TypedNumberKind::Decimal);
        return q;
    }
    // The spelling, not the value, picks the path: "4" is 4 trays and "4,0" is 4 thousand plants.
    if (WholeNumberText(text)) {
        // Zero trays is taken before the plants-per-tray check, so a crop without that count still
        // accepts 0.
        if (value == 0)
            return Taken(0, true);
        if (!(PlantsPerTray > 0))
            return Refused(TextInLanguage("%1: ett heltal räknas som brickor, men kulturen har "
                                          "inget antal plantor per brätt. Skriv antalet i tusen "
                                          "plantor med decimaltecken",
                                          "%1: a whole number counts as trays, but the crop has "
                                          "no plants per tray. Type the number in thousands of "
                                          "plants with a decimal sign")
                               .arg(Caption));
        // Example: 12 trays of a crop with 54 plants per tray is 648 plants, stored as 0.648
        // thousand.
        const double thousands = value * PlantsPerTray / 1000;
        if (const QString problem = BatchQuantityProblem(thousands, Caption, PlantsPerTray);
            !problem.isEmpty())
            return Refused(problem);
        return Taken(thousands, true);
    }
    if (const QString problem = BatchQuantityProblem(value, Caption); !problem.isEmpty())
        return Refused(problem);
    const double plants = value * 1000;
    const double whole = std::round(plants);
    // The tolerance absorbs binary rounding, such as 4.123 × 1000 landing a hair off 4123.
    // "0,0005" gives 0.5 plants and is refused. The stored value is the rounded plant count over
    // 1000, so it is exact to whole plants.
    if (std::abs(plants - whole) > 1e-6)
        return Refused(TextInLanguage("%1 måste vara ett helt antal plantor: %2 tusen plantor är "
                                      "%3 plantor",
                                      "%1 must be a whole number of plants: %2 thousand plants "
                                      "are %3 plants")
                           .arg(Caption, text, FloatToStr(plants)));
    return Taken(whole / 1000, false);
}

} // namespace brumeo
