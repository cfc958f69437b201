#pragma once

// The window "Ändra temperaturfil ": rewrites the climate columns of the
// open plan's whole time axis from the climate file chosen in the system
// settings, and makes that file the plan's.

#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

class QLabel;
class QPushButton;
class QStatusBar;

namespace brumeo {

class TChTempForm : public Form {
    Q_OBJECT
public:
    // ProgramDir: the program folder, whose "setup" folder holds the files.
    explicit TChTempForm(const QString &ProgramDir, QWidget *parent = nullptr);

    QLabel *Label5;       // the plan's climate file
    QPushButton *Button1; // "Ändra till " + the settings' climate file
    QStatusBar *StatusBar1;

    // The button: reads the settings' climate file, rewrites the axis and
    // the header, shows the new name. Nothing changes when it fails.
    void Button1Click();

protected:
    void FormShow() override;

private:
    QString programDir_;
};

// The one instance, made when first used.
extern FormInstance<TChTempForm> ChTempForm;

} // namespace brumeo
