#pragma once

// The two rate windows of the firm: "Arbets- och energipriser" (labour,
// fuel, electricity, CO2 and tractor rates, table EAPris) and "Priser på
// ytberoende förnödenheter" (supply costs per year and m², table ProcPris).
// Each edits its own dataset over the table, open while the window is shown;
// the rows follow the rate-table rules. Closing posts a pending row (a
// refused one keeps the window open) and reloads the rates the calculations
// read.

#include "core/rules/ratetablerules.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

class QLabel;

namespace brumeo {

class DbGrid;
class DbNavigator;

class TRateForm : public Form {
    Q_OBJECT
public:
    explicit TRateForm(RateTable Table, QWidget *parent = nullptr);

    Dataset Rates;
    DataSource RatesSource;
    DbNavigator *DBNavigator1 = nullptr;
    QLabel *ModeLabel = nullptr;
    DbGrid *DBGrid1 = nullptr;

protected:
    std::vector<Dataset *> EditedDatasets() override;
    void FormShow() override;
    void FormHide() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void SetLanguage();
    void ShowModeText();
    RateTable table_;
};

extern FormInstance<TRateForm> EAform;   // labour and energy rates
extern FormInstance<TRateForm> ProcForm; // area-dependent supply costs

} // namespace brumeo
