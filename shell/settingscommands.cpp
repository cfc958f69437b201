// Main-menu commands that open the settings windows of the open plan.

#include "shell/mainform.h"

#include "core/db/maindatamodule.h"
#include "shell/housegroupform.h"
#include "shell/settingsform.h"

namespace brumeo {

void TMainForm::Grunddata1Click()
{
    if (!SettingsForm)
        return;
    SettingsForm->show();
    SettingsForm->raise();
    SettingsForm->activateWindow();
}

void TMainForm::Husgrupper1Click()
{
    if (!HusGruppForm)
        return;
    if (MastData && MastData->ADOConn.isOpen()) {
        MastData->TbHus.Open();
        MastData->TbHusGr.Open();
        MastData->TbHusGHus.Open();
    }
    HusGruppForm->show();
    HusGruppForm->raise();
    HusGruppForm->activateWindow();
}

} // namespace brumeo
