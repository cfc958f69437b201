#include "platform/ui/numericfield.h"

#include "platform/text/formatsettings.h"
#include "platform/text/language.h"
#include "platform/text/typednumber.h"

#include <algorithm>
#include <cmath>

namespace brumeo {

NumericField::NumericField(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetPicture(QStringLiteral("#########"));
}

void NumericField::SetPicture(const QString &picture)
{
    const qsizetype point = picture.indexOf(u'.');
    const QString whole = point < 0 ? picture : picture.left(point);
    const QString fraction = point < 0 ? QString() : picture.mid(point + 1);
    integerDigits_ = static_cast<int>(whole.count(u'#'));
    decimals_ = static_cast<int>(fraction.count(u'#'));
}

QString NumericField::Problem(const QString &Caption) const
{
    if (IsEmpty())
        return {};
    const TypedNumberKind kind = decimals_ > 0 ? TypedNumberKind::Decimal : TypedNumberKind::Whole;
    if (QString problem = TypedNumberProblem(text(), Caption, kind); !problem.isEmpty())
        return problem;
    double value = 0;
    ReadTypedNumber(text(), value);
    if (std::abs(value) >= std::pow(10.0, integerDigits_))
        return decimals_ > 0
                   ? TextInLanguage("%1 får ha högst %2 siffror före decimaltecknet",
                                    "%1 takes at most %2 digits before the decimal sign")
                         .arg(Caption)
                         .arg(integerDigits_)
                   : TextInLanguage("%1 får ha högst %2 siffror", "%1 takes at most %2 digits")
                         .arg(Caption)
                         .arg(integerDigits_);
    const double scaled = value * std::pow(10.0, decimals_);
    if (std::abs(scaled - std::round(scaled)) > 1e-6 * std::max(1.0, std::abs(scaled)))
        return TextInLanguage("%1 får ha högst %2 decimaler", "%1 takes at most %2 decimals")
            .arg(Caption)
            .arg(decimals_);
    return {};
}

double NumericField::AsFloat() const
{
    double value = 0;
    if (!Problem(QString()).isEmpty() || !ReadTypedNumber(text(), value))
        return 0.0;
    return value;
}

int NumericField::AsInteger() const
{
    return static_cast<int>(std::lround(AsFloat()));
}

void NumericField::SetAsFloat(double value)
{
    QString shown = QString::number(value, 'f', decimals_);
    if (decimals_ > 0)
        shown.replace(u'.', CurrentFormatSettings().DecimalSeparator);
    setText(shown);
}

} // namespace brumeo
