#pragma once

// The budget window "Budget": the chart of accounts beside the month rows
// (table LikvBud) of the current account, the budget calculation
// ("Beräkna") and the commands for payment months and old rows ("Övrigt").
// Its account dataset also serves the chart-of-accounts window.

#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

class QLabel;
class QPushButton;

namespace brumeo {

class DbGrid;
struct DbGridCellColors;
class DbNavigator;
class PopupMenu;

class TBudForm : public Form {
    Q_OBJECT
public:
    explicit TBudForm(QWidget *parent = nullptr);

    // The chart of accounts and the month rows of its current account.
    Dataset TbKpl;
    Dataset TbBudRad;
    DataSource KplSrc, BudRadSrc;

    DbGrid *DBGrid1 = nullptr; // accounts
    DbGrid *DBGrid2 = nullptr; // month rows
    DbNavigator *DBNavigator2 = nullptr;
    QPushButton *Button1 = nullptr; // "Beräkna"
    QPushButton *Button3 = nullptr; // "Övrigt"
    PopupMenu *PopupMenu1 = nullptr;
    QLabel *StatusBar1 = nullptr;

    // Opens both datasets (the menu does so before showing this window or
    // the chart of accounts).
    void OpenDatasets();
    // Closes them once neither this window nor the chart of accounts shows.
    void CloseDatasetsWhenUnused();
    // The budget calculation of the open plan, its progress in the status
    // bar; the month rows show the stored values afterwards. True when the
    // budget was built and stored.
    bool BudBer();
    // The month rows read again, on the same row where it still exists.
    void ReopenMonthRows();

    void Button1Click();
    void Raderagamladata1Click();
    void Fixabetalningsmnad1Click();
    void Fixabetmnadfraktuelltkonto1Click();

protected:
    std::vector<Dataset *> EditedDatasets() override;
    void FormShow() override;
    void FormActivate() override;
    void FormHide() override;
    bool FormCloseQuery() override;

private:
    void SetLanguage();
    void ShowDueText();
    void FixPayments(bool CurrentAccountOnly);
    void ToPlanStartMonth();
    void InsertMissingRows();
    void ColumnEntered();
    void CellColors(int row, int column, bool selected, DbGridCellColors &colors);
};

extern FormInstance<TBudForm> BudForm;

} // namespace brumeo
