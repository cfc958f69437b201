/*
 * Checks one typed LP setting. Empty text, text not readable with the decimal sign of Fs, and a
 * value outside Min..Max each give their own refusal, and only an accepted value is stored in
 * Value.
 */
#include "lp/model/lpsettingsinput.h"

#include "platform/text/numformat.h"
#include "platform/text/typednumber.h"

namespace brumeo {

std::optional<RangeRefusal> CheckRange(const QString &Text, double Min, double Max, double &Value,
                                       const FormatSettings &Fs)
{
    const QString text = Text.trimmed();
    if (text.isEmpty())
        return MissingValueRefusal();
    double v = 0;
    if (!ReadTypedNumber(text, v, Fs)) {
        RangeRefusal refusal = InvalidEntryRefusal();
        refusal.Text += QLatin1Char(' ') + DecimalSignSentence(Fs);
        return refusal;
    }
    // Both limits are accepted; the last argument says whether the value fell below Min rather
    // than above Max.
    if (v < Min || v > Max)
        return OutOfRangeRefusal(FloatToStr(Min, Fs), FloatToStr(Max, Fs), v < Min);
    Value = v;
    return std::nullopt;
}

} // namespace brumeo
