/*
 * A plain window that swaps the open plan's climate values for those of the climate file named in
 * the system settings. FormShow puts the plan's current file on a label and the settings' file on
 * the button. The button applies that file through ApplyClimateFile, showing each period in the
 * status bar while it works, then clears the status and shows the plan's file name again.
 */
#include "shell/climatefileform.h"

#include "core/db/schemamodule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/climatefiles.h"
#include "platform/ui/application.h"
#include "platform/ui/waitcursor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TChTempForm> ChTempForm;

TChTempForm::TChTempForm(const QString &ProgramDir, QWidget *parent)
    : Form(parent), programDir_(ProgramDir)
{
    setObjectName(QStringLiteral("ChTempForm"));
    setWindowTitle(QStringLiteral("Ändra temperaturfil "));
    auto *layout = new QVBoxLayout(this);
    for (const char *text :
         {"Under System/Systeminställningar väljs temperaturfil.   När en ny plan skapas hämtas "
          "medelutetemperaturer ",
          "för vald plats och lagras på respektive vecka på tidsaxeln. Dessa utomhustemperaturer "
          "kan "
          "bytas ut mot",
          "temperaturer för en annan ort.  Ändra då först temperaturfil i "
          "System/Systeminställningar "
          "och tryck sen",
          "på knappen nedan."})
        layout->addWidget(new QLabel(QString::fromUtf8(text), this));
    auto *currentRow = new QHBoxLayout;
    currentRow->addWidget(new QLabel(QStringLiteral("Nuvarande temperaturfil är"), this));
    Label5 = new QLabel(this);
    currentRow->addWidget(Label5);
    currentRow->addStretch();
    layout->addLayout(currentRow);
    Button1 = new QPushButton(this);
    layout->addWidget(Button1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
    connect(Button1, &QPushButton::clicked, this, Reported([this] { Button1Click(); }));
}

void TChTempForm::FormShow()
{
    // Read on every showing, since the settings' file may have been changed in
    // System/Systeminställningar while the window was hidden.
    Label5->setText(Gnd.Temperaturfil.str());
    Button1->setText(QStringLiteral("Ändra till ") + GlobSettings.Temperaturfil.str());
}

void TChTempForm::Button1Click()
{
    if (!DataModule2)
        return;
    ApplyClimateFile(DataModule2->Conn(), programDir_, GlobSettings.Temperaturfil.str(), false,
                     [this](const QString &period) { ShowStatusOn(*StatusBar1, period); });
    ShowStatusOn(*StatusBar1, QString());
    // Read back from the plan header rather than from the settings, so a change that did not take
    // still shows the old name.
    Label5->setText(Gnd.Temperaturfil.str());
}

} // namespace brumeo
