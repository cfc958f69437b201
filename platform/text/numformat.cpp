/*
 * Converts doubles and 64-bit integers to text and reads them back, with separators and currency
 * placement taken from a FormatSettings. Reals go through a Decimal of 18 correctly rounded
 * significant digits: ToDecimal builds it, RoundToDigits cuts it half away from zero, and
 * GeneralText, ExponentText or FixedMagnitude lay it out. For ordinary fixed values FloatToStrF
 * first tries QuickFixedMagnitude and takes the Decimal route only when that declines. FormatFloat
 * splits a pattern into sections, measures the chosen one with Analyse and renders it with
 * ApplyPattern, falling back to FloatToStr. ParseInteger and ParseReal back every Try, StrTo and
 * Read routine, and the throwing ones raise EConvertError when they fail.
 */
#include "platform/text/numformat.h"

#include "platform/text/language.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace brumeo {

// The QString is stored as UTF-8 through toStdString, and message() decodes it again with
// fromUtf8.
EConvertError::EConvertError(const QString &message) : std::runtime_error(message.toStdString())
{}

namespace {

// Significant digits of 18 at most: 18 keeps every double's own digits and
// is where the formatting rounds before any shorter rounding.
constexpr int kMaxDigits = 18;

// A value as significant decimal digits: 0.d1d2d3... x 10^exponent.
struct Decimal {
    bool negative = false;
    std::string digits; // no trailing zeros; empty for zero
    // Decimal place of the leading digit: 1234.5 is digits "12345" with exponent 4, and 0.05 is
    // "5" with exponent -1.
    int exponent = 0;

    // Zero has only one form, because StripTrailingZeros also clears the sign and exponent once no
    // digits are left.
    bool isZero() const { return digits.empty(); }
};

// Restores the Decimal invariant after digits are produced or cut. An emptied value becomes
// positive zero, which is why a value that rounds to nothing prints without a minus sign.
void StripTrailingZeros(Decimal &d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) {
        d.negative = false;
        d.exponent = 0;
    }
}

// The 18 significant digits of a finite value, correctly rounded.
Decimal ToDecimal(double value)
{
    // Needs a finite value, since to_chars writes no 'e' for infinity or NaN, and every caller
    // checks isfinite first. Zero, negative zero included, returns the empty positive Decimal.
    Decimal d;
    if (value == 0)
        return d;
    d.negative = std::signbit(value);
    char buf[64];
    // Scientific form with 17 decimals gives one leading digit plus 17 more, 18 significant digits
    // in all: 1234.5 becomes "1.23450000000000000e+03".
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, kMaxDigits - 1);
    const std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    const size_t e = s.find('e');
    // Skips the '.' at index 1, so digits holds the 18 digits without the point.
    d.digits.push_back(s[0]);
    d.digits.append(s.substr(2, e - 2));
    int exp10 = 0;
    std::string_view expText = s.substr(e + 1);
    // from_chars rejects a leading '+', which to_chars writes for nonnegative exponents.
    if (!expText.empty() && expText.front() == '+')
        expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exp10);
    // The +1 turns d.ddd x 10^e into the 0.dddd x 10^(e+1) form; for 1234.5 the exponent 3 becomes
    // 4.
    d.exponent = exp10 + 1;
    StripTrailingZeros(d);
    return d;
}

// Keeps `count` significant digits, rounding half away from zero.
void RoundToDigits(Decimal &d, int count)
{
    if (d.isZero() || count >= static_cast<int>(d.digits.size()))
        return;
    // A negative count means the value is below half a unit of the last place kept. For example,
    // 0.004 at one decimal gives count -1, so the result is zero.
    if (count < 0) {
        d.digits.clear();
    } else {
        // The first dropped digit alone decides, so ties go away from zero. With count 0 nothing
        // is kept and a round-up reaches the carry branch: 0.6 at no decimals becomes digits "1"
        // with exponent 1.
        const bool up = d.digits[static_cast<size_t>(count)] >= '5';
        d.digits.resize(static_cast<size_t>(count));
        if (up) {
            int i = count - 1;
            // Carries through trailing nines. If every kept digit is a nine the value gains a
            // place: 9.5 to one digit gives "0", then "10" with exponent 2, stripped to "1", which
            // is 10.
            while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9')
                d.digits[static_cast<size_t>(i--)] = '0';
            if (i < 0) {
                d.digits.insert(d.digits.begin(), '1');
                ++d.exponent;
            } else {
                ++d.digits[static_cast<size_t>(i)];
            }
        }
    }
    StripTrailingZeros(d);
}

// Rounds to `decimals` places, with no more than `precision` significant
// digits.
Decimal RoundedDecimal(double value, int precision, int decimals)
{
    Decimal d = ToDecimal(value);
    // The digit count is the smaller of the precision and the integer places plus decimals. For
    // 1234.5678 at precision 5 with 2 decimals that is min(5, 4 + 2) = 5, giving "12346" with
    // exponent 4.
    RoundToDigits(d, std::min(precision, d.exponent + decimals));
    return d;
}

QString SpecialText(double value)
{
    // Only called for non-finite values, so a value that is not NaN is an infinity, and its sign
    // picks the text.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QChar Digit(char c)
{
    return QLatin1Char(c);
}

// Inserts the separator between groups of three digits of a digit run.
QString Grouped(const QString &digits, QChar separator)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype n = digits.size();
    // A separator follows a digit when the digits left after it are a positive multiple of three,
    // so "1234567" gives 1, 234 and 567 joined by the separator.
    for (qsizetype i = 0; i < n; ++i) {
        out.append(digits[i]);
        const qsizetype left = n - 1 - i;
        if (left > 0 && left % 3 == 0)
            out.append(separator);
    }
    return out;
}

// Integer digits of a decimal (empty for a value below 1).
QString IntegerDigits(const Decimal &d)
{
    QString out;
    // Writes exponent places, filling with zeros past the stored digits: "12" with exponent 4
    // gives "1200".
    for (int i = 0; i < d.exponent; ++i)
        out.append(i < static_cast<int>(d.digits.size()) ? Digit(d.digits[static_cast<size_t>(i)])
                                                         : QLatin1Char('0'));
    return out;
}

// The first `count` decimals of a decimal.
QString FractionDigits(const Decimal &d, int count)
{
    QString out;
    for (int k = 0; k < count; ++k) {
        // Places before the first stored digit are leading zeros. 0.05 ("5", exponent -1) with 3
        // decimals reads places -1, 0 and 1 and gives "050".
        const int at = d.exponent + k;
        out.append(at >= 0 && at < static_cast<int>(d.digits.size())
                       ? Digit(d.digits[static_cast<size_t>(at)])
                       : QLatin1Char('0'));
    }
    return out;
}

// Magnitude of a rounded decimal with fixed decimals, optionally grouped.
QString FixedMagnitude(const Decimal &d, int decimals, bool grouped, const FormatSettings &fs)
{
    QString whole = IntegerDigits(d);
    // No sign is written here; callers add it. A value below 1 gets a "0" integer part.
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString out = grouped ? Grouped(whole, fs.ThousandSeparator) : whole;
    if (decimals > 0) {
        out.append(fs.DecimalSeparator);
        out.append(FractionDigits(d, decimals));
    }
    return out;
}

QString ExponentDigits(int exponent, int minDigits)
{
    // Only the magnitude is written, padded to minDigits (0 means no padding); each caller writes
    // the sign itself.
    QString digits = QString::number(std::abs(exponent));
    if (digits.size() < minDigits)
        digits.prepend(QString(minDigits - digits.size(), QLatin1Char('0')));
    return digits;
}

QString GeneralText(double value, int precision, int expDigits, const FormatSettings &fs)
{
    Decimal d = ToDecimal(value);
    RoundToDigits(d, precision);
    // Rounding comes before the zero test, so a value that rounds away is "0" with no sign.
    if (d.isZero())
        return QStringLiteral("0");
    QString out;
    if (d.negative)
        out.append(QLatin1Char('-'));
    // Exponent form is used when the integer part needs more digits than the precision, or when
    // the value is below 0.0001 (0.0001 itself is "1" with exponent -3 and stays fixed). 2.5e-7
    // has exponent -6 and gives "2,5E-7" with a comma separator and expDigits 0.
    if (d.exponent > precision || d.exponent < -3) {
        out.append(Digit(d.digits[0]));
        if (d.digits.size() > 1) {
            out.append(fs.DecimalSeparator);
            out.append(QString::fromLatin1(d.digits.data() + 1,
                                           static_cast<qsizetype>(d.digits.size() - 1)));
        }
        out.append(QLatin1Char('E'));
        // The exponent shown is one less than the Decimal's because one digit stands before the
        // separator; a positive exponent gets no '+'.
        const int e = d.exponent - 1;
        if (e < 0)
            out.append(QLatin1Char('-'));
        out.append(ExponentDigits(e, expDigits));
        return out;
    }
    // Every stored digit past the integer places becomes a decimal: "12345" with exponent 3 gives
    // 2 decimals, "123,45", and 0.0012 ("12", exponent -2) gives 4, "0,0012".
    const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.exponent);
    out.append(FixedMagnitude(d, decimals, false, fs));
    return out;
}

QString ExponentText(double value, int precision, int expDigits, const FormatSettings &fs)
{
    Decimal d = ToDecimal(value);
    RoundToDigits(d, precision);
    QString out;
    if (d.negative)
        out.append(QLatin1Char('-'));
    // Unlike GeneralText, exactly precision digits are written, padded with zeros. Zero is written
    // as "0" with exponent 0, so zero at precision 3 and two exponent digits is "0,00E+00" with a
    // comma separator.
    const std::string digits = d.digits.empty() ? std::string("0") : d.digits;
    out.append(Digit(digits[0]));
    if (precision > 1) {
        out.append(fs.DecimalSeparator);
        for (int i = 1; i < precision; ++i)
            out.append(i < static_cast<int>(digits.size()) ? Digit(digits[static_cast<size_t>(i)])
                                                           : QLatin1Char('0'));
    }
    const int e = d.isZero() ? 0 : d.exponent - 1;
    out.append(QLatin1Char('E'));
    // The exponent sign is always written, with '+' for zero and above.
    out.append(e < 0 ? QLatin1Char('-') : QLatin1Char('+'));
    out.append(ExponentDigits(e, expDigits));
    return out;
}

// The fixed form of an ordinary value worked out from the binary value
// itself, which is many times faster than going through its decimal
// digits: a value whose scaled magnitude is below 10^12, with at most six
// decimals and room for all its digits in the precision. It gives what the
// decimal route gives; a value within a hair of a rounding tie, where the
// scaling could tip the result, is left to the decimal route (false).
bool QuickFixedMagnitude(double value, int precision, int decimals, bool grouped,
                         const FormatSettings &fs, QString &magnitude, bool &negative)
{
    static constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    static constexpr long long kWhole[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    // The tables end at six decimals. A scaled value below 10^12 rounds to at most 10^12, which
    // has 13 digits, so a precision of 13 or more holds every digit. No significant-digit rounding
    // is then needed, and FloatToStrF's general-form fallback can never apply.
    if (decimals > 6 || precision < 13)
        return false;
    const double scaled = std::fabs(value) * kScale[decimals];
    // Written as a negated comparison so that NaN also declines.
    if (!(scaled < 1e12))
        return false;
    const double floor = std::floor(scaled);
    const double fraction = scaled - floor;
    // Fractions within 0.001 of one half decline, because the scaled product may have drifted
    // across the tie that the decimal digits would decide.
    if (std::fabs(fraction - 0.5) < 1e-3)
        return false;
    // Ties are excluded above, so fraction > 0.5 alone decides whether to round up.
    const long long rounded = static_cast<long long>(floor) + (fraction > 0.5 ? 1 : 0);
    // A value that rounds to zero gets no sign, as on the decimal route.
    negative = rounded != 0 && value < 0;

    // The buffer is filled from the end backwards; 13 digits, 4 group separators, the decimal
    // separator and 6 decimals use 24 of its 40 slots.
    char16_t buf[40];
    char16_t *end = buf + std::size(buf);
    char16_t *p = end;
    long long rest = rounded;
    if (decimals > 0) {
        // The decimals are the low digits of the scaled integer, written one by one so leading
        // zeros stay. 1234.5 at 2 decimals scales to 123450, giving "50" and a whole part of 1234.
        long long fractionDigits = rest % kWhole[decimals];
        rest /= kWhole[decimals];
        for (int i = 0; i < decimals; ++i) {
            *--p = char16_t(u'0' + fractionDigits % 10);
            fractionDigits /= 10;
        }
        *--p = fs.DecimalSeparator.unicode();
    }
    int count = 0;
    // A do-while, so a zero whole part still writes "0". A separator goes before every third digit
    // from the right, so 1234 becomes "1 234" with a blank separator.
    do {
        if (grouped && count > 0 && count % 3 == 0)
            *--p = fs.ThousandSeparator.unicode();
        *--p = char16_t(u'0' + rest % 10);
        rest /= 10;
        ++count;
    } while (rest > 0);
    // QChar wraps one UTF-16 code unit, so the char16_t run from p to the end is read as QChar
    // text.
    magnitude = QString(reinterpret_cast<const QChar *>(p), end - p);
    return true;
}

QString CurrencyText(const QString &magnitude, bool negative, const FormatSettings &fs)
{
    // In each pattern '$' stands for the currency string and '1' for the magnitude; every other
    // character is copied as it is.
    static const char *const kPositive[] = {"$1", "1$", "$ 1", "1 $"};
    static const char *const kNegative[] = {
        "($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
        "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)",
    };
    // Out-of-range settings are clamped to the ends of the tables. NegCurrFormat 8, "-1 $", with
    // magnitude "12,50" and currency string "kr" gives "-12,50 kr".
    const char *pattern = negative ? kNegative[std::clamp(fs.NegCurrFormat, 0, 15)]
                                   : kPositive[std::clamp(fs.CurrencyFormat, 0, 3)];
    QString out;
    for (const char *p = pattern; *p; ++p) {
        if (*p == '$')
            out.append(fs.CurrencyString);
        else if (*p == '1')
            out.append(magnitude);
        else
            out.append(QLatin1Char(*p));
    }
    return out;
}

} // namespace

QString FloatToStrF(double value, FloatFormat format, int precision, int digits,
                    const FormatSettings &fs)
{
    // Infinities and NaN never reach ToDecimal, which needs a finite value.
    if (!std::isfinite(value))
        return SpecialText(value);
    // Precision is held to 1..18, the digits a Decimal holds. For General and Exponent, digits
    // means the least number of exponent digits, held to 0..4.
    precision = std::clamp(precision, 1, kMaxDigits);
    switch (format) {
    case FloatFormat::General:
        return GeneralText(value, precision, std::clamp(digits, 0, 4), fs);
    case FloatFormat::Exponent:
        return ExponentText(value, precision, std::clamp(digits, 0, 4), fs);
    case FloatFormat::Fixed:
    case FloatFormat::Number:
    case FloatFormat::Currency:
        break;
    }
    // For the fixed forms, digits is the number of decimals, up to 18.
    digits = std::clamp(digits, 0, kMaxDigits);
    const bool grouped = format != FloatFormat::Fixed;
    QString magnitude;
    bool negative = false;
    // The quick path fills magnitude and negative only when it returns true; otherwise the Decimal
    // route rounds to the decimals within the precision.
    if (!QuickFixedMagnitude(value, precision, digits, grouped, fs, magnitude, negative)) {
        const Decimal d = RoundedDecimal(value, precision, digits);
        // An integer part longer than the precision can't be shown in fixed form, so the general
        // form with no exponent padding is written instead, as for 1e20 at precision 15.
        if (d.exponent > precision)
            return GeneralText(value, precision, 0, fs);
        magnitude = FixedMagnitude(d, digits, grouped, fs);
        negative = d.negative;
    }
    if (format == FloatFormat::Currency)
        return CurrencyText(magnitude, negative, fs);
    // Currency places the sign through its pattern; the other forms put a bare minus in front.
    return negative ? QLatin1Char('-') + magnitude : magnitude;
}

QString FloatToStr(double value, const FormatSettings &fs)
{
    return FloatToStrF(value, FloatFormat::General, 15, 0, fs);
}

QString IntToStr(std::int64_t value)
{
    return QString::number(value);
}

// ---------------------------------------------------------------------------
// Pattern formats

namespace {

// Splits a pattern into its ';'-separated sections; quoted texts may hold ';'.
QStringList PatternSections(const QString &pattern)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(current);
            current.clear();
            continue;
        }
        // Quote characters stay in the section text because Analyse and ApplyPattern look for them
        // again. An unclosed quote runs to the end, so no later ';' splits.
        current.append(c);
    }
    // The last section is always added, so even an empty pattern gives one empty section.
    sections.append(current);
    return sections;
}

bool IsExponentAt(const QString &s, qsizetype i)
{
    // An 'E' or 'e' counts only when a sign follows it; a bare "E" is a literal character.
    return (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e')) && i + 1 < s.size()
           && (s[i + 1] == QLatin1Char('+') || s[i + 1] == QLatin1Char('-'));
}

// What one section asks for.
struct PatternShape {
    int intPlaces = 0;     // '0' and '#' before the decimal point
    int minIntDigits = 0;  // from the first '0' before the decimal point
    int fracPlaces = 0;    // '0' and '#' after it
    int minFracDigits = 0; // up to the last '0' after it
    // Set by a ',' anywhere before the point; where the ',' stands does not matter.
    bool grouping = false;
    bool scientific = false;
    // Number of '0's right after the exponent's sign, used as the least number of exponent digits.
    int expDigits = 0;
};

PatternShape Analyse(const QString &section)
{
    PatternShape shape;
    bool afterPoint = false;
    int firstZero = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text holds no places; an unclosed quote ends the scan.
            const qsizetype end = section.indexOf(c, i + 1);
            i = end < 0 ? section.size() : end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                ++shape.fracPlaces;
                // The last '0' after the point fixes how many decimals are always kept: "0.0#"
                // keeps one, "0.#0" keeps two.
                if (c == QLatin1Char('0'))
                    shape.minFracDigits = shape.fracPlaces;
            } else {
                // Integer '0's from the first one on give the least number of integer digits.
                // "#,##0" has four places and its first zero at place 3, so one digit is always
                // written.
                if (c == QLatin1Char('0') && firstZero < 0)
                    firstZero = shape.intPlaces;
                ++shape.intPlaces;
            }
        } else if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',') && !afterPoint) {
            shape.grouping = true;
        } else if (IsExponentAt(section, i)) {
            shape.scientific = true;
            // Skips the E and its sign and counts the zeros, then steps back one because the for
            // loop advances again.
            i += 2;
            while (i < section.size() && section[i] == QLatin1Char('0')) {
                ++shape.expDigits;
                ++i;
            }
            --i;
        }
    }
    shape.minIntDigits = firstZero < 0 ? 0 : shape.intPlaces - firstZero;
    return shape;
}

// The section applied to a value; nothing when the value is too large for
// a pattern (the caller writes the general form then).
std::optional<QString> ApplyPattern(const QString &section, const PatternShape &shape,
                                    double magnitude, bool writeSign, const FormatSettings &fs)
{
    Decimal d = ToDecimal(magnitude);
    QString whole;
    QString fraction;
    int exponent = 0;
    if (shape.scientific) {
        // Scientific form rounds to the total number of places and shifts the exponent so exactly
        // places digits stand before the point. "0.00E+00" with 1234.5 rounds to "123" with
        // exponent 4, which is shown as 1,23 with exponent 3.
        const int places = std::max(shape.intPlaces, 1);
        RoundToDigits(d, std::min(places + shape.fracPlaces, kMaxDigits));
        if (!d.isZero()) {
            // Zero keeps exponent 0, so its exponent text is all zeros.
            exponent = d.exponent - places;
            d.exponent = places;
        }
    } else {
        RoundToDigits(d, std::min(d.exponent + shape.fracPlaces, kMaxDigits));
        // An integer part of more than 18 digits returns nothing, and FormatFloat then writes
        // FloatToStr's general form.
        if (d.exponent > kMaxDigits)
            return std::nullopt;
    }
    whole = IntegerDigits(d);
    if (whole.size() < shape.minIntDigits)
        whole.prepend(QString(shape.minIntDigits - whole.size(), QLatin1Char('0')));
    fraction = FractionDigits(d, shape.fracPlaces);
    // '#' decimals drop trailing zeros down to the last '0' place, so "0.0#" of 2.5 gives "2,5"
    // and of 2 gives "2,0".
    while (fraction.size() > shape.minFracDigits && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    QString out;
    // The sign follows the rounded value. writeSign is false when a negative section carries its
    // own text.
    if (writeSign && !d.isZero())
        out.append(QLatin1Char('-'));
    const qsizetype length = whole.size();
    const qsizetype places = shape.intPlaces;
    qsizetype intIndex = 0;
    qsizetype fracIndex = 0;
    bool afterPoint = false;
    // The separator position comes from the digit's distance to the end of the whole part, not
    // from where ',' stands in the pattern.
    auto putWholeDigit = [&](qsizetype at) {
        out.append(whole[at]);
        const qsizetype left = length - 1 - at;
        if (shape.grouping && left > 0 && left % 3 == 0)
            out.append(fs.ThousandSeparator);
    };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            out.append(section.mid(i + 1, stop - i - 1));
            i = stop;
        } else if ((c == QLatin1Char('0') || c == QLatin1Char('#')) && !afterPoint) {
            // The first place takes every digit beyond the places of the
            // pattern; a place before the first digit writes nothing.
            const qsizetype at = intIndex - (places - length);
            // A whole part longer than the places goes out at the first place. "#,##0" with
            // 1234567 writes 1, 234 and a separator there, leaving 5, 6 and 7 for the three places
            // after it.
            if (intIndex == 0 && length > places) {
                for (qsizetype k = 0; k <= length - places; ++k)
                    putWholeDigit(k);
            } else if (at >= 0) {
                putWholeDigit(at);
            }
            ++intIndex;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            // A fraction place past the trimmed decimals writes nothing.
            if (fracIndex < fraction.size())
                out.append(fraction[fracIndex]);
            ++fracIndex;
        } else if (c == QLatin1Char('.')) {
            // The separator is written once, and only when decimals remain, so "0.##" of 3 gives
            // "3".
            if (!afterPoint && !fraction.isEmpty())
                out.append(fs.DecimalSeparator);
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            // Only switches digit grouping on.
        } else if (IsExponentAt(section, i)) {
            // The pattern's own E or e is kept. A '-' is written for a negative exponent and a '+'
            // only when the pattern has one, so "E-00" shows positive exponents unsigned.
            out.append(c);
            if (exponent < 0)
                out.append(QLatin1Char('-'));
            else if (section[i + 1] == QLatin1Char('+'))
                out.append(QLatin1Char('+'));
            out.append(ExponentDigits(exponent, shape.expDigits));
            i += 2;
            while (i < section.size() && section[i] == QLatin1Char('0'))
                ++i;
            --i;
        } else {
            // Everything else, signs and blanks included, is copied as literal text.
            out.append(c);
        }
    }
    return out;
}

} // namespace

QString FormatFloat(const QString &pattern, double value, const FormatSettings &fs)
{
    if (!std::isfinite(value))
        return SpecialText(value);
    const QStringList sections = PatternSections(pattern);
    // PatternSections always returns at least one section, so index 0 exists.
    QString section = sections[0];
    bool writeSign = value < 0;
    // A nonempty negative section replaces the first and gets no minus, since it carries its own
    // text. Negative zero counts as zero here, not as negative.
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
        section = sections[1];
        writeSign = false;
    } else if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty()) {
        section = sections[2];
    }
    // An empty chosen section, as from an empty pattern, gives the general form.
    if (section.isEmpty())
        return FloatToStr(value, fs);
    const std::optional<QString> text =
        ApplyPattern(section, Analyse(section), std::fabs(value), writeSign, fs);
    return text ? *text : FloatToStr(value, fs);
}

// ---------------------------------------------------------------------------
// Format

namespace {

[[noreturn]] void InvalidFormat(const QString &format)
{
    throw EConvertError(
        QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
}

} // namespace

QString Format(const QString &format, std::initializer_list<FormatArg> args,
               const FormatSettings &fs)
{
    const FormatArg *const argv = args.begin();
    const int argc = static_cast<int>(args.size());
    int next = 0;
    // Arguments are used in order from next, which an index can move, so "%1:s %s" with "a", "b"
    // and "c" gives "b c".
    auto take = [&]() -> const FormatArg & {
        if (next >= argc)
            throw EConvertError(QStringLiteral("No argument for format '%1'").arg(format));
        return argv[next++];
    };
    // A number of the specifier: digits, or "*" for the next argument.
    auto readNumber = [&](qsizetype &i, int &number) {
        if (i < format.size() && format[i] == QLatin1Char('*')) {
            const FormatArg &arg = take();
            if (arg.kind() != FormatArg::Kind::Integer)
                InvalidFormat(format);
            // A '*' width or precision must be a whole-number argument, clamped to 0..2^20.
            number = static_cast<int>(std::clamp<std::int64_t>(arg.integer(), 0, 1 << 20));
            ++i;
            return true;
        }
        bool any = false;
        number = 0;
        // Only ASCII digits count, since isDigit also accepts digits of other scripts. The value
        // stops at 2^20, so it can't overflow an int.
        while (i < format.size() && format[i].isDigit() && format[i].unicode() < 128) {
            number = std::min(number * 10 + (format[i].unicode() - '0'), 1 << 20);
            any = true;
            ++i;
        }
        return any;
    };

    QString out;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (format[i] != QLatin1Char('%')) {
            out.append(format[i]);
            continue;
        }
        if (++i >= n)
            InvalidFormat(format);
        if (format[i] == QLatin1Char('%')) {
            out.append(QLatin1Char('%'));
            continue;
        }
        int number = 0;
        bool haveNumber = readNumber(i, number);
        // A number followed by ':' is an argument index, not a width; it moves next, and the width
        // is read afresh.
        if (haveNumber && i < n && format[i] == QLatin1Char(':')) {
            next = number;
            ++i;
            haveNumber = false;
        }
        bool leftAlign = false;
        // '-' is accepted only when no number came before it.
        if (!haveNumber && i < n && format[i] == QLatin1Char('-')) {
            leftAlign = true;
            ++i;
        }
        int width = -1;
        if (haveNumber)
            width = number;
        else if (readNumber(i, number))
            width = number;
        int prec = -1;
        if (i < n && format[i] == QLatin1Char('.')) {
            ++i;
            // A '.' with no number after it means precision 0.
            prec = readNumber(i, number) ? number : 0;
        }
        if (i >= n)
            InvalidFormat(format);
        const char type = static_cast<char>(format[i].toLower().unicode());
        const FormatArg &arg = take();
        // Whole numbers count as numbers, so f, n, m, e and g accept them through real(), which
        // converts them.
        const bool isNumber = arg.kind() != FormatArg::Kind::Text;
        QString text;
        switch (type) {
        case 'd':
        case 'u':
        case 'x': {
            if (arg.kind() != FormatArg::Kind::Integer)
                InvalidFormat(format);
            const std::int64_t v = arg.integer();
            const bool negative = type == 'd' && v < 0;
            // For d the magnitude is negated in unsigned arithmetic, which also covers the lowest
            // int64. u and x read a negative value as its 64-bit two's-complement pattern, so -1
            // with %x gives sixteen F's.
            const auto magnitude = type == 'd' && v < 0 ? 0 - static_cast<std::uint64_t>(v)
                                                        : static_cast<std::uint64_t>(v);
            text = QString::number(magnitude, type == 'x' ? 16 : 10).toUpper();
            // Zeros pad only the digits, and the minus goes in front afterwards: "%.4d" of -12
            // gives "-0012".
            if (prec > text.size())
                text.prepend(QString(prec - text.size(), QLatin1Char('0')));
            if (negative)
                text.prepend(QLatin1Char('-'));
            break;
        }
        case 'f':
        case 'n':
        case 'm':
        case 'e':
        case 'g': {
            if (!isNumber)
                InvalidFormat(format);
            const double v = arg.real();
            // The fixed forms pass the full 18-digit precision, so only the decimals limit
            // rounding. e and g use three exponent digits, so "%.3e" of 1234.5 gives "1,23E+003"
            // with a comma separator.
            if (type == 'f')
                text = FloatToStrF(v, FloatFormat::Fixed, kMaxDigits, prec < 0 ? 2 : prec, fs);
            else if (type == 'n')
                text = FloatToStrF(v, FloatFormat::Number, kMaxDigits, prec < 0 ? 2 : prec, fs);
            else if (type == 'm')
                text = FloatToStrF(v, FloatFormat::Currency, kMaxDigits,
                                   prec < 0 ? fs.CurrencyDecimals : prec, fs);
            else if (type == 'e')
                text = FloatToStrF(v, FloatFormat::Exponent, prec < 0 ? 15 : prec, 3, fs);
            else
                text = FloatToStrF(v, FloatFormat::General, prec < 0 ? 15 : prec, 3, fs);
            break;
        }
        case 's':
            if (isNumber)
                InvalidFormat(format);
            // For s, the precision cuts the text to that many characters.
            text = prec >= 0 ? arg.text().left(prec) : arg.text();
            break;
        default:
            InvalidFormat(format);
        }
        // Width only pads; a longer text is never cut.
        if (width > text.size()) {
            const QString pad(width - text.size(), QLatin1Char(' '));
            text = leftAlign ? text + pad : pad + text;
        }
        out.append(text);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Parsing

namespace {

bool IsBlank(QChar c)
{
    // Every code up to the space counts as blank, control characters included.
    return c.unicode() <= ' ';
}

QStringView TrimmedEnd(QStringView s)
{
    while (!s.isEmpty() && IsBlank(s.back()))
        s.chop(1);
    return s;
}

// Optional leading blanks, sign, then decimal digits or "$"/"0x" hexadecimal
// up to the end of the text, within [min, max].
bool ParseInteger(QStringView s, std::int64_t min, std::int64_t max, std::int64_t &value)
{
    qsizetype i = 0;
    // Only leading blanks are skipped; anything after the digits, trailing blanks included, makes
    // the parse fail.
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        negative = s[i++] == QLatin1Char('-');
    int base = 10;
    if (i < s.size() && s[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == QLatin1Char('0')
               && (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // The limit is the largest magnitude allowed. For a negative value it is the magnitude of min,
    // found by unsigned negation, which for the int64 minimum is 2^63.
    const std::uint64_t limit =
        negative ? 0 - static_cast<std::uint64_t>(min) : static_cast<std::uint64_t>(max);
    std::uint64_t magnitude = 0;
    const qsizetype first = i;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // Checks that magnitude * base + digit stays within the limit without overflowing. For
        // int, "2147483648" reaches 214748364 with digit 8, and (2147483647 - 8) / 10 = 214748363
        // is smaller, so it fails.
        if (magnitude
            > (limit - static_cast<std::uint64_t>(digit)) / static_cast<std::uint64_t>(base))
            return false;
        magnitude =
            magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    // A sign, "$" or "0x" with no digits after it fails.
    if (i == first)
        return false;
    // Negation is done in unsigned arithmetic, so a magnitude of 2^63 gives the int64 minimum.
    value =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

// Blanks around, sign, digits with at most one decimal separator (a digit
// at least), optional exponent; nothing else.
bool ParseReal(QStringView s, QChar decimalSeparator, double &value)
{
    while (!s.isEmpty() && IsBlank(s.front()))
        s = s.mid(1);
    s = TrimmedEnd(s);
    // The number is rebuilt as ASCII with '.' as the point, so from_chars reads it whatever the
    // settings' separator is. The sign stays out because from_chars rejects a leading '+'.
    std::string text;
    text.reserve(static_cast<size_t>(s.size()));
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        negative = s[i++] == QLatin1Char('-');
    int digits = 0;
    int wholeDigits = 0; // significant digits before the separator
    bool afterSeparator = false;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= '0' && c <= '9') {
            ++digits;
            // Leading zeros are not counted, so "0012.5" has two whole digits; the count later
            // tells overflow from underflow.
            if (!afterSeparator && (wholeDigits > 0 || c != '0'))
                ++wholeDigits;
            text.push_back(static_cast<char>(c));
        } else if (s[i] == decimalSeparator && !afterSeparator) {
            afterSeparator = true;
            text.push_back('.');
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    long long exponent = 0;
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
            expNegative = s[i++] == QLatin1Char('-');
        const qsizetype first = i;
        for (; i < s.size() && s[i].unicode() >= '0' && s[i].unicode() <= '9'; ++i)
            exponent = std::min(exponent * 10 + (s[i].unicode() - '0'), 100000LL);
        if (i == first)
            return false;
        if (expNegative)
            exponent = -exponent;
        text.push_back('e');
        text.append(std::to_string(exponent));
    }
    // Any text left over makes the parse fail.
    if (i != s.size())
        return false;
    double result = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), result);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large fails; too small is zero.
        if (wholeDigits + exponent > 0)
            return false;
        result = 0;
    } else if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
        return false;
    }
    if (!std::isfinite(result))
        return false;
    value = negative ? -result : result;
    return true;
}

[[noreturn]] void InvalidInteger(const QString &text)
{
    throw EConvertError(
        TextInLanguage("'%1' är inget giltigt heltal", "'%1' is not a valid integer value")
            .arg(text));
}

} // namespace

bool TryStrToInt64(const QString &text, std::int64_t &value)
{
    return ParseInteger(text, std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), value);
}

bool TryStrToInt(const QString &text, int &value)
{
    std::int64_t v = 0;
    // Passing the int range lets ParseInteger reject out-of-range text, so the cast below keeps
    // the value.
    if (!ParseInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
        return false;
    value = static_cast<int>(v);
    return true;
}

bool PlainDigits(QStringView Text, int MaxDigits, int &Value)
{
    // Nine digits at most fit an int (999999999), so longer texts and a MaxDigits below 1 fail at
    // once.
    if (Text.isEmpty() || Text.size() > std::min(MaxDigits, 9))
        return false;
    int n = 0;
    for (const QChar c : Text) {
        // Any non-digit, sign or blank included, fails before Value is touched.
        if (c < u'0' || c > u'9')
            return false;
        n = n * 10 + (c.unicode() - u'0');
    }
    Value = n;
    return true;
}

int StrToInt(const QString &text)
{
    int value = 0;
    if (!TryStrToInt(text, value))
        InvalidInteger(text);
    return value;
}

std::int64_t StrToInt64(const QString &text)
{
    std::int64_t value = 0;
    if (!TryStrToInt64(text, value))
        InvalidInteger(text);
    return value;
}

int StrToIntDef(const QString &text, int fallback)
{
    int value = 0;
    // The fallback is also returned for out-of-range text.
    return TryStrToInt(text, value) ? value : fallback;
}

bool TryStrToFloat(const QString &text, double &value, const FormatSettings &fs)
{
    return ParseReal(text, fs.DecimalSeparator, value);
}

double StrToFloat(const QString &text, const FormatSettings &fs)
{
    double value = 0;
    if (!TryStrToFloat(text, value, fs))
        throw EConvertError(TextInLanguage("'%1' är inget giltigt decimaltal",
                                           "'%1' is not a valid floating point value")
                                .arg(text));
    return value;
}

double StrToFloatDef(const QString &text, double fallback, const FormatSettings &fs)
{
    double value = 0;
    return TryStrToFloat(text, value, fs) ? value : fallback;
}

QString FloatToStrExact(double value, const FormatSettings &fs)
{
    // Starts from the 15-digit general form and, while it doesn't read back equal, tries 16 and
    // then 17 digits.
    QString text = FloatToStr(value, fs);
    if (!std::isfinite(value))
        return text;
    // 17 significant digits tell every double apart.
    for (int precision = 16;; ++precision) {
        double back = 0;
        // ParseReal reads the general form back, exponent form included, with the same separator.
        if ((ParseReal(text, fs.DecimalSeparator, back) && back == value) || precision > 17)
            return text;
        text = FloatToStrF(value, FloatFormat::General, precision, 0, fs);
    }
}

QString ScientificRealText(double value)
{
    // Non-finite values are written as zero.
    if (!std::isfinite(value))
        value = 0;
    const QString text = ExponentText(value, 15, 4, FormatSettings::Invariant());
    // A blank in place of a plus sign keeps every text the same width, and a double's decimal
    // exponent always fits in four digits.
    return text.startsWith(QLatin1Char('-')) ? text : QLatin1Char(' ') + text;
}

bool TryReadRealText(QStringView text, double &value)
{
    // The separator is always '.', whatever the settings.
    return ParseReal(text, QLatin1Char('.'), value);
}

bool TryReadIntegerText(QStringView text, std::int64_t &value)
{
    // Trailing blanks are trimmed here and ParseInteger skips the leading ones. ParseInteger also
    // accepts a sign and "$" or "0x" hexadecimal.
    return ParseInteger(TrimmedEnd(text), std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), value);
}

} // namespace brumeo
