#include "platform/text/typednumber.h"

#include "platform/text/language.h"
#include "platform/text/numformat.h"

#include <limits>

namespace brumeo {

namespace {

// The other of point and comma, when the settings' decimal sign is one of
// them and they do not group digits with the other; a null character when
// there is no such second sign.
QChar SecondDecimalSign(const FormatSettings &Fs)
{
    QChar other;
    if (Fs.DecimalSeparator == QLatin1Char(','))
        other = QLatin1Char('.');
    else if (Fs.DecimalSeparator == QLatin1Char('.'))
        other = QLatin1Char(',');
    return other == Fs.ThousandSeparator ? QChar() : other;
}

} // namespace

bool ReadTypedNumber(QStringView Text, double &Value, const FormatSettings &Fs)
{
    const QStringView t = Text.trimmed();
    const QChar second = SecondDecimalSign(Fs);
    // Digits and decimal signs after an optional sign, and nothing else:
    // two decimal signs (of one kind or both) are no number, never one of
    // them dropped.
    QChar sign;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')))
            continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        if ((c != Fs.DecimalSeparator && (second.isNull() || c != second)) || !sign.isNull())
            return false;
        sign = c;
    }
    FormatSettings read = Fs;
    if (!sign.isNull())
        read.DecimalSeparator = sign;
    return TryStrToFloat(t.toString(), Value, read);
}

bool ReadTypedWhole(QStringView Text, std::int64_t &Value)
{
    const QStringView t = Text.trimmed();
    const qsizetype digitsFrom =
        t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (digitsFrom == t.size())
        return false;
    for (qsizetype i = digitsFrom; i < t.size(); ++i)
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9'))
            return false;
    return TryStrToInt64(t.toString(), Value);
}

bool ReadTypedWhole(QStringView Text, int &Value)
{
    std::int64_t v = 0;
    if (!ReadTypedWhole(Text, v) || v < std::numeric_limits<int>::min()
        || v > std::numeric_limits<int>::max())
        return false;
    Value = static_cast<int>(v);
    return true;
}

QString DecimalSignText(const FormatSettings &Fs)
{
    if (Fs.DecimalSeparator == QLatin1Char('.'))
        return TextInLanguage("decimaltecknet är punkt", "the decimal sign is a point");
    if (Fs.DecimalSeparator == QLatin1Char(','))
        return TextInLanguage("decimaltecknet är komma", "the decimal sign is a comma");
    return TextInLanguage("decimaltecknet är %1", "the decimal sign is %1")
        .arg(QStringLiteral("\"%1\"").arg(Fs.DecimalSeparator));
}

QString DecimalSignSentence(const FormatSettings &Fs)
{
    QString sentence = DecimalSignText(Fs);
    sentence[0] = sentence[0].toUpper();
    return sentence + QLatin1Char('.');
}

QString TypedNumberProblem(QStringView Text, const QString &Caption, TypedNumberKind Kind,
                           const FormatSettings &Fs)
{
    if (Kind == TypedNumberKind::Whole) {
        std::int64_t n = 0;
        return ReadTypedWhole(Text, n)
                   ? QString()
                   : TextInLanguage("%1 måste vara ett heltal", "%1 must be a whole number")
                         .arg(Caption);
    }
    double d = 0;
    if (ReadTypedNumber(Text, d, Fs))
        return {};
    return TextInLanguage("%1 måste vara ett tal; %2", "%1 must be a number; %2")
        .arg(Caption, DecimalSignText(Fs));
}

} // namespace brumeo
