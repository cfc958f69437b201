#pragma once

// The two development-time planning windows: "Kulturdata" of line
// production (TMarvoKultForm, on one lane at a time, quantities typed in
// trays) and "Kulturdata för LP-planering" (TLpKultForm, on a house group
// or on all houses). Both are one design on their own data module
// (TMarvoData, TLpData): a crop header with the lane's LP lock and
// planned-until points, and pages of the crop's work rows, development
// times, the lane's planning grid, the batch list, the batch with its phase
// weeks and house rows, and the comments. The windows only show and
// collect: the rules are the module's (devplan/rules), the lane set-up,
// grid decisions, sorts and phase weeks are in devplan/rules too.

#include "crops/rules/batchesleft.h"
#include "crops/rules/cropformquestions.h"
#include "crops/rules/cropformrules.h"
#include "devplan/data/planningform.h"
#include "devplan/rules/lanesetup.h"
#include "devplan/rules/phaseweeks.h"
#include "lp/import/plantransfers.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

#include <QString>

#include <array>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace brumeo {

class DbCheckBox;
class DbComboBox;
class DbEdit;
class DbGrid;
class DbMemo;
class DbNavigator;
class MaskEdit;
class PageControl;
class PopupMenu;
class TDevData;
struct DbGridCellColors;
struct LaneHouses;

class TDevKultForm : public Form, public PlanningFormQuestions {
    Q_OBJECT
public:
    TDevKultForm(TDevData &Data, QWidget *parent = nullptr);
    ~TDevKultForm() override;

    TDevData &Data;
    bool LineProduction() const;

    // ---- Form state ----------------------------------------------------
    // The lane's houses, found when the form is shown.
    int RannHus = 0, RannSlask = 0, BarnHus = 0, BarnSlask = 0;
    BatchFilter OmgFilter = BatchFilter::Current; // the batch views' filter
    bool UtvRowCurrent = true;                    // the development-time rows' filter
    bool ShowLPColumns = false;                   // the planning grid's LP columns
    // The batch page's and the template's house choice, phases and house
    // rows, and the move-week texts on entry.
    CropFormHouses OmgHouses, MallHouses;
    std::array<QString, 2> MoveEntry;
    bool PhaseEditQuiet = false;

    // ---- Header ---------------------------------------------------------
    DbNavigator *DBNavigator1 = nullptr;
    DbEdit *DBEdit1 = nullptr;     // IDK
    DbEdit *KulturTyp = nullptr, *KrukTyp = nullptr, *Namn = nullptr;
    DbEdit *DBEdit37 = nullptr;    // HalPerRanna (line production)
    QComboBox *ComboBox1 = nullptr; // "Lista" (line production)
    DbEdit *MGKod = nullptr;       // (LP)
    DbCheckBox *ArealMinskn = nullptr; // (LP)
    DbComboBox *DBComboBox2 = nullptr; // LpLockTpkt
    DbComboBox *DBComboBox4 = nullptr; // LpLockFrom (line production)
    DbComboBox *DBComboBox3 = nullptr; // PlanTill
    QPushButton *Button28 = nullptr, *Button29 = nullptr, *Button30 = nullptr; // (LP)
    QPushButton *Button36 = nullptr;   // "Kalender"
    QPushButton *Button7 = nullptr;    // "1BK" (line production)
    QPushButton *Button10 = nullptr;   // "Fl", the crop move (line production)
    QPushButton *SpeedButton6 = nullptr; // "Visa alla kulturer"
    QLabel *StatusBar1 = nullptr;
    // Everything above the status line, scrolled when the window is small.
    QScrollArea *Contents = nullptr;
    PageControl *PageControl1 = nullptr;
    QWidget *PlanningPage = nullptr, *BatchesPage = nullptr, *BatchPage = nullptr,
            *LaneBatchPage = nullptr, *CommentPage = nullptr, *DevPage = nullptr,
            *TemplatePage = nullptr, *CropPage = nullptr, *SowingPage = nullptr,
            *LpDataPage = nullptr;

    // ---- Planning page --------------------------------------------------
    DbGrid *DBGrid7 = nullptr;
    DbNavigator *DBNavigator8 = nullptr;
    std::array<QPushButton *, 3> PlanFilter{}; // "Alla", "Aktuella", "Framtida"
    QPushButton *Button17 = nullptr;           // "Visa avvikande"
    QPushButton *Button4 = nullptr;            // "Visa LP" (line production)
    QPushButton *Button22 = nullptr;           // "Första ej planerade" (LP)
    QPushButton *SpeedButton9 = nullptr;       // "Fl"
    QPushButton *SpeedButton8 = nullptr;       // "Översikt"
    QPushButton *SpeedButton11 = nullptr;      // "Detalj"
    QPushButton *SpeedButton4 = nullptr;       // "alla" (line production)
    QPushButton *SpeedButton7 = nullptr;       // "X diagram"
    PopupMenu *PopupMenu1 = nullptr;

    // ---- Batch page -----------------------------------------------------
    // The start of the batch the page shows (DBEdit38 in line production,
    // DBEdit16 in the LP form).
    DbEdit *BatchStart = nullptr;
    // Line production: the batch page's view of the lane view's batch and
    // its rows. It shows the batch only while it is one of the current
    // crop's: a crop without batches (a new one) shows none rather than the
    // batch of the crop shown before.
    DataSource BatchPageSrc, BatchRowsPageSrc;
    void ShowCropsOwnBatch();
    // After a new batch: the start field gets the focus when the window
    // shows its batch page. False when it does not.
    bool FocusBatchStart();

    // ---- Batch list -----------------------------------------------------
    DbGrid *DBGrid3 = nullptr;
    DbNavigator *DBNavigator2 = nullptr;
    std::array<QPushButton *, 3> ListFilter{};
    QPushButton *SpeedButton5 = nullptr; // "Fl"

    // ---- Development times (line production) ----------------------------
    DbGrid *DBGrid1 = nullptr;
    DbNavigator *DBNavigator4 = nullptr;
    QLabel *DevInsertWeekLabel = nullptr;                 // the week the navigator's "+" adds
    QPushButton *Button24 = nullptr, *Button23 = nullptr; // "Alla", "Aktuella"
    QPushButton *Button21 = nullptr, *Button32 = nullptr; // "Ändra"
    QPushButton *SpeedButton19 = nullptr; // "Utv", the development-time chart
    QPushButton *SpeedButton2 = nullptr;  // the LP set-up (minimal-use) chart
    QLabel *MaxIncreaseLabel = nullptr, *MarketMinLabel = nullptr;
    std::array<QLabel *, 2> UnitLabels{};

    // ---- Crop page ------------------------------------------------------
    DbGrid *DBGrid2 = nullptr;          // work rows
    DbComboBox *DBComboBox1 = nullptr;  // the crop's gutter house (line production)
    QLabel *Edit1 = nullptr, *Edit2 = nullptr; // its gutters and net area
    DbEdit *DBEdit10 = nullptr;         // AntPerBratt (line production)

    // ---- Batch pages ----------------------------------------------------
    // Phases 1..3: start (2, 3: the move weeks), end, houses.
    std::array<MaskEdit *, 3> PhaseStart{}, PhaseEnd{}, HouseRow{};
    // LP: the page of the lane view's batch.
    std::array<MaskEdit *, 3> LanePhaseStart{}, LanePhaseEnd{}, LaneHouseRow{};
    // The unit of each page's Antal, by the shown batch's crop type: the
    // crop's batch, the lane view's batch.
    QLabel *CropQuantityUnit = nullptr, *LaneQuantityUnit = nullptr;
    DbGrid *DBGrid6 = nullptr; // rows of the lane view's batch
    DbGrid *DBGrid4 = nullptr; // LP: rows of the crop's batch
    DbGrid *DBGrid5 = nullptr; // LP: sowing adjustment
    std::array<QPushButton *, 3> SowingFilter{};

    // ---- Template -------------------------------------------------------
    std::array<MaskEdit *, 3> MallPhaseStart{}, MallPhaseEnd{}, MallHouseRow{};
    DbGrid *DBGrid10 = nullptr; // (LP) the template rows' season intervals

    // ---- Comments -------------------------------------------------------
    DbMemo *DBMemo1 = nullptr; // the crop's
    DbMemo *DBMemo4 = nullptr; // the lane's
    DbGrid *DBGrid8 = nullptr;
    std::array<QPushButton *, 3> CommentFilter{}; // (LP)
    QPushButton *BitBtn3 = nullptr; // "Skriv alla texter på kulturen" (line production)
    QPushButton *BitBtn1 = nullptr; // "LP indata" of the crop (line production)

    // ---- Routines -------------------------------------------------------
    void SetTypLabels();
    // The batch pages' quantity units for the current crop and the lane
    // view's batch.
    void ShowQuantityUnits();
    void SetOmgBtn();
    // The lane calculation of all the lane's batches after a batch change,
    // for the lane charts. What it reports (a lane overfilled, batches that
    // do not fit or name no house) is told when Asked (a chart button), and
    // otherwise only when it differs from what was told last.
    void UsedYtaSnabb(bool Asked = false);
    // The phase weeks of the crop's batch (TbOmg) and of the lane view's.
    void SkrivVeckoRad();
    void SkrivVeckoRadLP();
    void OmgHusRad();
    void VeckoRadOdl();
    void OdlHusRad();
    // The move weeks typed on the batch page taken into its batch
    // (TakeMoveWeeks): refused after a warning, or taken, changed or not.
    MovesTaken ValjVecka();
    // The batch the batch page shows (line production: the lane view's).
    Dataset &PhaseBatch();

    // Commands.
    void FilterBatches(BatchFilter Filter);
    void FilterDevRowsClick(bool Current);
    void Button17Click();
    void Button4Click();
    void Button22Click();
    // "Fl": Batches is the view whose current batch moves.
    void MoveBatch(Dataset &Batches);
    void Button10Click();
    void SortLane(bool ByCrop);
    void Button21Click();
    void Button32Click();
    // "Plan klar tom aktuell rad" and the LP form's lock buttons.
    void SetLanePoint(const char *Field, const QString &Value);
    // The lane's time points: posted on leaving their box.
    void LanePointExit();
    // Key commands of the grids; true when the key was a command.
    bool DBGrid7KeyDown(QKeyEvent &Key);
    bool DBGrid3KeyDown(QKeyEvent &Key);
    bool DBGrid1KeyDown(QKeyEvent &Key);
    bool DBGrid5KeyDown(QKeyEvent &Key);
    void DBGrid7ColEnter();
    // "Infoga omgång" and "Radera omgång" (Ctrl+I, Ctrl+D): the planning
    // navigator's insert, and its delete followed by its next.
    void InsertFromGrid();
    void DeleteFromGrid();
    void DBGrid1Enter();
    void DBGrid1Exit();
    void DBGrid7Colors(int Row, int Column, bool Selected, DbGridCellColors &Colors);
    void DBGrid5Colors(int Row, bool Selected, DbGridCellColors &Colors);
    // "Skördeöversikt" / "Såddöversikt" of the lane from today's week to
    // the week of the plan's last period.
    void PrintLaneOverview(bool Harvest);
    // "Sålista" / "Såplan-alla" (LP form): the period dialog, then the
    // sowing list of the periods chosen.
    void PrintSowingList(bool AllCrops);
    // "LP indata" (line production): the LP input data of the current crop.
    void PrintLpInput();
    // Chart buttons of the planning page, on the lane view's current
    // batch. Line production: "Översikt" / "Detalj" show the gutter,
    // nursery and total charts, "alla" the gutter, harvest and prognosis
    // charts; the LP form's "Översikt" / "Detalj" show the latter three.
    void ShowLaneUseCharts(bool Overview);
    void ShowLaneAndSalesCharts(bool Overview);
    // "1BK": the nursery chart of every batch, of all lanes, whose second
    // house row begins with "1BK"; the lane batch list is the lane's own
    // again afterwards, also when the drawing fails.
    void Button7Click();
    // The LP set-up chart shown, the development-time matrix computed with
    // its rows written, and the chart drawn from it.
    void SpeedButton2Click();
    // "X diagram": closes the charts the form's buttons show.
    void CloseCharts();
    // "Kör LP": the LP model of the plan written and solved.
    void MakeLPMatrix();
    // The visible charts drawn again for the batch the lane view shows.
    void RedrawVisibleCharts(const QString &Start, const QString &Slut, const QString &IDP,
                             bool Recomputed);
    // The caption's own text after the window's name.
    QString CaptionText() const;
    // The batch views read again and standing on batch Rnum after a change
    // of the order or of many batches.
    void ShowOrderChanged(int Rnum);

    // ---- LP commands (devkultformlp.cpp) ----------------------------------
    // "Läs LP-lösning": the solution read, then the batch views read again.
    void ReadLPClick();
    // After a solution is read (by any LP command): the batch views read
    // again and, in line production, the LP columns shown.
    void ShowLpSolution();
    // A move between the plan versions; the batch views are read again
    // whatever the answer, and after a move into the current plan the
    // lane's batch list and area use (line production).
    void TransferClick(PlanTransfer Kind);
    // The lane's LP window boxes: set a time point from the plan, today or
    // the marked batch ("Lp-låsning ..."), or go to the batch starting at
    // it ("Gå till ..."); line production only.
    void BuildLanePopups();
    void GoToLanePoint(const char *Field);

    // ---- Questions of the module's rules ----------------------------------
    NewBatchAnswer AskNewLaneBatch(TDevData &Data, Dataset &Batches) override;
    OrderAnswer AskBatchPlace(OrderMode Mode, int Proposal) override;
    OrderAnswer AskCropPlace(OrderMode Mode, int Proposal) override;
    bool BatchGridFocused() override;
    QString TemplatePhaseField(bool Start) override;
    void ShowBatchPhases(Dataset &CropBatch, Dataset &LaneBatch) override;
    void ShowTemplatePhases(Dataset &Odl) override;
    void StoreTemplateFields(Dataset &Odl) override;
    void ClearTemplateFields() override;

    std::vector<Dataset *> EditedDatasets() override;

protected:
    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    // Rows typed in the window's other datasets and not posted: asked
    // about (Yes posts, No drops them); false on Cancel.
    bool SettleTypedRows();
    void FormClose() override;

private:
    // The batch views read again and the batch page shown as stored, unless
    // one holds an edit not yet posted (↻, or batches written while the
    // grower was in another window).
    void ShowStoredBatches();
    BatchesLeft batchesLeft_{*this};

    void BuildHeader(QWidget *Panel);
    QWidget *BuildPlanningPage();
    QWidget *BuildBatchesPage();
    QWidget *BuildCropPage();
    QWidget *BuildDevPage();
    QWidget *BuildBatchPage(bool LaneView);
    QWidget *BuildTemplatePage();
    QWidget *BuildCommentPage();
    QWidget *BuildSowingPage();
    void ConnectModule();
    void ConnectCharts();
    void ConnectLpCommands();
    LaneHouses ChartHouses() const;
    // The gutter, nursery, harvest and prognosis charts, closed with the form.
    void CloseLaneCharts();
    // The minimal-use chart, while visible, from the matrix computed again.
    void RedrawMinimalUseChart();
    void SetLanguage();
    void ShowNotAvailable(const QString &Caption);
    // Names, beside the development-time navigator, the week its "+" adds.
    void ShowDevInsertWeek();
    void ShowPhaseRows(Dataset &Batch, std::array<MaskEdit *, 3> &Start,
                       std::array<MaskEdit *, 3> &End);
    bool StepTrays(Dataset &Batches, const QString &Field, bool Up);
    bool CopyDown(Dataset &Batches, const QString &Field);
    void MoveWeekEnter(int Move);
    // False when the move weeks typed are refused.
    bool MoveWeekExit(int Move);
    // The template's two move-row fields as their warnings name them, and
    // why the rows typed there are refused (empty when they are taken).
    std::array<QString, 2> TemplateMoveFields() const;
    QString TemplateMoveRowsRefused() const;
    void LaneHousesFound();
    void RepaintPlanning();
    // The LP buttons put into the header's command row from position At,
    // and the LP items of the planning grid's popup menu.
    void AddLpButtons(QHBoxLayout *Row, int At);
    void AddLpPopupItems();
    void RequeryBatchViews();
    // TmSStart of the lane view's batch; empty without one.
    QString MarkedBatchStart() const;

    // The development-time matrix of the crop shown, worked out once per
    // crop, so that what keeps the crop from having one is not told again
    // at each activation; nothing while the crop is a new one held below.
    void CalcShownCropMatrix();
    // A crop just made has no development times yet: its matrix is held
    // (and so the box saying so) until the grower leaves its code field or
    // turns to the development-time page, where the box names the code the
    // grower gave, not the proposed one about to be typed over.
    void ReleaseHeldMatrix();
    // Whether the recomputations of the matrix that come with other work
    // (the lane's area, the minimal-use chart) tell what keeps the shown
    // crop from having one: not for a crop being made, nor for one held.
    bool TellsCropMatrix() const;

    QString lastMatrixCrop_;
    Bookmark heldMatrixCrop_ = 0; // the new crop whose matrix waits; 0: none
    QStringList lastLaneReport_; // what the lane calculation told last
    // The development-time grid's column left last (-1: none noted).
    int devColumnLeft_ = -1;
};

class TMarvoKultForm : public TDevKultForm {
    Q_OBJECT
public:
    explicit TMarvoKultForm(QWidget *parent = nullptr);
};

class TLpKultForm : public TDevKultForm {
    Q_OBJECT
public:
    explicit TLpKultForm(QWidget *parent = nullptr);
};

extern FormInstance<TMarvoKultForm> MarvoKultForm;
extern FormInstance<TLpKultForm> LpKultForm;

} // namespace brumeo
