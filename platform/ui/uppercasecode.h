#pragma once

#include <QValidator>

namespace brumeo {

// A code field's typing: letters in upper case. A code wider than its
// column is not cut or dropped here: the field refuses it when it is left,
// naming the width.
class UpperCaseCode : public QValidator {
public:
    explicit UpperCaseCode(QObject *parent) : QValidator(parent) {}
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace brumeo
