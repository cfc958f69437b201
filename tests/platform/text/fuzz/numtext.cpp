// Arbitrary input through the number routines: the parsers must answer or
// refuse without crashing, a real written with 17 digits must read back
// unchanged, and any pattern or format text must give a text or a conversion
// error, nothing else.
#include "platform/text/numformat.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace brumeo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const FormatSettings swedish = FormatSettings::Swedish();
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    double real = 0;
    int whole = 0;
    std::int64_t wide = 0;
    if (TryStrToFloat(text, real, swedish) && !std::isfinite(real))
        std::abort();
    (void)TryStrToInt(text, whole);
    (void)TryReadIntegerText(text, wide);
    (void)TryReadRealText(text, real);

    if (size >= sizeof(double)) {
        double v;
        std::memcpy(&v, data, sizeof v);
        if (std::isfinite(v)) {
            double back = 0;
            if (!TryStrToFloat(FloatToStrF(v, FloatFormat::General, 17, 0, swedish), back, swedish)
                || back != v)
                std::abort();
            // The 15-digit form of the very largest doubles rounds past the
            // range and cannot be read back; no setting comes near it.
            if (ScientificRealText(v).size() != 23
                || (std::fabs(v) < 1e308 && !TryReadRealText(ScientificRealText(v), back)))
                std::abort();
        }
        const QString pattern = text.mid(4, 24);
        (void)FormatFloat(pattern, v, swedish);
        (void)FloatToStrF(v, FloatFormat::Number, static_cast<int>(data[0] % 20),
                          static_cast<int>(data[1] % 20), swedish);
        try {
            (void)Format(pattern, {v, 12, "x"}, swedish);
        } catch (const EConvertError &) {}
    }
    return 0;
}
