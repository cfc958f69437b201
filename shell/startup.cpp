#include "shell/startup.h"

#include "core/chtempform.h"
#include "core/climatefiles.h"
#include "core/climatehooks.h"
#include "core/datamodule2.h"
#include "core/houserules.h"
#include "core/timeaxisrules.h"
#include "core/datamodule3.h"
#include "core/globsettings.h"
#include "core/mastdata.h"
#include "core/monthdel.h"
#include "core/omgdelold.h"
#include "core/valjnytfil.h"
#include "platform/db/silentabort.h"
#include "core/planheader.h"
#include "shell/aboutform.h"
#include "shell/mainform.h"
#include "shell/husgrupp.h"
#include "shell/settings.h"
#include "shell/valjdag.h"
#include "shell/tiddelform.h"
#include "shell/tidform.h"
#include "shell/ytor.h"

#include <QPushButton>

#include <functional>
#include <vector>

namespace brumeo {

bool AppStarted = false;
QString StartDir;

namespace {

// How to free each created instance, in creation order.
std::vector<std::function<void()>> &createdInstances()
{
    static std::vector<std::function<void()>> instances;
    return instances;
}

template <class T, class... Args>
void Create(T *&instance, Args &&...args)
{
    instance = new T(std::forward<Args>(args)...);
    createdInstances().push_back([&instance] {
        delete instance;
        instance = nullptr;
    });
}

} // namespace

void CreateForms()
{
    AppStarted = false;
    // The order is binding: the main window comes first, so its creation
    // handler runs before any other form exists; the data modules that own
    // the plan's connection come before every form whose datasets use it.
    // Forms of later parts of the program take their place in this list.
    Create(MainForm);
    Create(MastData);
    AttachHouseRules(*MastData);
    AttachTimeAxisRules(*MastData);
    HouseRulesHook.KalkVF = [] {
        if (AppStarted && Ytor)
            Ytor->KalkVF();
    };
    HouseRulesHook.CalcHusMedel = [] {
        if (Ytor)
            Ytor->CalcHusMedel();
    };
    Create(DataModule2, MastData->ADOConn);
    Create(OmgDelOldForm);
    Create(AboutForm);
    Create(ValjKalenderForm);
    Create(SettingsForm);
    Create(HusGruppForm);
    Create(Ytor);
    Create(TidForm);
    Create(TidDelForm);
    Create(ChTempForm, StartDir);
    Create(MonthDelForm);
    Create(ValjNyTFil, StartDir);
    InstallClimateHooks(StartDir, DataModule2);
    // A new plan's time axis is made from the climate file of the settings.
    PlanLifeHook.readClimateFile = [] {
        double latitude = 0;
        double longitude = 0;
        if (!ReadClimateCsv(StartDir, GlobSettings.Temperaturfil.str(), latitude, longitude))
            throw SilentAbort{}; // the reader has said why
    };
    PlanLifeHook.appendAxisRow = [](int Code, bool first) {
        return AppendNewAxisRow(MastData->ADOConn, Code, first);
    };
    // An older plan is brought up to date when its header is read.
    PlanHeaderHook.upgradePlan = [] {
        if (DataModule2)
            DataModule2->CheckNyaTab();
    };
    PlanLoaderHook.SetMainCaption = [](const QString &caption) {
        if (MainForm)
            MainForm->setWindowTitle(caption);
    };
    PlanLoaderHook.ShowHouseGroupButton = [](bool visible) {
        if (MainForm)
            MainForm->Button11->setVisible(visible);
    };
    AppStarted = true;
}

void DestroyForms()
{
    auto &instances = createdInstances();
    while (!instances.empty()) {
        instances.back()();
        instances.pop_back();
    }
    AppStarted = false;
}

} // namespace brumeo
