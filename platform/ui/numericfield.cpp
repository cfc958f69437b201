#include "platform/ui/numericfield.h"

#include "platform/text/formatsettings.h"

#include <QRegularExpressionValidator>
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
    QString pattern = QStringLiteral("-?\\d{0,%1}").arg(integerDigits_);
    if (decimals_ > 0)
        pattern += QStringLiteral("([.,]\\d{0,%1})?").arg(decimals_);
    // The pattern bounds the text: a typed or pasted text it does not take
    // is refused whole. A length limit as well would cut a paste first, and
    // "-123,456" cut to "-123,45" would be taken without a word.
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

double NumericField::AsFloat() const
{
    QString typed = text().trimmed();
    typed.replace(u',', u'.');
    bool ok = false;
    const double value = typed.toDouble(&ok);
    return ok ? value : 0.0;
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
