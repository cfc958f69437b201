#pragma once

// "Inläsning av försäljningsdata": imports a sales system's file into the
// batches' sales columns, shows the imported, missing and deviating
// batches, takes the sold quantities into the plan, makes missing batches
// from the growing templates and shows the error files. The work is done
// by the sales import library (economy/sales); the window shows and
// collects.

#include "crops/rules/cropformquestions.h"
#include "economy/sales/salesfile.h"
#include "economy/sales/salesimport.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brumeo {

class DbGrid;
class DbNavigator;

class TInSaleForm : public Form {
    Q_OBJECT
public:
    explicit TInSaleForm(QWidget *parent = nullptr);

    QPushButton *Button6 = nullptr;  // "Läs in från försäljning"
    QLineEdit *Edit1 = nullptr;      // the folder of the error files
    QPushButton *Button12 = nullptr; // chooses that folder
    DbGrid *DBGrid1 = nullptr;
    DbNavigator *DBNavigator1 = nullptr;
    QPushButton *Button2 = nullptr;  // "Visa alla nya"
    QPushButton *Button4 = nullptr;  // "Visa saknade"
    QPushButton *Button5 = nullptr;  // "Visa avvikande"
    QPushButton *Button3 = nullptr;  // "Skapa nya omgångar"
    QFrame *Panel1 = nullptr;        // the red panel of the plan updates
    QPushButton *Button1 = nullptr;  // "Acceptera försäljning på denna rad."
    QPushButton *Button7 = nullptr;  // "Acceptera all försäljning"
    QPushButton *Button8 = nullptr;  // "Nollställ saknade"
    QPushButton *Button9 = nullptr;  // "Synkronisera plan med försäljning"
    QPushButton *Button10 = nullptr; // "Nollställ inläsningsdata"
    QPushButton *Button11 = nullptr; // "Felrapporter"
    QLabel *StatusBar1 = nullptr;

    // Set at start-up: the place of a new crop's first batch in the batch
    // order (the batch-order dialog), and what follows a change of the plan
    // quantities (the main window's area button).
    std::function<OrderAnswer()> AskBatchPlace;
    std::function<void()> PlanChanged;

    // Where the error files go; the plan's folder until the user chooses.
    QString ErrorFolder() const { return errorFolder_; }

    void Button6Click();
    void Button2Click();
    void Button4Click();
    void Button5Click();
    void Button3Click();
    void Button1Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormCloseQuery() override;
    std::vector<Dataset *> EditedDatasets() override;

private:
    void SetLanguage();
    void SetView(SalesView View);
    void SelectAntal();
    void PlanUpdate(SalesPlanUpdate Update);
    // The lines of the sales file the user chooses; nothing after Cancel or
    // when the file cannot be read (said).
    std::optional<std::vector<SalesLine>> ChooseSalesFile();
    void ReopenView();
    // Tells which house group took the lines of batches one crop code and
    // identifier names in several groups (SalesImportResult::SharedBatches),
    // and which batches of one group share an identifier (RepeatedBatches).
    void TellSharedBatches(const QStringList &Shared, const QStringList &Repeated);
    // Tells the lines whose batch lies off the time axis.
    void TellOffAxisLines(const QStringList &Lines);

    QList<QLabel *> warnings_;
    QString errorFolder_;
    QString folderOfPlan_; // the plan errorFolder_ was set for
};

// Wraps the captions of the buttons directly inside AParent over several
// lines so that each fits its button's width.
void SetMultiLineButton(QWidget *AParent);

extern FormInstance<TInSaleForm> InSaleForm;

} // namespace brumeo
