#include "core/model/quantitytext.h"

#include "core/model/croptypes.h"
#include "platform/text/numformat.h"

#include <cmath>

namespace brumeo {

QuantityScale ListScale(double Reference)
{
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
    if (!CountsInThousands(KulturTyp)) {
        q.Value = Antal;
        q.Decimals = 3;
    } else if (Scale == QuantityScale::Units) {
        q.Value = Antal * 1000;
    } else {
        q.Value = Antal;
        q.Decimals = 3;
        q.Thousands = true;
    }
    return q;
}

} // namespace brumeo
