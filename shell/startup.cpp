#include "shell/startup.h"

#include "area/allhouses.h"
#include "area/areaplan.h"
#include "area/calc/ytcalc.h"
#include "area/diagramchoice.h"
#include "area/odldiag.h"
#include "area/plotbatches.h"
#include "area/testytdiagram.h"
#include "area/valjplanomg.h"
#include "core/db/maindatamodule.h"
#include "core/db/schemamodule.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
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
#include "devplan/prognosis/calc/weekrowrules.h"
#include "devplan/prognosis/hamtabanprod.h"
#include "devplan/prognosis/valjmarvoprod.h"
#include "devplan/prognosis/valtosalj.h"
#include "devplan/prognosis/veckoprodform.h"
#include "devplan/rules/devplanrules.h"
#include "devplan/sammaantalform.h"
#include "devplan/utvcopyform.h"
#include "devplan/utvtiddelform.h"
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
#include "platform/ui/dbcontrols.h"
#include "platform/ui/monthcalendar.h"
#include "platform/ui/openedits.h"
#include "platform/ui/pagecontrol.h"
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
#include "shell/lpmenu.h"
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
#include "shell/printmenu.h"
#include "shell/productpicker.h"
#include "shell/questionsondemand.h"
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

// The windows still to be made on first use: their makers are dropped first
// when the program ends, so that nothing is made while it closes.
std::vector<std::function<void()>> &pendingMakers()
{
    static std::vector<std::function<void()>> makers;
    return makers;
}

// Made at once: the data modules and the main window.
template <class T, class... Args> void Create(T *&instance, Args &&...args)
{
    instance = new T(std::forward<Args>(args)...);
    createdInstances().push_back([&instance] {
        delete instance;
        instance = nullptr;
    });
}

// Each window made on first use, made (when it is not yet) and handed back.
std::vector<std::function<QWidget *()>> &firstUseWindows()
{
    static std::vector<std::function<QWidget *()>> windows;
    return windows;
}

// Made when first used, by Make (which also wires the new window to the
// others); freed with the rest, in the reverse order of making.
template <class T, class Maker> void OnFirstUse(FormInstance<T> &instance, Maker Make)
{
    instance.SetMaker([&instance, Make] {
        T *made = Make();
        createdInstances().push_back([&instance, made] {
            delete made;
            if (instance.Made() == made)
                instance = nullptr;
        });
        return made;
    });
    pendingMakers().push_back([&instance] { instance.SetMaker(nullptr); });
    firstUseWindows().push_back([&instance]() -> QWidget * { return instance.get(); });
}

template <class T> void OnFirstUse(FormInstance<T> &instance)
{
    OnFirstUse(instance, [] { return new T; });
}

// Shows a window, making it first when it has not been made yet.
template <class T> auto ShowCommand(FormInstance<T> &form)
{
    return [&form] {
        form->show();
        form->raise();
        form->activateWindow();
    };
}

// The print form, the printout settings window and the choice dialogs.
void CreatePrintForms()
{
    Create(Utskrifter, MastData->ADOConn);
    Utskrifter->ProgramFolder = StartDir;
    Utskrifter->DatabaseFile = [] { return DbFile; };
    OnFirstUse(UtskSetForm, [] { return new TUtskSetForm(*Utskrifter); });
    OnFirstUse(UtskrValForm);
    OnFirstUse(DagbokValForm);
    OnFirstUse(HSkrValForm);
    OnFirstUse(SpecArbValForm);
    OnFirstUse(YtUtskForm);
    OnFirstUse(UtskrVeckoValForm);
    OnFirstUse(UtskrVeckoValEnForm);
    OnFirstUse(VeckoBanValForm);
    OnFirstUse(BanUseValForm);
    OnFirstUse(VeckoProdValForm, MakeVeckoProdValForm);
    OnFirstUse(MarvoUtskForm, MakeMarvoUtskForm);
    ConnectPrintMenus(*MainForm);
}

// The module asks its planning window through Questions until the window
// is made and registers itself.
void AnswerForPlanningForm(TDevData &Module, PlanningFormQuestions &Questions)
{
    Module.SetForm(&Questions);
    createdInstances().push_back([&Module, &Questions] {
        if (&Module.Form() == &Questions)
            Module.SetForm(nullptr);
    });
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
    KData->LaneNormalPlants = [](int Days, int HarvestPeriod) {
        return CalcNormPlantor(*MarvoData, Days, HarvestPeriod);
    };
    QObject::connect(MastData, &TMastData::ConnectionClosing, MarvoData, [] {
        MarvoData->CloseAll();
        LpData->CloseAll();
    });
    const auto showHouseChoices = Reported([] {
        MarvoData->ShowChangedHouseChoices();
        LpData->ShowChangedHouseChoices();
    });
    QObject::connect(MastData, &TMastData::HouseNumbersChanged, MarvoData, showHouseChoices);
    QObject::connect(MastData, &TMastData::HouseChoicesStored, MarvoData, showHouseChoices);
    OnFirstUse(OmgInsLPForm);
    OnFirstUse(KltCopyLpForm);
    OnFirstUse(KltToFilForm);
    OnFirstUse(HamtaOmgForm);
    OnFirstUse(SammaAntalForm);
    OnFirstUse(KopieraTillForm);
    OnFirstUse(KopieraMallTillForm);
}

// The charts of line production, which the planning windows show, and the
// weekly prognosis window of the products with its pickers, on the
// line-production module's products and week rows (whose rules come first:
// they add the week rows' calculated fields).
void CreateLineProductionWindows()
{
    OnFirstUse(RannDiag, [] { return new TRannDiag(*MastData); });
    OnFirstUse(BKDiag, [] { return new TBKDiag(*MastData); });
    OnFirstUse(TotDiag, [] { return new TTotDiag(*MastData); });
    OnFirstUse(BrickDiag, [] { return new TBrickDiag(*MastData); });
    OnFirstUse(ProgProdDiag);
    OnFirstUse(UtvDiagram);
    OnFirstUse(LPDiag);
    auto *weekRules = new WeekRowRules(*MarvoData); // owned by the module
    OnFirstUse(ValjMarvoProd, [] { return new TValjMarvoProd(*MarvoData); });
    OnFirstUse(HamtaBanProd);
    OnFirstUse(ValToSalj);
    OnFirstUse(VeckoProdForm, [weekRules] { return new TVeckoProdForm(*MarvoData, *weekRules); });
}

// The planning windows of line production and LP planning, reached from
// "Utvecklingsdata" (the window of the plan's kind) and, in line
// production, the main window's "Planering".
void CreatePlanningForms()
{
    OnFirstUse(OmgBoundForm);
    OnFirstUse(OmgPrisForm);
    OnFirstUse(OmgPlantForm);
    OnFirstUse(OmgKultValForm);
    OnFirstUse(UtvCopyForm);
    OnFirstUse(UtvTidDelForm);
    OnFirstUse(MarvoKultForm);
    OnFirstUse(LpKultForm);
    static PlanningFormOnDemand<TMarvoKultForm> marvoQuestions(MarvoKultForm);
    static PlanningFormOnDemand<TLpKultForm> lpQuestions(LpKultForm);
    AnswerForPlanningForm(*MarvoData, marvoQuestions);
    AnswerForPlanningForm(*LpData, lpQuestions);
    // A new batch of the LP data: its start field gets the focus on the
    // batch page of the general crop form when that shows it, else on the
    // LP form's.
    QObject::connect(LpData, &TDevData::BatchInserted, LpData, [] {
        if (TKultForm *crops = KultForm.Made();
            crops && crops->isVisible() && crops->Pages->ActivePage() == crops->TabSheet6) {
            crops->DBEdit16->setFocus();
            return;
        }
        if (TLpKultForm *lp = LpKultForm.Made())
            lp->FocusBatchStart();
    });
    OnFirstUse(LPinfo);
    OnFirstUse(LPinst);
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

// The crop form: its batches follow its crop, and the crop rules ask it,
// from the start (until it is made, the main data module's crop source and
// an answerer stand in for it); the area chart, the prices and the picture
// viewer close with it.
void CreateCropForm()
{
    const QString cropKey = QStringLiteral("HGrupp;IDK");
    MastData->TbOmg.SetMasterSource(&MastData->KltSrc, cropKey, cropKey);
    static CropFormOnDemand questions(KultForm);
    RegisterCropForm(&questions);
    createdInstances().push_back([] { UnregisterCropForm(&questions); });
    OnFirstUse(KultForm, [] {
        auto *form = new TKultForm;
        form->CloseWithForm([]() -> QWidget * { return OdlDiag.Made(); });
        form->CloseWithForm([]() -> QWidget * { return TestYtdiagram.Made(); });
        form->CloseWithForm([]() -> QWidget * { return KultPris.Made(); });
        form->CloseWithForm([]() -> QWidget * { return FotoForm.Made(); });
        QObject::connect(form, &TKultForm::AreaChartAsked, form,
                         [](int OmgNr, int Recnum, const QString &TmSStart,
                            const QString &TmSSlut) {
                             if (OdlDiag->isVisible())
                                 OdlDiag->CloseForm();
                             else
                                 ShowAreaUseChart(MastData->Calc(), *OdlDiag, OmgNr, Recnum,
                                                  TmSStart, TmSSlut);
                         });
        QObject::connect(form, &TKultForm::TestChartAsked, form, [](int OmgNr, int Recnum) {
            UsedYtaSnabb(MastData->Calc(), OmgNr, Recnum);
            TestYtdiagram->show();
            TestYtdiagram->raise();
            TestYtdiagram->DrawDiagram();
        });
        return form;
    });
}

// The windows that show what the data modules announce. A window not made
// yet shows nothing, and reads what it shows when it is made; the house
// means of a posted house go into the plan's totals through the houses
// window, which is made for it.
void ConnectDataModules()
{
    QObject::connect(MastData, &TMastData::HouseScrolled, MastData, [] {
        if (TYtor *houses = Ytor.Made())
            houses->KalkVF();
    });
    QObject::connect(MastData, &TMastData::HousesChanged, MastData, [] { Ytor->CalcHusMedel(); });
    QObject::connect(MastData, &TMastData::HouseRulesStatus, MastData, [](const QString &text) {
        if (TYtor *houses = Ytor.Made())
            houses->ShowRulesStatus(text);
    });
    QObject::connect(MastData, &TMastData::TimeAxisRowsChanged, MastData, [](int rows) {
        if (TTidForm *timeAxis = TidForm.Made())
            timeAxis->ShowRowCount(rows);
    });
    TDataModule3 &loader = MastData->Loader();
    // Every load of the plan (budget, area planning, gross-margin stepping,
    // the house groups, LP optimisation) gives the caption of the open plan.
    QObject::connect(&loader, &TDataModule3::MainCaptionChanged, MainForm,
                     [](const QString &caption) { MainForm->setWindowTitle(caption); });
    QObject::connect(&loader, &TDataModule3::HouseGroupButtonShown, MainForm,
                     [](bool visible) { MainForm->ShowHouseGroupButton(visible); });
    // Batches written by another window (the sales import): the crop
    // windows show them.
    // The area planning stored house choices as its run goes on: the same,
    // without ending the run.
    for (const auto written : {&TMastData::BatchesChanged, &TMastData::HouseChoicesStored}) {
        QObject::connect(MastData, written, MastData, Reported([] {
                             if (TKultForm *crops = KultForm.Made())
                                 crops->ShowChangedBatches();
                         }));
        QObject::connect(MastData, written, MastData, Reported([] {
                             if (TStartForm *start = StartForm.Made())
                                 start->ShowChangedBatches();
                         }));
    }
    // The houses were numbered anew (the batches were announced as written
    // just before): the crop form reads the house choices of its batch page
    // and its template again.
    QObject::connect(MastData, &TMastData::HouseNumbersChanged, MastData, Reported([] {
                         if (TKultForm *crops = KultForm.Made())
                             crops->ShowRenumberedHouses();
                     }));
    // A running area planning walks the batches as they stood when it
    // started: batches written by a command or inserted in the crop form end
    // it. Other changes of the batch list (a delete or a move in the crop
    // form) are found when the planning takes its next step.
    const auto endAreaPlanning = Reported([] {
        if (TAreaPlanning *planning = AreaPlanning.Made())
            planning->BatchesChangedElsewhere();
    });
    QObject::connect(MastData, &TMastData::BatchesChanged, MastData, endAreaPlanning);
    QObject::connect(&CropEvents(), &CropRuleEvents::BatchInserted, MastData, endAreaPlanning);
    // Crop data, batches or houses changed after the area planning: the
    // main window offers it again.
    QObject::connect(&CropEvents(), &CropRuleEvents::AreasUnchecked, MainForm,
                     [] { MainForm->SetYtBtn(); });
    QObject::connect(MastData, &TMastData::AreasUnchecked, MainForm, [] { MainForm->SetYtBtn(); });
    // While the area chart shows, a batch change recomputes the area use
    // and redraws it.
    QObject::connect(&CropEvents(), &CropRuleEvents::BatchAreaChanged, MastData,
                     [](int Rnum, int Recnum, const QString &Start, const QString &Slut) {
                         TOdlDiag *chart = OdlDiag.Made();
                         if (!chart || !chart->isVisible())
                             return;
                         UsedYtaSnabb(MastData->Calc(), Rnum, Recnum);
                         chart->DrawDiagram(Start, Slut, Rnum, Recnum);
                     });
    // While the picture viewer shows, it follows the current batch or row.
    QObject::connect(&CropEvents(), &CropRuleEvents::PictureChanged, MastData,
                     Reported([](const QString &File) { FollowInPictureViewer(File); }));
}

// The program end that was in force before the windows were made; given
// back when they go.
std::function<void()> &EndBeforeForms()
{
    static std::function<void()> previous;
    return previous;
}

} // namespace

void CreateForms()
{
    AppStarted = false;
    // The order is binding: the main window comes first, so its creation
    // handler runs before any other form exists; the data modules that own
    // the plan's connection come before every form whose datasets use it.
    // The other windows are made when first used (shown, asked or reached
    // by a command); what wires them to the rest is given with their maker.
    // Printouts go to the preview window and the system's printers.
    SetDefaultPrintBackend([] { return std::make_shared<QtPrintBackend>(); });
    Create(MainForm);
    // "Abort" in an error box ends the program as File > Exit does, once the
    // work that showed the box is over: unsaved edits are asked about, the
    // windows close and the plan with them. Cancel at that question keeps
    // the program running as before the Abort.
    EndBeforeForms() = SetProgramEndHandler([] {
        if (TMainForm *main = MainForm)
            QMetaObject::invokeMethod(
                main,
                [main] {
                    if (!main->close())
                        CancelProgramEnd();
                },
                Qt::QueuedConnection);
    });
    // A command that reads the plan first settles what the open windows
    // hold, as the program's end does.
    SetOpenEditsSettler([] { return MainForm->SettleEditsBeforeChange(); });
    Create(MastData);
    // A renumbering of the houses settles the open windows' edits first.
    AttachHouseRules(*MastData, [] { return SettleOpenEdits(); });
    AttachTimeAxisRules(*MastData);
    AttachBatchRules(*MastData);
    AttachCropRules(*MastData);
    Create(DataModule2, MastData->ADOConn);
    DataModule2->ChooseClimateFile = ChooseUpgradeClimateFile;
    OnFirstUse(OmgDelOldForm);
    OnFirstUse(AboutForm);
    OnFirstUse(ValjKalenderForm);
    SetDatePicker([](QDate &date) {
        ValjKalenderForm->VPCalendar1->SetDate(date);
        if (ValjKalenderForm->ShowModal() != ModalResult::Ok)
            return false;
        date = ValjKalenderForm->VPCalendar1->Date();
        return true;
    });
    OnFirstUse(SettingsForm);
    OnFirstUse(SysForm);
    OnFirstUse(HusGruppForm);
    OnFirstUse(Ytor);
    OnFirstUse(TidForm);
    OnFirstUse(TidDelForm);
    OnFirstUse(ChTempForm, [] { return new TChTempForm(StartDir); });
    OnFirstUse(MonthDelForm);
    OnFirstUse(ValjNyTFil, [] { return new TValjNyTFil(StartDir); });
    Create(KData, *MastData);
    CreateDevelopmentTimeModules();
    OnFirstUse(OmgInsForm);
    OnFirstUse(OmgCopyForm);
    OnFirstUse(OmgCopyForm3);
    OnFirstUse(OmgDelForm);
    OnFirstUse(OmgSeqForm);
    OnFirstUse(KltCopyForm);
    OnFirstUse(KltSeqForm);
    OnFirstUse(ValjKlt);
    OnFirstUse(JPEGbild);
    OnFirstUse(Foto);
    OnFirstUse(FotoForm);
    OnFirstUse(ArbMomValForm);
    CreateCropForm();
    OnFirstUse(OmgFlyttForm);
    OnFirstUse(StartForm);
    CreatePlanningForms();
    OnFirstUse(KultPris);
    CreatePrintForms();
    OnFirstUse(Dagbok, [] { return new TDagbok(MastData->ADOConn); });
    OnFirstUse(ValjProd);
    OnFirstUse(PrisDelForm);
    OnFirstUse(PrisCopyForm);
    OnFirstUse(PrisForm);
    OnFirstUse(SalesLimitForm);
    OnFirstUse(PrisForm2);
    OnFirstUse(ValjMat);
    OnFirstUse(MatForm);
    OnFirstUse(MatGruppForm);
    OnFirstUse(ValjSats);
    OnFirstUse(MatSatsForm);
    // The area charts, drawing the calculation results of the open plan.
    OnFirstUse(OdlDiag, [] { return new TOdlDiag(MastData->Calc()); });
    OnFirstUse(TestYtdiagram, [] { return new TTestYtdiagram; });
    OnFirstUse(DiagramChoice);
    OnFirstUse(AllHouses, [] { return new TAllHouses(MastData->Calc()); });
    OnFirstUse(frmPlotBatches, [] { return new TfrmPlotBatches(MastData->Calc()); });
    OnFirstUse(ValjPlanOmg);
    OnFirstUse(AreaPlanning, [] {
        auto *form = new TAreaPlanning(MastData->Calc(), MastData->Loader(), MastData->ADOConn);
        form->OnClosed = [] { MainForm->SetYtBtn(); };
        form->OnRowsStored = [] { emit MastData->HouseChoicesStored(); };
        return form;
    });
    // The windows of one house group (lane), closed when the groups window
    // opens or changes the group in force.
    THusGruppForm::FormsClosedOnActivate() = {
        [] { return static_cast<Form *>(KultForm.Made()); },
        [] { return static_cast<Form *>(LpKultForm.Made()); },
        [] { return static_cast<Form *>(MarvoKultForm.Made()); },
        [] { return static_cast<Form *>(AreaPlanning.Made()); },
    };
    OnFirstUse(EAform, [] { return new TRateForm(RateTable::LabourEnergy); });
    OnFirstUse(ProcForm, [] { return new TRateForm(RateTable::Supplies); });
    OnFirstUse(ArbMomForm);
    OnFirstUse(RubForm);
    OnFirstUse(ArbInpForm);
    OnFirstUse(WorkForm);
    OnFirstUse(BudForm);
    OnFirstUse(BudRadDelForm);
    OnFirstUse(KplForm, [] { return new TKplForm(*BudForm); });
    OnFirstUse(BudSetForm);
    OnFirstUse(Form8, [] { return new TForm8(MastData->Calc()); });
    OnFirstUse(ValjKalk);
    Create(InData, MastData->ADOConn);
    OnFirstUse(SalesBatchForm);
    OnFirstUse(Felfiler);
    OnFirstUse(InSaleForm, [] {
        auto *form = new TInSaleForm;
        form->AskBatchPlace = [] { return OmgSeqForm->Ask(OrderMode::Insert, OmgSeqPos); };
        form->PlanChanged = [] { MainForm->SetYtBtn(); };
        return form;
    });
    OnFirstUse(ProdFormQuorvel);
    OnFirstUse(ProdForm);
    OnFirstUse(ValjPro3);
    OnFirstUse(KastValForm);
    CreateLineProductionWindows();
    MainForm->SetCommand(QStringLiteral("Prisform41"), ShowCommand(PrisForm));
    MainForm->SetCommand(QStringLiteral("Button7"), [] {
        if (PlanCheck())
            ShowCommand(PrisForm)();
    });
    MainForm->SetCommand(QStringLiteral("Frsljningsrestriktioner1"), ShowCommand(PrisForm2));
    MainForm->SetCommand(QStringLiteral("Foto1"), ShowCommand(JPEGbild));
    MainForm->SetCommand(QStringLiteral("SystInst"), ShowCommand(SysForm));
    MainForm->SetCommand(QStringLiteral("Dagbok1"), [] {
        if (PlanCheck())
            ShowCommand(Dagbok)();
    });
    MainForm->SetCommand(QStringLiteral("Material1"), ShowCommand(MatForm));
    MainForm->SetCommand(QStringLiteral("Materialgrupper1"), ShowCommand(MatGruppForm));
    MainForm->SetCommand(QStringLiteral("Materialsatser1"), ShowCommand(MatSatsForm));
    MainForm->SetCommand(QStringLiteral("Arbetsoenergipriser1"), ShowCommand(EAform));
    MainForm->SetCommand(QStringLiteral("Gdselmmytenhet1"), ShowCommand(ProcForm));
    MainForm->SetCommand(QStringLiteral("Arbetsmoment1"), ShowCommand(ArbMomForm));
    MainForm->SetCommand(QStringLiteral("Kulturstart1"), [] {
        if (!PlanCheck())
            return;
        ShowWaitText();
        ShowCommand(StartForm)();
    });
    MainForm->SetCommand(QStringLiteral("Kulturdata1"), [] {
        if (!PlanCheck())
            return;
        ShowWaitText();
        ShowCommand(KultForm)();
        // The wait is over once the window shows, shown before or not.
        ShowStatus(QString());
        MainForm->SetYtBtn();
    });
    // Budget: the budget form and the chart of accounts on the budget
    // form's datasets, and the budget settings; each needs an open plan.
    const auto withPlan = [](auto &form) {
        return [&form] {
            if (!PlanCheck())
                return;
            BudForm->OpenDatasets();
            ShowCommand(form)();
        };
    };
    MainForm->SetCommand(QStringLiteral("Budget1"), withPlan(BudForm));
    MainForm->SetCommand(QStringLiteral("Kontoplan1"), withPlan(KplForm));
    MainForm->SetCommand(QStringLiteral("Instllningar1"), withPlan(BudSetForm));
    // "Ytplanering" and the button "Ytor ej kontrollerade".
    const auto areaPlanning = [] {
        if (!PlanCheck() || !BatchCheck())
            return;
        AreaPlanning->YtPlan();
    };
    MainForm->SetCommand(QStringLiteral("Ytplanering1"), areaPlanning);
    MainForm->SetCommand(QStringLiteral("Button1"), areaPlanning);
    MainForm->SetCommand(QStringLiteral("Flyttaallaomgngariplan1"), [] {
        if (PlanCheck())
            ShowCommand(OmgFlyttForm)();
    });
    // Kultur > Bidragskalkyl: an open plan with batches.
    MainForm->SetCommand(QStringLiteral("Bidragskalkyl"), [] {
        if (PlanCheck() && BatchCheck())
            ShowCommand(Form8)();
    });
    MainForm->SetCommand(QStringLiteral("Inlsingfrnfrsljningssystem1"), [] {
        if (PlanCheck())
            ShowCommand(InSaleForm)();
    });
    // "Veckoprognos och produktion" and the main window's "Prognos".
    const auto weeklyPrognosis = [] {
        if (!PlanCheck())
            return;
        VeckoProdForm->OpenDatasets();
        ShowCommand(VeckoProdForm)();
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

std::size_t FirstUseWindowCount()
{
    return firstUseWindows().size();
}

QWidget *MakeFirstUseWindow(std::size_t Index)
{
    return Index < firstUseWindows().size() ? firstUseWindows()[Index]() : nullptr;
}

void DestroyForms()
{
    for (auto &dropMaker : pendingMakers())
        dropMaker();
    pendingMakers().clear();
    firstUseWindows().clear();
    // The plan's datasets close while every window still stands: closing
    // tells their sources and rules, which may reach a window.
    if (MastData) {
        try {
            MastData->CloseConn();
        } catch (...) {
            // The program ends: what a cancel rule could not undo was rolled
            // back with the connection's open transaction.
        }
    }
    auto &instances = createdInstances();
    while (!instances.empty()) {
        instances.back()();
        instances.pop_back();
    }
    SetProgramEndHandler(std::move(EndBeforeForms()));
    SetOpenEditsSettler(nullptr);
    AppStarted = false;
}

} // namespace brumeo
