#pragma once

// "Eget och anställdas arbete": the owner's and the employees' working hours
// per week on the time axis (TMastData::TbTid), the periods outside the plan
// drawn in yellow, and the hours of a range of periods set in one go.

#include "platform/db/datasource.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

class QPushButton;

namespace brumeo {

class DbGrid;
class DbNavigator;
enum class NavigateBtn;
enum class WorkingTimeColumn;

class TWorkForm : public Form {
    Q_OBJECT
public:
    explicit TWorkForm(QWidget *parent = nullptr);

    DataSource TidSource;
    DbNavigator *DBNavigator1 = nullptr;
    DbGrid *DBGrid1 = nullptr;
    QPushButton *OwnButton = nullptr;       // "Eget arb."
    QPushButton *EmployeesButton = nullptr; // "Fast arb."

    // Sets the working time of a range of periods through the dialog.
    void SetRange(WorkingTimeColumn Column);

protected:
    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    void SetLanguage();
    // First or last period of the plan, when the cursor is not on it.
    void NavigatorBefore(NavigateBtn button);
};

extern FormInstance<TWorkForm> WorkForm;

} // namespace brumeo
