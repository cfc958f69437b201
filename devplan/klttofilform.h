#pragma once

// "Skriv kultur till textfil": whether a crop file written from a planning
// form takes the crop's batches too ("Kopiera även omgångarna", kept from
// one use to the next), with the file's path in the status line.

#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace brumeo {

struct KltToFilAnswer {
    bool ok = false;
    bool WithBatches = false;
};

class TKltToFilForm : public Dialog {
    Q_OBJECT
public:
    explicit TKltToFilForm(QWidget *parent = nullptr);

    QCheckBox *CheckBox1 = nullptr;
    QLabel *StatusBar1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;

    KltToFilAnswer Ask(const QString &Path);
};

extern FormInstance<TKltToFilForm> KltToFilForm;

} // namespace brumeo
