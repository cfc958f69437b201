#pragma once

// The separators and formats with which numbers, amounts and dates are shown
// and typed: taken from the user's locale at start, replaceable as a whole
// (tests pin the Swedish set). Files whose layout fixes a separator pass their
// own FormatSettings to the conversion routines instead of the current one.

#include <QChar>
#include <QString>

namespace brumeo {

struct FormatSettings {
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(',');
    // Date and time patterns in QDate/QTime notation ("yyyy-MM-dd", "HH:mm:ss").
    QString ShortDateFormat = QStringLiteral("yyyy-MM-dd");
    QString LongTimeFormat = QStringLiteral("HH:mm:ss");
    // Amounts: the currency sign, where it stands and how many decimals it
    // takes. CurrencyFormat 0..3: "$1", "1$", "$ 1", "1 $". NegCurrFormat
    // 0..15 places sign, symbol and blank for negative amounts:
    // "($1)" "-$1" "$-1" "$1-" "(1$)" "-1$" "1-$" "1$-" "-1 $" "-$ 1" "1 $-"
    // "$ 1-" "$ -1" "1- $" "($ 1)" "(1 $)".
    QString CurrencyString = QStringLiteral("$");
    int CurrencyFormat = 0;
    int NegCurrFormat = 1;
    int CurrencyDecimals = 2;

    // The settings of the user's locale. A digit-group separator that the
    // Windows-1252 files cannot hold (a narrow no-break space) becomes a
    // no-break space.
    static FormatSettings FromSystemLocale();
    // Swedish settings as tests pin them: decimal comma, a blank between
    // digit groups, ISO dates, amounts as "1 234,50 kr".
    static FormatSettings Swedish();
    // Fixed settings for files whose layout prescribes a decimal point and no
    // digit grouping.
    static FormatSettings Invariant();

    friend bool operator==(const FormatSettings &, const FormatSettings &) = default;
};

// The settings in use; the locale's until replaced.
const FormatSettings &CurrentFormatSettings();
// Replaces the settings in use and returns the previous ones.
FormatSettings SetFormatSettings(const FormatSettings &settings);

} // namespace brumeo
