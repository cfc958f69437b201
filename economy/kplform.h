#pragma once

// The chart-of-accounts window "Kontoplan": the accounts of the budget
// form's account dataset in a grid with a navigator, and the account's
// receipt and budget choices as check boxes.

#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

class QLabel;

namespace brumeo {

class DbCheckBox;
class DbGrid;
class DbNavigator;
class TBudForm;

class TKplForm : public Form {
    Q_OBJECT
public:
    explicit TKplForm(TBudForm &Budget, QWidget *parent = nullptr);

    DbGrid *DBGrid1 = nullptr;
    DbNavigator *DBNavigator1 = nullptr;
    DbCheckBox *Inbetalning = nullptr;
    DbCheckBox *MedILbud = nullptr;
    DbCheckBox *MedIRbud = nullptr;
    DbCheckBox *VisaILbud = nullptr;
    DbCheckBox *VisaIRbud = nullptr;

protected:
    std::vector<Dataset *> EditedDatasets() override;
    void FormShow() override;
    void FormActivate() override;
    void FormHide() override;
    bool FormCloseQuery() override;

private:
    void SetLanguage();
    TBudForm &budget_;
};

extern FormInstance<TKplForm> KplForm;

} // namespace brumeo
