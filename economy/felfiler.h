#pragma once

// "Felfiler": shows one error file of the sales import, read only, with
// its file name as the caption. Escape closes it as "Stäng" does.

#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

class QPlainTextEdit;
class QPushButton;

namespace brumeo {

class TFelfiler : public Form {
    Q_OBJECT
public:
    explicit TFelfiler(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button1 = nullptr; // "Stäng"

    // Loads the file (Windows-1252) and shows the viewer; false, with a
    // message, when it cannot be read.
    bool ShowFile(const QString &Path);

    void Button1Click();

protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent &event) override;
};

extern FormInstance<TFelfiler> Felfiler;

} // namespace brumeo
