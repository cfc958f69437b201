#include "shell/startup.h"

#include "area/allhouses.h"
#include "area/areaplan.h"
#include "area/calc/ytcalc.h"
#include "area/diagramchoice.h"
#include "area/odldiag.h"
#include "area/plotbatches.h"
#include "area/valjplanomg.h"
#include "core/db/maindatamodule.h"
#include "core/db/schemamodule.h"
#include "core/model/planloader.h"
#include "core/rules/houserules.h"
#include "core/rules/timeaxisrules.h"
#include "crops/arbmomvalform.h"
#include "crops/foto.h"
#include "crops/kltcopyform.h"
#include "crops/kltseqform.h"
#include "crops/kultform.h"
#include "crops/kultpris.h"
#include "crops/omgcopyform.h"
#include "crops/omgdelform.h"
#include "crops/omgflyttform.h"
#include "crops/omginsform.h"
#include "crops/omgseqform.h"
#include "crops/rules/batchbuilder.h"
#include "crops/rules/batchrules.h"
#include "crops/rules/batchstate.h"
#include "crops/rules/cropruleevents.h"
#include "crops/rules/croprules.h"
#include "crops/startform.h"
#include "crops/valjklt.h"
#include "devplan/charts/lanecharts.h"
#include "devplan/charts/weekcharts.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/data/devtimematrix.h"
#include "devplan/devkultform.h"
#include "devplan/hamtaomgform.h"
#include "devplan/kltcopylpform.h"
#include "devplan/klttofilform.h"
#include "devplan/kopieramalltillform.h"
#include "devplan/kopieratillform.h"
#include "devplan/omginslpform.h"
#include "devplan/omgrangeforms.h"
#include "devplan/sammaantalform.h"
#include "devplan/prognosis/calc/weekrowrules.h"
#include "devplan/prognosis/hamtabanprod.h"
#include "devplan/prognosis/valjmarvoprod.h"
#include "devplan/prognosis/valtosalj.h"
#include "devplan/prognosis/veckoprodform.h"
#include "devplan/utvcopyform.h"
#include "devplan/utvtiddelform.h"
#include "devplan/rules/devplanrules.h"
#include "economy/budform.h"
#include "economy/budraddelform.h"
#include "economy/budsetform.h"
#include "economy/choseklk.h"
#include "economy/felfiler.h"
#include "economy/gmshow.h"
#include "economy/insaleform.h"
#include "economy/kastvalform.h"
#include "economy/kplform.h"
#include "economy/prodform.h"
#include "economy/prodformquorvel.h"
#include "economy/productwindows.h"
#include "economy/sales/indata.h"
#include "economy/salesbatchform.h"
#include "economy/saleslimitform.h"
#include "economy/valjpro3.h"
#include "lp/lpinfo.h"
#include "lp/lpinst.h"
#include "pictures/fotoform.h"
#include "pictures/jpegbild.h"
#include "platform/printengine/qtprintbackend.h"
#include "platform/ui/application.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/monthcalendar.h"
#include "print/choicedialogs.h"
#include "print/core/utskrifter.h"
#include "print/marvoutskform.h"
#include "print/utsksetform.h"
#include "shell/aboutform.h"
#include "shell/calcheadingsform.h"
#include "shell/calendarform.h"
#include "shell/climatefilechoice.h"
#include "shell/climatefileform.h"
#include "shell/dagbok.h"
#include "shell/dosimportcommands.h"
#include "shell/housegroupform.h"
#include "shell/housesform.h"
#include "shell/mainform.h"
#include "shell/materialgroupform.h"
#include "shell/materialpicker.h"
#include "shell/materialsetpicker.h"
#include "shell/materialsetwindow.h"
#include "shell/materialwindow.h"
#include "shell/menuchecks.h"
#include "shell/oldbudgetdialog.h"
#include "shell/olddatadialog.h"
#include "shell/pricecopyform.h"
#include "shell/pricedeleteform.h"
#include "shell/priceform.h"
#include "shell/lpmenu.h"
#include "shell/printmenu.h"
#include "shell/productpicker.h"
#include "shell/rateform.h"
#include "shell/salesrestrictionform.h"
#include "shell/settingsform.h"
#include "shell/systform.h"
#include "shell/timeaxisdeletionform.h"
#include "shell/timeaxisform.h"
#include "shell/workinginputdialog.h"
#include "shell/workingtimeform.h"
#include "shell/workstepform.h"

#include <QPushButton>

#include <functional>
#include <vector>

namespace brumeo {

bool AppStarted = false;

namespace {

// How to free each created instance, in creation order.
std::vector<std::function<void()>> &createdInstances()
{
    static std::vector<std::function<void()>> instances;
    return instances;
}

template <class T, class... Args> void Create(T *&instance, Args &&...args)
{
    instance = new T(std::forward<Args>(args)...);
    createdInstances().push_back([&instance] {
        delete instance;
        instance = nullptr;
    });
}

// The print form, the printout settings window and the choice dialogs.
void CreatePrintForms()
{
    Create(Utskrifter, MastData->ADOConn);
    Utskrifter->ProgramFolder = StartDir;
    Utskrifter->DatabaseFile = [] { return DbFile; };
    Create(UtskSetForm, *Utskrifter);
    Create(UtskrValForm);
    Create(DagbokValForm);
    Create(HSkrValForm);
    Create(SpecArbValForm);
    Create(YtUtskForm);
    Create(UtskrVeckoValForm);
    Create(UtskrVeckoValEnForm);
    Create(VeckoBanValForm);
    Create(BanUseValForm);
    Create(VeckoProdValForm);
    Create(MarvoUtskForm);
    ConnectPrintMenus(*MainForm);
}

// Before a command of one window writes batches: the edits of the other
// windows not yet posted are asked about (posted, dropped, or the command
// not run).
bool SettleEditsBeforeBatchCommand()
{
    return MainForm->SettleEditsBeforeChange();
}

// The data modules of the line-production and LP planning, with their
// rules, on the main data module's connection: they close with the plan.
// The general batch builder takes the lane's normal batch size from the
// line-production module.
void CreateDevelopmentTimeModules()
{
    Create(MarvoData, *MastData);
    AttachDevPlanRules(*MarvoData);
    Create(LpData, *MastData);
    AttachDevPlanRules(*LpData);
    KData->TemplateViews[QStringLiteral("MarvoData")] = &MarvoData->TbOdl;
    KData->TemplateViews[QStringLiteral("LpData")] = &LpData->TbOdl;
    KData->LaneNormalPlants = [](int Days) { return CalcNormPlantor(*MarvoData, Days); };
    QObject::connect(MastData, &TMastData::ConnectionClosing, MarvoData, [] {
        MarvoData->CloseAll();
        LpData->CloseAll();
    });
    Create(OmgInsLPForm);
    Create(KltCopyLpForm);
    Create(KltToFilForm);
    Create(HamtaOmgForm);
    Create(SammaAntalForm);
    Create(KopieraTillForm);
    Create(KopieraMallTillForm);
}

// The charts of line production, which the planning windows show, and the
// weekly prognosis window of the products with its pickers, on the
// line-production module's products and week rows (whose rules come first:
// they add the week rows' calculated fields).
void CreateLineProductionWindows()
{
    Create(RannDiag, *MastData);
    Create(BKDiag, *MastData);
    Create(TotDiag, *MastData);
    Create(BrickDiag, *MastData);
    Create(ProgProdDiag);
    Create(UtvDiagram);
    Create(LPDiag);
    auto *weekRules = new WeekRowRules(*MarvoData); // owned by the module
    Create(ValjMarvoProd, *MarvoData);
    Create(HamtaBanProd);
    Create(ValToSalj);
    Create(VeckoProdForm, *MarvoData, *weekRules);
    VeckoProdForm->SettleEdits = SettleEditsBeforeBatchCommand;
}

// The planning windows of line production and LP planning, reached from
// "Utvecklingsdata" (the window of the plan's kind) and, in line
// production, the main window's "Planering".
void CreatePlanningForms()
{
    Create(OmgBoundForm);
    Create(OmgPrisForm);
    Create(OmgPlantForm);
    Create(OmgKultValForm);
    Create(UtvCopyForm);
    Create(UtvTidDelForm);
    Create(MarvoKultForm);
    Create(LpKultForm);
    Create(LPinfo);
    Create(LPinst);
    ConnectLpMenu(*MainForm);
    const auto show = [](Form *form) {
        ShowWaitText();
        form->show();
        form->raise();
        form->activateWindow();
        MainForm->SetYtBtn();
    };
    MainForm->SetCommand(QStringLiteral("Kulturdata2"), [show] {
        if (!PlanCheck())
            return;
        if (Gnd.Linjeproduktion) {
            if (LaneCheck())
                show(MarvoKultForm);
        } else {
            show(LpKultForm);
        }
    });
    MainForm->SetCommand(QStringLiteral("Button14"), [show] {
        if (PlanCheck() && LaneCheck())
            show(MarvoKultForm);
    });
}

// The windows that show what the data modules announce.
void ConnectDataModules()
{
    QObject::connect(MastData, &TMastData::HouseScrolled, Ytor, &TYtor::KalkVF);
    QObject::connect(MastData, &TMastData::HousePosted, Ytor, &TYtor::CalcHusMedel);
    QObject::connect(MastData, &TMastData::HouseRulesStatus, Ytor, &TYtor::ShowRulesStatus);
    QObject::connect(MastData, &TMastData::TimeAxisRowsChanged, TidForm, &TTidForm::ShowRowCount);
    TDataModule3 &loader = MastData->Loader();
    QObject::connect(&loader, &TDataModule3::MainCaptionChanged, MainForm,
                     &QWidget::setWindowTitle);
    QObject::connect(&loader, &TDataModule3::HouseGroupButtonShown, MainForm->Button11,
                     &QWidget::setVisible);
    KultForm->CloseWithForm(OdlDiag);
    // Batches written by another window (the sales import): the crop
    // windows show them.
    QObject::connect(MastData, &TMastData::BatchesChanged, KultForm,
                     Reported([] { KultForm->ShowChangedBatches(); }));
    QObject::connect(MastData, &TMastData::BatchesChanged, StartForm,
                     Reported([] { StartForm->ShowChangedBatches(); }));
    // A running area planning walks the batches as they stood when it
    // started: batches written by a command or inserted in the crop form end
    // it. Other changes of the batch list (a delete or a move in the crop
    // form) are found when the planning takes its next step.
    QObject::connect(MastData, &TMastData::BatchesChanged, AreaPlanning,
                     Reported([] { AreaPlanning->BatchesChangedElsewhere(); }));
    QObject::connect(&CropEvents(), &CropRuleEvents::BatchInserted, AreaPlanning,
                     Reported([] { AreaPlanning->BatchesChangedElsewhere(); }));
    // While the area chart shows, a batch change recomputes the area use
    // and redraws it.
    QObject::connect(&CropEvents(), &CropRuleEvents::BatchAreaChanged, OdlDiag,
                     [](int Rnum, const QString &Start, const QString &Slut) {
                         if (!OdlDiag->isVisible())
                             return;
                         UsedYtaSnabb(MastData->Calc(), Rnum);
                         OdlDiag->DrawDiagram(Start, Slut, Rnum);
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
    // Printouts go to the preview window and the system's printers.
    SetDefaultPrintBackend([] { return std::make_shared<QtPrintBackend>(); });
    Create(MainForm);
    Create(MastData);
    AttachHouseRules(*MastData);
    AttachTimeAxisRules(*MastData);
    AttachBatchRules(*MastData);
    AttachCropRules(*MastData);
    Create(DataModule2, MastData->ADOConn);
    Create(OmgDelOldForm);
    Create(AboutForm);
    Create(ValjKalenderForm);
    SetDatePicker([](QDate &date) {
        ValjKalenderForm->VPCalendar1->SetDate(date);
        if (ValjKalenderForm->ShowModal() != ModalResult::Ok)
            return false;
        date = ValjKalenderForm->VPCalendar1->Date();
        return true;
    });
    Create(SettingsForm);
    Create(SysForm);
    Create(HusGruppForm);
    Create(Ytor);
    Create(TidForm);
    Create(TidDelForm);
    Create(ChTempForm, StartDir);
    Create(MonthDelForm);
    Create(ValjNyTFil, StartDir);
    Create(KData, *MastData);
    CreateDevelopmentTimeModules();
    Create(OmgInsForm);
    Create(OmgCopyForm);
    Create(OmgCopyForm3);
    Create(OmgDelForm);
    Create(OmgSeqForm);
    Create(KltCopyForm);
    Create(KltSeqForm);
    Create(ValjKlt);
    Create(JPEGbild);
    Create(Foto);
    Create(FotoForm);
    Create(ArbMomValForm);
    Create(KultForm);
    Create(OmgFlyttForm);
    OmgFlyttForm->SettleEdits = SettleEditsBeforeBatchCommand;
    Create(StartForm);
    CreatePlanningForms();
    Create(KultPris);
    KultForm->CloseWithForm(KultPris);
    KultForm->CloseWithForm(FotoForm);
    // While the picture viewer shows, it follows the current batch or row.
    QObject::connect(&CropEvents(), &CropRuleEvents::PictureChanged, FotoForm,
                     Reported([](const QString &File) { FollowInPictureViewer(File); }));
    CreatePrintForms();
    Create(Dagbok, MastData->ADOConn);
    DataModule2->ChooseClimateFile = ChooseUpgradeClimateFile;
    Create(ValjProd);
    Create(PrisDelForm);
    Create(PrisCopyForm);
    Create(PrisForm);
    Create(SalesLimitForm);
    Create(PrisForm2);
    Create(ValjMat);
    Create(MatForm);
    Create(MatGruppForm);
    Create(ValjSats);
    Create(MatSatsForm);
    // The area charts, drawing the calculation results of the open plan.
    Create(OdlDiag, MastData->Calc());
    QObject::connect(KultForm, &TKultForm::AreaChartAsked, OdlDiag,
                     [](int OmgNr, const QString &TmSStart, const QString &TmSSlut) {
                         if (OdlDiag->isVisible())
                             OdlDiag->CloseForm();
                         else
                             ShowAreaUseChart(MastData->Calc(), *OdlDiag, OmgNr, TmSStart, TmSSlut);
                     });
    Create(DiagramChoice);
    Create(AllHouses, MastData->Calc());
    Create(frmPlotBatches, MastData->Calc());
    Create(ValjPlanOmg);
    Create(AreaPlanning, MastData->Calc(), MastData->Loader(), MastData->ADOConn);
    AreaPlanning->OnClosed = [] { MainForm->SetYtBtn(); };
    Create(EAform, RateTable::LabourEnergy);
    Create(ProcForm, RateTable::Supplies);
    Create(ArbMomForm);
    Create(RubForm);
    Create(ArbInpForm);
    Create(WorkForm);
    Create(BudForm);
    Create(BudRadDelForm);
    Create(KplForm, *BudForm);
    Create(BudSetForm);
    Create(Form8, MastData->Calc());
    Create(ValjKalk);
    Create(InData, MastData->ADOConn);
    Create(SalesBatchForm);
    Create(Felfiler);
    Create(InSaleForm);
    InSaleForm->AskBatchPlace = [] { return OmgSeqForm->Ask(OrderMode::Insert, OmgSeqPos); };
    InSaleForm->PlanChanged = [] { MainForm->SetYtBtn(); };
    InSaleForm->SettleEdits = SettleEditsBeforeBatchCommand;
    Create(ProdFormQuorvel);
    Create(ProdForm);
    Create(ValjPro3);
    Create(KastValForm);
    CreateLineProductionWindows();
    const auto show = [](Form *form) {
        return [form] {
            form->show();
            form->raise();
            form->activateWindow();
        };
    };
    MainForm->SetCommand(QStringLiteral("Prisform41"), show(PrisForm));
    MainForm->SetCommand(QStringLiteral("Button7"), [show] {
        if (PlanCheck())
            show(PrisForm)();
    });
    MainForm->SetCommand(QStringLiteral("Frsljningsrestriktioner1"), show(PrisForm2));
    MainForm->SetCommand(QStringLiteral("Foto1"), show(JPEGbild));
    MainForm->SetCommand(QStringLiteral("SystInst"), show(SysForm));
    MainForm->SetCommand(QStringLiteral("Dagbok1"), [show] {
        if (PlanCheck())
            show(Dagbok)();
    });
    MainForm->SetCommand(QStringLiteral("Material1"), show(MatForm));
    MainForm->SetCommand(QStringLiteral("Materialgrupper1"), show(MatGruppForm));
    MainForm->SetCommand(QStringLiteral("Materialsatser1"), show(MatSatsForm));
    MainForm->SetCommand(QStringLiteral("Arbetsoenergipriser1"), show(EAform));
    MainForm->SetCommand(QStringLiteral("Gdselmmytenhet1"), show(ProcForm));
    MainForm->SetCommand(QStringLiteral("Arbetsmoment1"), show(ArbMomForm));
    MainForm->SetCommand(QStringLiteral("Kulturstart1"), [show] {
        if (!PlanCheck())
            return;
        ShowWaitText();
        show(StartForm)();
    });
    MainForm->SetCommand(QStringLiteral("Kulturdata1"), [show] {
        if (!PlanCheck())
            return;
        ShowWaitText();
        show(KultForm)();
        MainForm->SetYtBtn();
    });
    // Budget: the budget form and the chart of accounts on the budget
    // form's datasets, and the budget settings; each needs an open plan.
    const auto withPlan = [show](Form *form) {
        return [show, form] {
            if (!PlanCheck())
                return;
            BudForm->OpenDatasets();
            show(form)();
        };
    };
    MainForm->SetCommand(QStringLiteral("Budget1"), withPlan(BudForm));
    MainForm->SetCommand(QStringLiteral("Kontoplan1"), withPlan(KplForm));
    MainForm->SetCommand(QStringLiteral("Instllningar1"), withPlan(BudSetForm));
    // "Ytplanering" and the button "Ytor ej kontrollerade".
    const auto areaPlanning = [] {
        if (PlanCheck() && BatchCheck())
            AreaPlanning->YtPlan();
    };
    MainForm->SetCommand(QStringLiteral("Ytplanering1"), areaPlanning);
    MainForm->SetCommand(QStringLiteral("Button1"), areaPlanning);
    MainForm->SetCommand(QStringLiteral("Flyttaallaomgngariplan1"), [show] {
        if (PlanCheck())
            show(OmgFlyttForm)();
    });
    // Kultur > Bidragskalkyl: an open plan with batches.
    MainForm->SetCommand(QStringLiteral("Bidragskalkyl"), [show] {
        if (PlanCheck() && BatchCheck())
            show(Form8)();
    });
    MainForm->SetCommand(QStringLiteral("Inlsingfrnfrsljningssystem1"), [show] {
        if (PlanCheck())
            show(InSaleForm)();
    });
    // "Veckoprognos och produktion" and the main window's "Prognos".
    const auto weeklyPrognosis = [show] {
        if (!PlanCheck())
            return;
        VeckoProdForm->OpenDatasets();
        show(VeckoProdForm)();
    };
    MainForm->SetCommand(QStringLiteral("Veckoprognosochproduktion1"), weeklyPrognosis);
    MainForm->SetCommand(QStringLiteral("Button16"), weeklyPrognosis);
    // "Produkter och arbete": the product window of the plan's kind.
    MainForm->SetCommand(QStringLiteral("Prisform3"), [] {
        if (PlanCheck())
            ShowProductWindow();
    });
    MainForm->SetCommand(QStringLiteral("ImportDosplan1"), ImportDosplan1Click);
    MainForm->SetCommand(QStringLiteral("Importerakulturdatafrndos1"),
                         Importerakulturdatafrndos1Click);
    ConnectDataModules();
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
