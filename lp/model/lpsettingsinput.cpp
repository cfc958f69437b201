#include "lp/model/lpsettingsinput.h"

#include "platform/text/numformat.h"

namespace brumeo {

std::optional<RangeRefusal> CheckRange(const QString &Text, double Min, double Max, double &Value,
                                       const FormatSettings &Fs)
{
    const QString text = Text.trimmed();
    if (text.isEmpty())
        return RangeRefusal{QStringLiteral("Värde måste anges"),
                            QStringLiteral("Felaktig inmatning")};
    double v = 0;
    if (!TryStrToFloat(text, v, Fs))
        return RangeRefusal{QStringLiteral("Ogiltig inmatning. Försök igen."),
                            QStringLiteral("Ogiltig inmatning")};
    const QString range = QStringLiteral("Talet måsta vara mellan ") + FloatToStr(Min, Fs)
                          + QStringLiteral(" och ") + FloatToStr(Max, Fs);
    if (v < Min)
        return RangeRefusal{range, QStringLiteral("För litet tal")};
    if (v > Max)
        return RangeRefusal{range, QStringLiteral("För stort tal")};
    Value = v;
    return std::nullopt;
}

} // namespace brumeo
