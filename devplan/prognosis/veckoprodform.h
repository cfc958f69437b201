#pragma once

// "Prognos och produktion per vecka": per product of the line-production
// module its week rows (sales prognosis, planned production, the
// production of one lane, lanes in use, notes), with the buttons that make
// the week rows, compute the planned production, fetch one lane's
// production, count the lanes in use, and paste a column of figures into
// the sales prognosis. The rows and the rules they are posted under belong
// to the module (TbProd, TBVeckoProd; WeekRowRules); the computations are
// devplan/prognosis/calc/weekproduction.h. The window only shows and
// collects.
//
// It works on day plans; in any other plan it says so and makes no rows.

#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace brumeo {

class DbEdit;
class DbGrid;
class DbMemo;
class DbNavigator;
class TMarvoData;
class WeekRowRules;

class TVeckoProdForm : public Form {
    Q_OBJECT
public:
    TVeckoProdForm(TMarvoData &Data, WeekRowRules &Rules, QWidget *parent = nullptr);

    // Opens the products and their week rows (when not open already).
    void OpenDatasets();
    // Makes the missing week rows of the current product.
    void MakeVeckoProdLines();

    void Button1Click(); // "Gör rader"
    void Button2Click(); // "Beräkna produktion"
    void Button3Click(); // "Hämta banprod."
    void Button4Click(); // "Räkna banor"
    void Button5Click(); // "till tabell"
    void Button6Click(); // "Radera"
    void Button7Click(); // "Stryk mellanslag"
    void BitBtn1Click(); // "Slow" / "Fast"
    void SpeedButton1Click(); // the product picker

    QToolButton *SpeedButton1 = nullptr;
    // "Del" (hint "Radera flera prisrader") and "Kop" (hint "Kopiera
    // priser") beside the week rows' navigator: they carry no action.
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    DbNavigator *ProdNavigator = nullptr;
    DbNavigator *WeekNavigator = nullptr;
    DbEdit *EditProduktKod = nullptr;
    DbEdit *EditProduktNamn = nullptr;
    DbEdit *EditEnhet = nullptr;
    DbEdit *EditAntPerLada = nullptr;
    DbMemo *MemoBeskrivning = nullptr;
    QLabel *NotComputedLabel = nullptr; // "Produktion EJ beräknad"
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
    QPushButton *Button6 = nullptr;
    QPushButton *Button7 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    DbGrid *DBGrid1 = nullptr;
    DbMemo *MemoKommentar = nullptr; // "Text på veckan"
    QPlainTextEdit *Urklipp = nullptr;
    QLabel *StatusLine = nullptr;

protected:
    void FormShow() override;
    void FormActivate() override;
    std::vector<Dataset *> EditedDatasets() override;

private:
    QString currentProduct() const;
    QString currentWeek() const;
    // Settles pending edits and refuses (with its message) in a plan that is
    // not a day plan.
    bool readyToCompute();
    // Rereads the week rows and stands on Week (the last row when absent).
    void showRows(const QString &Week);
    void showStatus(const QString &Text);
    bool gridKeyDown(QKeyEvent &Event);

    TMarvoData &data_;
    WeekRowRules &rules_;
};

extern FormInstance<TVeckoProdForm> VeckoProdForm;

} // namespace brumeo
