// Main-menu commands that open the settings windows of the open plan.

#include "shell/mainform.h"

#include "core/mastdata.h"
#include "shell/husgrupp.h"
#include "shell/settings.h"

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
