#pragma once

// The climate-file choice of the upgrade of an old plan: the user picks a
// climate file of the program's climate folder, whose values then fill the
// climate columns of every period of the plan's time axis.

#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;

namespace brumeo {

class TValjNyTFil : public Dialog {
    Q_OBJECT
public:
    // ProgramDir: the program folder, whose "setup" folder holds the files.
    explicit TValjNyTFil(const QString &ProgramDir, QWidget *parent = nullptr);

    QLabel *Label1;       // "Nuvarande temperaturfil: "
    QLabel *Label2;       // the plan's current climate file
    QLabel *Label3;       // "Ny Temperaturfil"
    QComboBox *ComboBox1; // the climate files; a name may be typed
    QPushButton *Button1; // "Spara"
    QPushButton *Button2; // "Avbryt"
    QStatusBar *StatusBar1;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    // "Spara": reads the chosen file and rewrites the axis and the header.
    // The dialog closes with OK only when that succeeded.
    void Button1Click();

    QString programDir_;
    bool saved_ = false;
};

// The one instance, made when first used.
extern FormInstance<TValjNyTFil> ValjNyTFil;

// The climate-file choice of the upgrade (TDataModule2::ChooseClimateFile):
// shows ValjNyTFil; true only when it closes with a saved choice.
bool ChooseUpgradeClimateFile();

} // namespace brumeo
