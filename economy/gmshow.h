#pragma once

// "Bidragskalkyl per kulturomgång": the gross-margin calculation of one
// batch of the current house group: its income and costs per production
// unit, bar charts of labour, energy and sales over its periods, its area
// time and margin per area-time unit, its yield and the unit prices by
// quality. The navigator, Page Up/Down, Home, End and the batch chooser step
// through the batches (economy/calc/gmstepping.h); the texts come from
// economy/calc/gmdisplay.h.

#include "economy/calc/gmdisplay.h"
#include "economy/calc/gmstepping.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace brumeo {

class Chart;
class BarSeries;
class DbEdit;

class TForm8 : public Form {
    Q_OBJECT
public:
    explicit TForm8(CalcState &State, QWidget *parent = nullptr);

    // The batches of the current house group, by Rnum.
    Dataset TableOmg;
    DataSource DataSource1;

    DbNavigator *DBNavigator1 = nullptr;
    QPushButton *SpeedButton1 = nullptr; // "Välj kulturomgång"
    QPushButton *BitBtn1 = nullptr;      // "Skriv ut kalkyl"
    QPushButton *SpeedButton2 = nullptr; // "Räkna om"
    DbEdit *EditIDK = nullptr, *EditID = nullptr, *EditOmgNr = nullptr, *EditIDP = nullptr;
    QLabel *Label1 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QTableWidget *Grid1 = nullptr;
    Chart *Chart1 = nullptr; // energy: Series3 (lighting) and Series4 (heat), stacked
    Chart *Chart2 = nullptr; // labour: Series1
    Chart *Chart3 = nullptr; // sales: Series2
    BarSeries *Series1 = nullptr, *Series2 = nullptr, *Series3 = nullptr, *Series4 = nullptr;
    QLabel *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr,
           *Label12 = nullptr, *Label13 = nullptr;
    QLabel *Label25 = nullptr, *Label26 = nullptr, *Label27 = nullptr;
    // Price block: captions and values.
    QLabel *Label16 = nullptr, *Label17 = nullptr, *Label18 = nullptr, *Label19 = nullptr,
           *Label2 = nullptr, *Label9 = nullptr;
    QLabel *Label10 = nullptr, *Label11 = nullptr, *Label14 = nullptr, *Label15 = nullptr,
           *Label20 = nullptr, *Label21 = nullptr, *Label22 = nullptr, *Label23 = nullptr,
           *Label24 = nullptr;
    QLabel *MissingPriceLabel = nullptr; // the product and periods without a price

    // Fills the window with the batch the engine computed last; Calculate:
    // computes the batch of the current row first.
    void VisaKalk(bool Calculate);

    // The navigator's buttons, the keys Page Up, Page Down, Home and End,
    // the chooser, "Räkna om" and the print button.
    void DBNavigator1Click(NavigateBtn Button);
    bool StepKey(int Key);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void BitBtn1Click();

    GMStepping &Stepping() { return stepping_; }
    const CalcRowTable &CalcRows() const { return calcRows_; }

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent &event) override;
    bool event(QEvent *event) override;

private:
    void SetTexts();
    void OpenTableOmg();
    // Stands the dataset on the batch the stepping stands on.
    void SyncRow();
    // Runs a step and shows its result.
    void Step(bool (GMStepping::*action)());
    void FillGrid(const GMDisplayView &View);
    void FillCharts(const GMDisplayView &View);
    void FillLabels(const GMDisplayView &View);

    GMStepping stepping_;
    CalcState &state_;
    CalcRowTable calcRows_;
    // The window's own actions (and the boxes and dialogs they open) do not
    // count as the window being activated anew.
    int busy_ = 0;
    bool ownDeactivation_ = false;
};

extern FormInstance<TForm8> Form8;

} // namespace brumeo
