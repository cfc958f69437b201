#pragma once

// The separators and formats with which numbers, amounts and dates are shown
// and typed: taken from the user's locale at start, or from the conventions of
// the program's language where the system sets no locale (C/POSIX);
// replaceable as a whole (tests pin the Swedish set). Files whose layout fixes a separator pass
// their own FormatSettings to the conversion routines instead of the current one.

#include <QChar>
#include <QLocale>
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

    // The settings of the user's locale; where the system sets none (C/POSIX)
    // those of the program's language: the Swedish set below, in English with
    // a decimal point and a comma between digit groups.
    static FormatSettings FromSystemLocale(bool english);
    // The settings of a locale. A digit-group separator that the Windows-1252
    // files cannot hold (a narrow no-break space) becomes a no-break space.
    static FormatSettings FromLocale(const QLocale &locale);
    // Swedish settings as tests pin them: decimal comma, a blank between
    // digit groups, ISO dates, amounts as "1 234,50 kr".
    static FormatSettings Swedish();
    // Fixed settings for files whose layout prescribes a decimal point and no
    // digit grouping.
    static FormatSettings Invariant();

    // These settings with amounts in `sign` (the plan's currency). A sign
    // that is not the locale's own stands after the number, a blank between
    // ("1 234 kr", "-1,234 EUR"); an empty sign keeps the locale's.
    FormatSettings WithCurrency(const QString &sign) const;

    friend bool operator==(const FormatSettings &, const FormatSettings &) = default;
};

// The locale of number and date texts drawn by Qt itself (chart labels): the
// system's, or where the system sets none (C/POSIX) the program language's
// (Swedish, or British English), so that a computer without a locale never
// shows a decimal point in a Swedish program.
QLocale UserLocale(bool english);

// The settings in use; the locale's (for the program language of the moment)
// until replaced.
const FormatSettings &CurrentFormatSettings();
// Replaces the settings in use and returns the previous ones.
FormatSettings SetFormatSettings(const FormatSettings &settings);

} // namespace brumeo
