#include "platform/text/formatsettings.h"

#include "platform/text/codepage.h"
#include "platform/text/language.h"

#include <QLocale>

#include <optional>
#include <utility>

namespace brumeo {

namespace {

std::optional<FormatSettings> &Current()
{
    static std::optional<FormatSettings> current;
    return current;
}

// Drops the time-zone field from a locale's long time pattern.
QString WithoutTimeZone(QString pattern)
{
    pattern.remove(QLatin1Char('t'));
    return pattern.trimmed();
}

} // namespace

QLocale UserLocale(bool english)
{
    const QLocale system = QLocale::system();
    if (system.language() != QLocale::C)
        return system;
    return english ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                   : QLocale(QLocale::Swedish, QLocale::Sweden);
}

FormatSettings FormatSettings::FromSystemLocale(bool english)
{
    if (QLocale::system().language() != QLocale::C)
        return FromLocale(QLocale::system());
    FormatSettings fs = Swedish();
    if (english) {
        fs.DecimalSeparator = QLatin1Char('.');
        fs.ThousandSeparator = QLatin1Char(',');
    }
    return fs;
}

FormatSettings FormatSettings::FromLocale(const QLocale &locale)
{
    FormatSettings fs;

    const QString decimal = locale.decimalPoint();
    if (decimal.size() == 1)
        fs.DecimalSeparator = decimal.at(0);
    const QString group = locale.groupSeparator();
    if (group.size() == 1)
        fs.ThousandSeparator = group.at(0);
    if (CharToCp1252(fs.ThousandSeparator) == '?' && fs.ThousandSeparator != QLatin1Char('?'))
        fs.ThousandSeparator = QChar(0x00A0);

    fs.ShortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    fs.LongTimeFormat = WithoutTimeZone(locale.timeFormat(QLocale::LongFormat));

    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    if (!symbol.isEmpty()) {
        fs.CurrencyString = symbol;
        const QString sample = locale.toCurrencyString(1.0, symbol, 0);
        const qsizetype at = sample.indexOf(symbol);
        const bool symbolFirst = at == 0;
        const bool spaced = sample.size() > symbol.size() + 1;
        fs.CurrencyFormat = (symbolFirst ? 0 : 1) + (spaced ? 2 : 0);
        static constexpr int kNegativeOf[4] = {1, 5, 9, 8};
        fs.NegCurrFormat = kNegativeOf[fs.CurrencyFormat];
    }
    return fs;
}

FormatSettings FormatSettings::Swedish()
{
    FormatSettings fs;
    fs.DecimalSeparator = QLatin1Char(',');
    fs.ThousandSeparator = QLatin1Char(' ');
    fs.ShortDateFormat = QStringLiteral("yyyy-MM-dd");
    fs.LongTimeFormat = QStringLiteral("HH:mm:ss");
    fs.CurrencyString = QStringLiteral("kr");
    fs.CurrencyFormat = 3;
    fs.NegCurrFormat = 8;
    fs.CurrencyDecimals = 2;
    return fs;
}

FormatSettings FormatSettings::Invariant()
{
    return FormatSettings{};
}

FormatSettings FormatSettings::WithCurrency(const QString &sign) const
{
    FormatSettings fs = *this;
    if (sign.isEmpty() || sign == CurrencyString)
        return fs;
    fs.CurrencyString = sign;
    fs.CurrencyFormat = 3;
    fs.NegCurrFormat = 8;
    return fs;
}

const FormatSettings &CurrentFormatSettings()
{
    std::optional<FormatSettings> &current = Current();
    if (!current)
        current = FormatSettings::FromSystemLocale(EnglishTexts());
    return *current;
}

FormatSettings SetFormatSettings(const FormatSettings &settings)
{
    FormatSettings previous = CurrentFormatSettings();
    Current() = settings;
    return previous;
}

} // namespace brumeo
