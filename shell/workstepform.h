#pragma once

// "Arbetsmoment": the plan's catalogue of work steps (TMastData::TbArbMom)
// and the command that writes the current step's type into every work row
// of that step.

#include "platform/db/datasource.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

class QLabel;
class QPushButton;

namespace brumeo {

class DbGrid;
class DbNavigator;

class TArbMomForm : public Form {
    Q_OBJECT
public:
    explicit TArbMomForm(QWidget *parent = nullptr);

    DataSource StepsSource;
    DbNavigator *DBNavigator1 = nullptr;
    QLabel *ModeLabel = nullptr;
    DbGrid *DBGrid1 = nullptr;
    QPushButton *TypeButton = nullptr; // "Momenttyp till arbetsrader"

    // Writes the current step's type into the work rows of that step.
    void TypeClick();

protected:
    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    void SetLanguage();
};

extern FormInstance<TArbMomForm> ArbMomForm;

} // namespace brumeo
