#pragma once

#include <QLineEdit>
#include <optional>

namespace brumeo {

// An entry field for a number laid out by a picture: '#' is a digit
// position, one '.' marks the decimal point ("####" takes up to four
// digits, "######.###" up to six digits and three decimals). A minus sign
// may lead. Either decimal separator is taken as typed; the value is shown
// with the separator of the current format settings.
class NumericField : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericField(QWidget *parent = nullptr);

    void SetPicture(const QString &picture);
    int IntegerDigits() const { return integerDigits_; }
    int Decimals() const { return decimals_; }

    // The value; an empty field reads 0.
    double AsFloat() const;
    int AsInteger() const;
    void SetAsFloat(double value);
    bool IsEmpty() const { return text().trimmed().isEmpty(); }

private:
    int integerDigits_ = 9;
    int decimals_ = 0;
};

} // namespace brumeo
