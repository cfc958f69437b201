#pragma once

// What the two product-and-price windows share: the product fields over the
// product catalogue, the grid of the current product's price lines, one
// navigator that acts on the product or on the price lines (whichever has
// the focus), the mode label, the product picker, the "Slow"/"Fast" entry
// switch and Ctrl+B for a new price line. The data rules of both tables
// hold whatever window edits them.

#include "platform/db/datasource.h"
#include "platform/ui/form.h"

#include <QString>

#include <vector>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolButton;
class QVBoxLayout;

namespace brumeo {

class DbEdit;
class DbGrid;
class DbMemo;
class DbNavigator;
struct DbGridColumn;

class PriceWindow : public Form {
    Q_OBJECT
public:
    // The navigator's source: the products, or the price lines while the
    // grid has the focus.
    DataSource ActiveSource;
    // The price grid's source: the current product's price lines.
    DataSource PricesSrc;

    ~PriceWindow() override;

    DbNavigator *DBNavigator1 = nullptr;
    QLabel *ModeLabel = nullptr;
    QToolButton *PickButton = nullptr; // "Välj produkt"
    QPushButton *SlowFastButton = nullptr;
    DbEdit *CodeEdit = nullptr;
    DbEdit *UnitEdit = nullptr;
    DbEdit *NameEdit = nullptr;
    DbMemo *DescriptionMemo = nullptr;
    DbGrid *PriceGrid = nullptr;
    QStatusBar *StatusBar1 = nullptr;

    // Entering and leaving the price grid.
    void PriceGridEnter();
    void PriceGridExit();
    // "Slow"/"Fast": flips the entry of new price lines.
    void SlowFastClick();
    // Ctrl+B: a new price line of the current product, wherever the focus is.
    void InsertPriceLine();
    // "Välj produkt".
    void PickClick();

protected:
    // Columns of the price grid after the read-only product code and the
    // period: the window's own value columns.
    PriceWindow(QWidget *parent, std::vector<DbGridColumn> valueColumns, bool multiSelect);

    QGridLayout *FieldsLayout = nullptr; // product fields, row by row
    QHBoxLayout *ButtonRow = nullptr;    // the window's own command buttons

    void FormShow() override;
    void FormHide() override;
    // The "Slow"/"Fast" switch is one for both price windows: coming back
    // to one shows what the other made of it.
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent &event) override;

    // Posts what is being edited: a price line first, then the product; a
    // new line or product nothing was typed into is dropped instead.
    void PostPending();
    void SetStatus(const QString &text);
    // The current product's code, empty when there is none.
    QString CurrentProduct() const;
    // The current price line's period, empty when there is none.
    QString CurrentPricePeriod() const;
    // Re-reads the price lines and puts the cursor on Period when it has a
    // line, else on the first line.
    void RequeryPricesAt(const QString &Period);

private:
    // The navigator acts on the price lines while the grid has the focus or
    // a price line is pending (so that its post and cancel buttons store or
    // drop the line wherever the focus is in the window), on the product
    // otherwise.
    void FollowFocus();
    bool PriceLinePending() const;
    void ShowModeText();
    void ShowSlowFast();
    bool pricesActive_ = false;
    // While the window shows, a new price line's period is its status text.
    QMetaObject::Connection newPeriodShown_;
    QMetaObject::Connection focusFollowed_;
};

} // namespace brumeo
