#pragma once

#include <QValidator>

namespace brumeo {

// A code field's typing: letters in upper case, at most MaxLength
// characters (the width of the code column).
class UpperCaseCode : public QValidator {
public:
    UpperCaseCode(int MaxLength, QObject *parent) : QValidator(parent), maxLength_(MaxLength) {}
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return input.size() <= maxLength_ ? Acceptable : Invalid;
    }

private:
    int maxLength_;
};

} // namespace brumeo
