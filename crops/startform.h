#pragma once

// "Kulturstart": a period chosen on the time axis lists every batch of the
// current house group that starts in it, with its quantity in plants and
// trays, its phases and houses and its rows; the quantity, the two move
// weeks, the houses of the first three phases, the rows' time points and
// outcome can be changed, and are posted through the batch data rules. The
// batch's crop, its work rows and its costs are shown read-only. The form
// works on datasets of its own on the plan's connection.

#include "crops/costrows.h"
#include "crops/rules/batchesleft.h"
#include "crops/rules/cropformquestions.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

#include <QString>

#include <array>
#include <vector>

class QLabel;

namespace brumeo {

class DbEdit;
class DbGrid;
class MaskEdit;
class PageControl;

class TStartForm : public Form {
    Q_OBJECT
public:
    explicit TStartForm(QWidget *parent = nullptr);
    ~TStartForm() override;

    Dataset TbStartTid, TbStartKlt, TbStartArbRad, TbStartOmg, TbStartOmgR;
    // The material sets, whose names the cost pages show beside their codes.
    Dataset TbStartMatSats;
    DataSource TidSrc, KltSrc, ArbRadSrc, OmgSrc, OmgRSrc;

    PageControl *Pages = nullptr;
    QWidget *TabOmgangar = nullptr, *TabOmgang = nullptr, *TabMoment = nullptr,
            *TabProdCost = nullptr, *TabSalesCost = nullptr;
    DbGrid *DBGrid1 = nullptr; // periods of the time axis
    DbGrid *DBGrid2 = nullptr; // work rows of the crop
    DbGrid *DBGrid3 = nullptr; // batches starting in the period
    DbGrid *DBGrid4 = nullptr; // rows of the batch
    // Phase lines 1..3: start, end and houses. PhaseStart[1] and
    // PhaseStart[2] are the two move weeks (the only editable starts).
    std::array<MaskEdit *, 3> PhaseStart{}, PhaseEnd{}, HouseRow{};
    DbEdit *StartEdit = nullptr, *EndEdit = nullptr; // TmSStart, TmSSlut
    DbEdit *CropCode = nullptr, *CropName = nullptr; // the batch's crop
    QLabel *QuantityUnit = nullptr; // the unit of the batch's Antal, by its crop's type

    // The phase lines, the house rows (Row 0: all, else that row only) of
    // the shown batch.
    void SkrivVeckoRad();
    void OmgHusRad(int Row);
    // The move weeks typed become the batch's; false, after a warning, when
    // the rule of a batch's time points refuses them.
    bool ValjVecka();
    // House row Row (0..2) typed becomes the houses of that phase.
    void ValjHus(int Row);
    // The cost units and the quantity's unit of the shown batch's crop.
    void ShowCostUnits();
    // Batches written by a command of another window: the batches and rows
    // read again, staying on the batch shown (unless an edit is pending).
    void ShowChangedBatches();

protected:
    std::vector<Dataset *> EditedDatasets() override;
    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    QWidget *BuildBatchesPage();
    QWidget *BuildBatchPage();
    QWidget *BuildWorkRowsPage();
    QWidget *BuildCostPage(bool Sales);
    void AttachEvents();
    void BatchShown();
    void BeforePost(Dataset &Omg);
    void CalcBatch(Dataset &Omg);
    void CalcRow(Dataset &Rad);
    void SetLanguage();
    bool HasBatch() const;

    CropFormHouses houses_;
    std::array<QString, 3> houseEntry_;
    std::array<QString, 2> moveEntry_;
    struct Text {
        QWidget *widget;
        const char *sv, *en;
    };
    std::vector<Text> texts_;
    CostUnitLabels costLabels_;
    // Today's period (PlanViewPeriodText) when the window last went to it;
    // empty after a showing.
    QString todaysPeriod_;
    // Batches written while the grower was in another window are shown as
    // stored on coming back.
    BatchesLeft batchesLeft_{*this};
};

extern FormInstance<TStartForm> StartForm;

} // namespace brumeo
