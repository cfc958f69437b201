#pragma once

// Number texts: formatting reals and integers the way the program shows and
// writes them, and reading typed or stored numbers back.
//
// Every routine that depends on separators takes a FormatSettings, by default
// the current one (the user's locale). Reals are formatted from their decimal
// value to 18 significant digits, rounded half away from zero at the last
// digit shown (0.125 with two decimals gives 0.13): the formatting rule, which
// is not Round's half-to-even rule for whole numbers. A value that rounds to
// zero is written without a minus sign.

#include "platform/text/formatsettings.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <stdexcept>

namespace brumeo {

// A text that is not a number of the kind asked for, or a format that does
// not fit its argument. what() holds the message in UTF-8.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

enum class FloatFormat {
    // Shortest form with at most `precision` significant digits; exponent
    // form ("1,5E20", "1E-5") when the value needs more integer digits than
    // that or is below 0.0001; `digits` is the least number of exponent digits.
    General,
    // "-d,dddE+dd": `precision` significant digits, at least `digits`
    // exponent digits.
    Exponent,
    // `digits` decimals of the value rounded to `precision` significant
    // digits ("1234,60" for 1234.5678 at precision 5, 2 decimals); General
    // form when the integer part has more than `precision` digits.
    Fixed,
    // Fixed with the thousands separator between digit groups.
    Number,
    // Number with the currency sign placed as the settings say.
    Currency,
};

QString FloatToStrF(double value, FloatFormat format, int precision, int digits,
                    const FormatSettings &fs = CurrentFormatSettings());
// General form with 15 significant digits.
QString FloatToStr(double value, const FormatSettings &fs = CurrentFormatSettings());
// FloatToStr, or where its 15 digits would read back as another number
// (a value typed or worked out to more digits), the general form with as
// many more digits as reading it back equal takes: for files that the
// program reads again.
QString FloatToStrExact(double value, const FormatSettings &fs = CurrentFormatSettings());

// Pattern formats: sections "positive;negative;zero" of '0' (digit), '#'
// (digit when needed), '.' (decimal separator, written only when decimals
// follow), ',' (digit grouping, anywhere before the decimal point),
// "E+00"/"E-00" (exponent form), quoted '...' or "..." texts and literal
// characters. "#,##0.00" of 1234.5 is "1 234,50"; "#" of 0 is empty; "0.#" of
// 1 is "1"; "#.00" of 0.5 is ",50".
QString FormatFloat(const QString &pattern, double value,
                    const FormatSettings &fs = CurrentFormatSettings());

QString IntToStr(std::int64_t value);

// One argument of Format: a whole number, a real or a text.
class FormatArg {
public:
    enum class Kind { Integer, Real, Text };

    FormatArg(int v) : kind_(Kind::Integer), integer_(v) {}
    FormatArg(unsigned v) : kind_(Kind::Integer), integer_(v) {}
    FormatArg(long v) : kind_(Kind::Integer), integer_(v) {}
    FormatArg(unsigned long v) : kind_(Kind::Integer), integer_(static_cast<std::int64_t>(v)) {}
    FormatArg(long long v) : kind_(Kind::Integer), integer_(v) {}
    FormatArg(unsigned long long v) : kind_(Kind::Integer), integer_(static_cast<std::int64_t>(v))
    {}
    FormatArg(double v) : kind_(Kind::Real), real_(v) {}
    FormatArg(float v) : kind_(Kind::Real), real_(v) {}
    FormatArg(const QString &v) : kind_(Kind::Text), text_(v) {}
    FormatArg(const char *v) : kind_(Kind::Text), text_(QString::fromUtf8(v)) {}
    FormatArg(QChar v) : kind_(Kind::Text), text_(v) {}

    Kind kind() const { return kind_; }
    std::int64_t integer() const { return integer_; }
    double real() const { return kind_ == Kind::Integer ? static_cast<double>(integer_) : real_; }
    const QString &text() const { return text_; }

private:
    Kind kind_;
    std::int64_t integer_ = 0;
    double real_ = 0;
    QString text_;
};

// printf-like formatting: "%" [index ":"] ["-"] [width] ["." prec] type, with
// width and prec also "*" (taken from the arguments) and "%%" for "%".
//   d  whole number; prec = least number of digits (zero-filled)
//   u  whole number without sign;  x  hexadecimal (upper case)
//   s  text; prec = most characters
//   f  fixed, prec decimals (default 2), no digit grouping
//   n  as f with digit grouping ("%.0n" of 1234567.5 is "1 234 568")
//   m  currency, prec decimals (default: the settings' currency decimals)
//   e  exponent form, prec significant digits (default 15)
//   g  general form, prec significant digits (default 15)
// Width pads with blanks on the left ("-": on the right). A missing
// argument, an unknown type or a real for d/u/x or a number for s raises
// EConvertError. Whole numbers are accepted for the real types.
QString Format(const QString &format, std::initializer_list<FormatArg> args,
               const FormatSettings &fs = CurrentFormatSettings());

// Whole numbers: optional leading blanks, an optional sign, decimal digits
// or hexadecimal after "$" or "0x"; nothing may follow. Out of range or any
// other text: EConvertError "'<text>' is not a valid integer value" (in the
// program's language: "'<text>' är inget giltigt heltal").
int StrToInt(const QString &text);
// Text as a whole number when it is 1..MaxDigits plain digits (MaxDigits at
// most 9), read without a copy: the usual codes and period texts. False,
// Value unchanged, for any other text.
bool PlainDigits(QStringView Text, int MaxDigits, int &Value);
std::int64_t StrToInt64(const QString &text);
int StrToIntDef(const QString &text, int fallback);
bool TryStrToInt(const QString &text, int &value);
bool TryStrToInt64(const QString &text, std::int64_t &value);

// Reals: blanks around the number are skipped; an optional sign, digits
// with at most one decimal separator of the settings (at least one digit in
// all) and an optional exponent "E" [sign] digits. No digit grouping. Any
// other text or a value beyond the range of a double: EConvertError
// "'<text>' is not a valid floating point value" (in the program's
// language: "'<text>' är inget giltigt decimaltal").
double StrToFloat(const QString &text, const FormatSettings &fs = CurrentFormatSettings());
double StrToFloatDef(const QString &text, double fallback,
                     const FormatSettings &fs = CurrentFormatSettings());
bool TryStrToFloat(const QString &text, double &value,
                   const FormatSettings &fs = CurrentFormatSettings());

// The 23-character scientific form of reals in the settings file: a blank or
// minus sign, one digit, a decimal point, 14 digits, "E", a sign and four
// digits (55.7 gives " 5.57000000000000E+0001"). A value that is not finite
// has no form in that file and is written as zero.
QString ScientificRealText(double value);
// Reads a real of a text file in any common notation with a decimal point
// ("55.7", "5.57E+0001", "-1e5"), blanks around it skipped. False when the
// text is not such a number.
bool TryReadRealText(QStringView text, double &value);
// Reads a decimal whole number of a text file, blanks around it skipped.
bool TryReadIntegerText(QStringView text, std::int64_t &value);

} // namespace brumeo
