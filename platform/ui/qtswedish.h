#pragma once

#include <QTranslator>

namespace brumeo {

// Swedish for the texts of Qt's own dialogs (file, print and page set-up
// dialogs, the standard buttons) that the Swedish catalogue shipped with Qt
// leaves in English. Installed beside that catalogue while the program
// speaks Swedish; every text it does not know falls through to it.
class QtSwedishSupplement : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace brumeo
