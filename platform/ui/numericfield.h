#pragma once

#include <QLineEdit>

namespace brumeo {

// An entry field for a number laid out by a picture: '#' is a digit
// position, one '.' marks the decimal point ("####" is a whole number of up
// to four digits, "######.###" up to six digits and three decimals). A
// minus sign may lead. The field keeps every character typed or pasted; its
// text is read as every typed number is (platform/text/typednumber.h), and
// a text that is no number of the picture is refused by the window that
// reads it, naming it (Problem), never cut to one. The value is shown with
// the decimal sign of the current format settings.
class NumericField : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericField(QWidget *parent = nullptr);

    void SetPicture(const QString &picture);
    int IntegerDigits() const { return integerDigits_; }
    int Decimals() const { return decimals_; }

    // Why the text is no number the picture takes (no number, a decimal
    // number for a whole-number picture, more digits before or after the
    // decimal sign than the picture has), naming the field by Caption, in
    // the program's language; empty when it is one or the field is empty.
    QString Problem(const QString &Caption) const;

    // The value; an empty field, and one whose text Problem refuses, read 0.
    double AsFloat() const;
    int AsInteger() const;
    void SetAsFloat(double value);
    bool IsEmpty() const { return text().trimmed().isEmpty(); }

private:
    int integerDigits_ = 9;
    int decimals_ = 0;
};

} // namespace brumeo
