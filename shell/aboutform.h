#pragma once

#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

class QLabel;
class QPushButton;

namespace brumeo {

// The About box: program name, version and where to turn for help. Shown
// without blocking the main window and kept out of the Window menu.
class TAboutForm : public Form {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);

    QLabel *Version = nullptr;      // the version text, set on every showing
    QLabel *SupportLabel = nullptr; // "Vid problem, kontakta" and the contact lines
    QPushButton *OKButton = nullptr;

protected:
    void FormShow() override;
};

extern FormInstance<TAboutForm> AboutForm;

} // namespace brumeo
