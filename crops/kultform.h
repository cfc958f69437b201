#pragma once

// "Kulturer": the grower's window for the crops of the current house
// group: the crop with its work rows, costs, lighting weeks, growing
// template and batches, on nine pages. Everything is edited through the
// main data module's datasets; the rules on them live in crops/rules.

#include "crops/costrows.h"
#include "crops/cropdialogs.h"
#include "crops/rules/batchesleft.h"
#include "crops/rules/cropformrules.h"
#include "crops/rules/formhouses.h"
#include "crops/rules/moveweeks.h"
#include "platform/db/datasource.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace brumeo {

class DbCheckBox;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbMemo;
class DbNavigator;
class MaskEdit;
class PageControl;
class PopupMenu;
struct DbGridCellColors;
struct WorkRowLayout;

class TKultForm : public Form, public CropDialogAnswers {
    Q_OBJECT
public:
    explicit TKultForm(QWidget *parent = nullptr);
    ~TKultForm() override;

    // The crop navigator and the dataset shown in the crop panel's mode
    // label follow this source: the crop, or the work rows or lighting
    // weeks while their grid has the focus. The batches follow it by crop.
    DataSource ActiveSource;
    DataSource ArbRadSrc, BelSrc, OdlRSrc, OmgRSrc, AllaOmgRSrc, MatSatsSrc, HusGrSrc;

    BatchFilter OmgFilterMode = BatchFilter::All;
    bool BatchGridEntered = false;
    // The house choice of the batch shown (house numbers, phase slots and
    // count, house-row texts) with the texts of its house-row and move
    // fields; kept by the batch rules, shown and edited here.
    CropFormHouses OmgHouses;
    // The same for the template shown.
    CropFormHouses OdlHouses;

    // Crop panel.
    DbEdit *DBEdit1 = nullptr;  // IDK
    DbEdit *DBEdit3 = nullptr;  // Namn
    DbEdit *DBEdit15 = nullptr; // KrukTyp
    DbEdit *DBEdit17 = nullptr; // MGKod
    DbCheckBox *AreaReduction = nullptr;
    DbMemo *CropComment = nullptr;                  // Kommentar
    DbLookupComboBox *DBLookupComboBox18 = nullptr; // HGrupp, locked
    QLabel *Label41 = nullptr;                      // its caption "Bana"
    QComboBox *ComboBox3 = nullptr;                 // crop type
    DbNavigator *DBNavigator1 = nullptr;
    QPushButton *Button1 = nullptr;      // "Kop"
    QPushButton *Button2 = nullptr;      // "Fl"
    QPushButton *Button3 = nullptr;      // "ändra Hg"
    QPushButton *SpeedButton1 = nullptr; // all crops
    QPushButton *BitBtn2 = nullptr;      // "Skriv kulturdata"
    QLabel *ModeLabel = nullptr;
    QLabel *StatusLabel = nullptr;

    PageControl *Pages = nullptr;
    QWidget *TabSheet9 = nullptr, *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet7 = nullptr,
            *TabSheet3 = nullptr, *TabSheet4 = nullptr, *TabSheet5 = nullptr, *TabSheet6 = nullptr,
            *TabSheet8 = nullptr;

    DbGrid *DBGrid8 = nullptr; // all batches (planning)
    DbGrid *DBGrid2 = nullptr; // work rows
    DbGrid *DBGrid1 = nullptr; // lighting weeks
    DbGrid *DBGrid5 = nullptr; // template rows
    DbGrid *DBGrid3 = nullptr; // batches of the crop
    DbGrid *DBGrid4 = nullptr; // rows of the batch
    DbGrid *DBGrid7 = nullptr; // rows of the batch, texts page
    DbNavigator *DBNavigator2 = nullptr, *DBNavigator3 = nullptr, *DBNavigator4 = nullptr,
                *DBNavigator6 = nullptr;

    // Filter buttons: [page]["Alla", "Aktuella", "Framtida"]; pages
    // "Planering", "Omgångar", "Omgång", "Text".
    std::array<std::array<QPushButton *, 3>, 4> FilterButtons{};

    // Batch page.
    DbEdit *DBEdit16 = nullptr;        // TmSStart
    DbEdit *DBEdit18 = nullptr;        // TmSSlut
    DbEdit *DBEdit19 = nullptr;        // Antal
    DbEdit *DBEdit30 = nullptr;        // Utfall
    DbEdit *DBEdit27 = nullptr;        // Plantor
    DbEdit *DBEdit33 = nullptr;        // Royalty
    DbEdit *DBEdit34 = nullptr;        // OmgDiv
    DbCheckBox *DBCheckBox2 = nullptr; // EgnaPlant
    DbCheckBox *DBCheckBox3 = nullptr; // IntSell
    // Quantity and yield captions and units of the crop type.
    QLabel *Label43 = nullptr, *Label57 = nullptr, *Label73 = nullptr, *Label48 = nullptr;
    QWidget *Panel21 = nullptr;                  // the batch's lighting periods
    std::array<DbEdit *, 6> BatchLighting{};     // TmSBel1b .. TmSBel3s
    std::array<MaskEdit *, 3> BatchPhaseStart{}; // rows 1..3 (2, 3: moves)
    std::array<MaskEdit *, 3> BatchPhaseEnd{};
    std::array<MaskEdit *, 3> BatchHouseRow{};
    QLabel *JustLabel = nullptr; // "Tidsjustering möjlig"
    DbEdit *DBEdit29 = nullptr;  // Bild
    // "€" (the price window) and the picture button of the pages "Omgång"
    // and "Text".
    std::array<QPushButton *, 2> PriceButtons{}, PictureButtons{};
    QPushButton *BitBtn1 = nullptr; // "Skriv omgångsdata", page "Omgång"
    QPushButton *BitBtn3 = nullptr; // "Skriv alla texter på kulturen", page "Text"

    // Template page.
    DbEdit *TemplateProduct = nullptr;
    std::array<DbEdit *, 6> TemplateLighting{}; // Bel1b .. Bel3s
    DbEdit *TemplateStart = nullptr, *TemplateEnd = nullptr;
    std::array<MaskEdit *, 3> TemplatePhaseStart{};
    std::array<MaskEdit *, 3> TemplatePhaseEnd{};
    std::array<MaskEdit *, 3> TemplateHouseRow{};
    QPushButton *Button13 = nullptr; // "Kolla mall mot omgångar"
    // Values a batch made from the template takes.
    DbEdit *TemplateOutcome = nullptr;                            // Utfall
    DbEdit *TemplatePlants = nullptr, *TemplateRoyalty = nullptr; // Plantor, Royalty
    DbEdit *TemplateSundry = nullptr;                             // OmgDiv
    DbEdit *TemplateMarketMin = nullptr, *TemplateMarketMax = nullptr;
    DbCheckBox *DBCheckBox4 = nullptr; // EgnaPlant
    DbCheckBox *DBCheckBox5 = nullptr; // IntSell
    QLabel *Label129 = nullptr, *Label130 = nullptr;
    QWidget *Panel20 = nullptr; // the template's lighting rows

    // Page "Text": the batch's start and end, with the handlers of the
    // batch page's fields.
    DbEdit *DBEdit2 = nullptr, *TextEnd = nullptr;

    PopupMenu *BatchMenu = nullptr;

    // Column of the template-row grid with the length of season interval
    // Interval (1..13), after the row number, the description, the harvest
    // mark and the interval's first and last period.
    static constexpr int TemplateLengthColumn(int Interval) { return 2 + 3 * Interval; }
    // The first column typed in a template row (the first interval's start).
    static constexpr int kTemplateFirstTypedColumn = 3;
    // Column of the harvest mark Sell in the batch-row grids.
    static constexpr int kBatchRowSellColumn = 3;

    void SetOmgBtn();
    void ShowCostUnits();
    void ActiveSourceStateChange();
    // Puts the filter on the batches of the crop (TbOmg) or, for the
    // planning page, on all batches (TbAllaOmg).
    void FilterBatches(BatchFilter Filter, bool Planning);
    void SkrivVeckoRad();
    void VeckoRadOdl();
    // The crop move of "Fl": the crop-order dialog, then the move.
    void MoveCrop();
    // The window Window gives is closed with this form (the area chart of
    // its batches); Window gives null while that window has not been made.
    void CloseWithForm(std::function<QWidget *()> Window);

    // The move weeks typed in phase rows 2 and 3 taken into the batch's
    // first two move points (a gap or a repeat closed), with its phases,
    // house rows and house choice (TakeTypedMoves): refused after a
    // warning, or taken, changed or not.
    TypedMovesTaken ValjVecka();
    // The batch's house rows built from its house choice and shown.
    void OmgHusRad();
    // The template's house rows shown: all (Row 0) or row Row (1..3).
    void OdlHusRad(int Row);
    // The template Odl stands on: its house choice read, its phase and
    // house rows shown.
    void ShowTemplate(Dataset &Odl);
    // What is typed in template house row Row (0..2) and in the move rows
    // goes into the template; false (after the warning) when refused.
    bool TakeTemplateHouseRow(int Row);
    // House row Row of the batch page (0..2) holds other text than the
    // houses shown for the batch.
    bool BatchHouseRowTyped(int Row) const;
    // The houses of Text, typed into house row Row of the batch page,
    // become that phase's in the batch's house choice, the batch put in
    // edit state (not posted). False after a warning when Text names no
    // house or a phase the batch lacks.
    bool TakeBatchHouseRow(int Row, const QString &Text);
    // The house choice of the batch in hand as stored, shown again.
    void ShowStoredBatchHouses();
    bool TakeTemplateMoves();
    // Escape cancels what is being typed: a control with a pending entry
    // undoes it itself, then the row that control edits is cancelled (a
    // template with the phase rows typed for it), then a new record is given
    // up; the window stays open. True when a row was cancelled; false
    // leaves Escape to the control and then the window.
    bool CancelRowByEscape();

    // Questions of the crop rules.
    CropFormHouses *Houses(Dataset &Batches) override;
    bool BatchGridFocused() override;
    bool RowGridFocused() override;
    bool CropFormActive() override;
    QString StartFieldText() override;
    void TakeTypedPhaseRows(Dataset &Batch) override;
    void StoreTemplateFields(Dataset &Odl) override;
    void WorkRowText(Dataset &ArbRad) override;
    // Commands on crops and batches (kultformcommands.cpp).
    QPushButton *SpeedButton6 = nullptr; // "K", page "Omgång"
    QPushButton *SpeedButton7 = nullptr; // "Del", page "Omgångar"
    QPushButton *SpeedButton8 = nullptr; // "K", page "Omgångar"
    QPushButton *SpeedButton9 = nullptr; // "K", page "Planering"
    // "Kop": the copy dialog, the crop's place, the batches' place, the copy.
    void Button1Click();
    // "Fl" of a batch page: the batch-order dialog, then the move.
    void MoveBatch(Dataset &Batches);
    // "K" of a batch page: a series of copies of the current batch.
    void CopyBatchSeries(Dataset &Batches);
    // "Del": the crop's batches that start in a range are deleted.
    void SpeedButton7Click();
    // Popup "Beräkna maxantal": offers the most plants the batch's houses hold.
    void Berknamaxantal1Click();
    // Batches written by a command of another window (the main data
    // module's BatchesChanged), or while the grower was in another window,
    // or ↻ pressed on a batch navigator: the batch views read them again and
    // stay on their batches, the batch page showing the phases and houses
    // as stored. Views with an edit not yet posted are left as they
    // are, so that nothing is posted over the newer rows.
    void ShowChangedBatches();
    // The houses were numbered anew (the main data module's
    // HouseNumbersChanged, after ShowChangedBatches): the batch page's house
    // rows are read again from its batch, whichever page shows, and the
    // template with its house rows, so that an edit afterwards takes the
    // houses as they now are numbered.
    void ShowRenumberedHouses();

signals:
    // "Visa Översiktsdiagram": the area chart of the whole growing for the
    // batch with Rnum OmgNr, its row Recnum, is asked for (or closed when it
    // is shown).
    void AreaChartAsked(int OmgNr, int Recnum, const QString &TmSStart, const QString &TmSSlut);
    // The test chart button: the area calculation for the batch with Rnum
    // OmgNr, its row Recnum, then the test chart.
    void TestChartAsked(int OmgNr, int Recnum);

public:
protected:
    void FormShow() override;
    void FormHide() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent &Event) override;
    bool event(QEvent *Event) override;

private:
    // The window's caption for the open plan.
    QString CaptionText() const;
    void BuildCropPanel(QWidget *panel);
    QWidget *BuildPlanningPage();
    QWidget *BuildWorkRowPage();
    QWidget *BuildCostPage(bool Sales);
    QWidget *BuildLightingPage();
    QWidget *BuildTemplatePage();
    QWidget *BuildBatchesPage();
    QWidget *BuildBatchPage();
    QWidget *BuildTextPage();
    QWidget *FilterRow(int Page);
    DbEdit *FieldEdit(QWidget *page, DataSource *source, const char *name, const char *field,
                      int width);
    QLabel *TextLabel(QWidget *page, const char16_t *Swedish, const char16_t *English,
                      QWidget *buddy);
    // A panel of the six lighting fields (begin and end of programmes 1..3).
    using TextPair = std::pair<const char16_t *, const char16_t *>;
    struct LightingFields {
        DataSource *Source;
        const char *const *Columns; // six
        const char *const *Names;   // six
        std::array<DbEdit *, 6> &Edits;
    };
    QWidget *LightingPanel(QWidget *page, const char *name, const LightingFields &Fields,
                           const TextPair &Begin, const TextPair &End, const char *RowCaption);
    DbCheckBox *FieldCheckBox(QWidget *page, DataSource *source, const char *name,
                              const char *field, const char16_t *Swedish, const char16_t *English);
    // Caption, field and unit (when there is one) from Column on in row Row.
    static void AmountRow(QGridLayout &Layout, int Row, QLabel *Caption, QWidget *Field,
                          QLabel *Unit, int Column = 0);
    // The captions of the template's two move fields (Swedish, English),
    // by which its warnings name them too.
    static const std::array<TextPair, 2> TemplateMoveCaptions;
    // The three phase rows; MoveCaptions, when given, name the move each
    // of rows 2 and 3 starts with.
    QGridLayout *PhaseRowsLayout(QWidget *page, std::array<MaskEdit *, 3> &starts,
                                 std::array<MaskEdit *, 3> &ends, std::array<MaskEdit *, 3> &houses,
                                 int width, const std::array<TextPair, 2> *MoveCaptions = nullptr);
    void ConnectHandlers();
    void ConnectRules();
    void ConnectCommands();
    // The move, copy (and on page "Omgångar" delete) buttons of batch page
    // 0 "Planering", 1 "Omgångar" or 2 "Omgång".
    QWidget *BatchCommandButtons(int Page);
    // A button of the crop header that, once open edits are settled, hands
    // the current batch to Ask.
    QWidget *ChartButton(QWidget *Panel, const char *Name, const char16_t *CaptionSv,
                         const char16_t *CaptionEn, std::function<void(const Dataset &)> Ask);
    // The two overview-chart buttons of the crop panel.
    QWidget *OverviewButton(QWidget *Panel);
    QWidget *TestChartButton(QWidget *Panel);
    void SetLanguage();
    // The task-type legend in the language and for the plan's production
    // type and mode, as typed digits name the steps.
    void ShowWorkStepLegend();
    void ShowWorkRows(const WorkRowLayout &Layout);

    // Exit checks of the batch page.
    bool StartExit();
    bool EndExit();
    bool BatchLightingExit(int Field);
    bool TemplateRowExit(DbEdit *Edit, int Field);
    // Whether the houses typed in house row Row (0..2) have a phase of the
    // batch or template with the move points Del to go to; if not, the
    // warning naming the field and the missing move is shown.
    bool HouseRowHasPhase(int Row, const QString &Text, const MovePoints &Del,
                          HouseRowsPlace Place);
    void PaintBatchRow(DbGrid &Grid, int Row, bool Selected, DbGridCellColors &Colors);
    void ShowStatus(const QString &Text);
    // The "€" and picture buttons of the page "Omgång" (Index 0) or "Text"
    // (1) (kultformpictures.cpp).
    QWidget *PriceAndPictureButtons(QWidget *Page, int Index);
    // The picture chooser from the batch's picture field and the batch-row
    // grid's Bild column.
    void ConnectPictureChooser();

    // The price view holds the price rows of the products of the crop
    // shown (of its batches and of the batch being typed), read again when
    // the crop changes or a batch takes a product it does not hold.
    void FollowCropPrices();
    // The batches of every crop on the planning page, read when the page is
    // first shown.
    void OpenPlanningBatches();
    struct CropPrices {
        QString group, crop;
        QSet<QString> products; // folded to lower case
    };
    CropPrices cropPrices_;

    QString endOnEnter_, hgOnEnter_;
    // The form lost the focus to a modal dialog of its own (a batch insert
    // asks two): coming back is no activation that ends a time adjustment.
    bool deactivatedForDialog_ = false;
    // Batches written while the grower was in another window are shown as
    // stored on coming back.
    BatchesLeft batchesLeft_{*this};
    std::vector<std::function<QWidget *()>> companions_;
    // OdlHouses holds the house choice of the template shown.
    bool odlHousesShown_ = false;
    // The template-row grid: RadNr of the row whose empty cell a key just
    // left (0: none); the grid is being moved by the form itself.
    int templateEmptyRowLeft_ = 0;
    bool templateStepping_ = false;
    CostUnitLabels costLabels_;
    std::array<QLabel *, 10> legend_{};
    // Texts of both languages applied by SetLanguage.
    struct Text {
        QWidget *Control;
        const char16_t *Swedish, *English;
        bool Hint = false;
    };
    std::vector<Text> texts_;
};

extern FormInstance<TKultForm> KultForm;

} // namespace brumeo
