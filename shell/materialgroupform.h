#pragma once

// "Materialgrupper": the material groups (code and name) in a grid with
// their navigator; "Utskrift" prints the summary of the current group.

#include "platform/db/datasource.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

class QPushButton;

namespace brumeo {

class DbGrid;
class DbNavigator;

class TMatGruppForm : public Form {
    Q_OBJECT
public:
    explicit TMatGruppForm(QWidget *parent = nullptr);

    DataSource GroupSrc;
    DbNavigator *DBNavigator1 = nullptr;
    DbGrid *DBGrid1 = nullptr;
    QPushButton *PrintButton = nullptr; // "Utskrift"

    void PrintClick();

protected:
    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
};

extern FormInstance<TMatGruppForm> MatGruppForm;

} // namespace brumeo
