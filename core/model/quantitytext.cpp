/*
 * Turns a batch's Antal and crop type into a number and unit word, in whole units, in thousands,
 * or as it stands for types not counted in thousands. It also keeps running totals apart by unit
 * word. BatchQuantityText picks the value, decimals and unit, and QuantityText formats them.
 * UnitTotals sums values whose types share a unit word and writes each sum through
 * BatchQuantityText or HarvestCountText.
 */
#include "core/model/quantitytext.h"

#include "core/model/croptypes.h"
#include "platform/text/numformat.h"

#include <cmath>

namespace brumeo {

QuantityScale ListScale(double Reference)
{
    // Antal counts thousands, so a reference of 1 (one thousand units) or more, positive or
    // negative, gives Thousands: 0.8 gives Units, 1.2 gives Thousands.
    return std::fabs(Reference) >= 1 ? QuantityScale::Thousands : QuantityScale::Units;
}

QString QuantityText::Number() const
{
    return Format(Decimals == 0 ? QStringLiteral("%.0n") : QStringLiteral("%.3n"), {Value});
}

QString QuantityText::Text() const
{
    return Unit.isEmpty() ? Number() : Number() + QLatin1Char(' ') + Unit;
}

QuantityText BatchQuantityText(double Antal, int KulturTyp, QuantityScale Scale)
{
    QuantityText q;
    q.Unit = TypeUnitText(KulturTyp);
    // Types not counted in thousands keep Antal as it stands with three decimals, whatever Scale
    // asks.
    if (!CountsInThousands(KulturTyp)) {
        q.Value = Antal;
        q.Decimals = 3;
    } else if (Scale == QuantityScale::Units) {
        // Decimals stays 0, so Antal 2.5 is written as 2500.
        q.Value = Antal * 1000;
    } else {
        // A figure in thousands names thousands of its unit: "1,500 st"
        // would read as one and a half.
        q.Value = Antal;
        q.Decimals = 3;
        q.Thousands = true;
        // With no unit word the number is written alone, not followed by a bare "1000 ".
        if (!q.Unit.isEmpty())
            q.Unit = QStringLiteral("1000 ") + q.Unit;
    }
    return q;
}

double BatchUnits(double Antal, int KulturTyp)
{
    // Units scale gives Antal times 1000 for types counted in thousands, and Antal itself
    // otherwise.
    return BatchQuantityText(Antal, KulturTyp, QuantityScale::Units).Value;
}

QString HarvestCountText(double Count, int KulturTyp)
{
    const QString number = Format(QStringLiteral("%.0n"), {Count});
    const QString unit = TypeCountUnitText(KulturTyp);
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

QString UnitTotals::UnitOf(int KulturTyp) const
{
    return of_ == Of::BatchQuantity ? TypeUnitText(KulturTyp) : TypeCountUnitText(KulturTyp);
}

void UnitTotals::Add(double Value, int KulturTyp)
{
    const QString unit = UnitOf(KulturTyp);
    // A linear search by unit word: sums of different crop types with the same unit word merge,
    // and the sum keeps the type that first brought the unit.
    for (Sum &s : sums_)
        if (UnitOf(s.KulturTyp) == unit) {
            s.Value += Value;
            return;
        }
    sums_.push_back({KulturTyp, Value});
}

void UnitTotals::Add(const UnitTotals &Other)
{
    // Each of Other's sums goes through this object's unit rule, so they merge as if they had been
    // added here one by one.
    for (const Sum &s : Other.sums_)
        Add(s.Value, s.KulturTyp);
}

std::vector<QString> UnitTotals::Texts(QuantityScale Scale) const
{
    std::vector<QString> texts;
    for (const Sum &s : sums_)
        texts.push_back(of_ == Of::BatchQuantity
                            ? BatchQuantityText(s.Value, s.KulturTyp, Scale).Text()
                            : HarvestCountText(s.Value, s.KulturTyp));
    return texts;
}

} // namespace brumeo
