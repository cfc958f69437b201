#pragma once

// "Material och materialpriser": the material articles and, in a grid, the
// purchase rows of the current article (time point, price, purchased
// quantity, counted stock). One navigator acts on the article or on the
// purchase rows, whichever has the focus; the picker chooses an article;
// PageUp, PageDown, Home and End in the code field move between articles.
// The data rules of the material register hold whatever window edits it.

#include "platform/db/datasource.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

#include <QString>

class QLabel;
class QPushButton;
class QToolButton;

namespace brumeo {

class DbComboBox;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbMemo;
class DbNavigator;

class TMatForm : public Form {
    Q_OBJECT
public:
    explicit TMatForm(QWidget *parent = nullptr);

    // The navigator's source: the articles, or the purchase rows while the
    // grid has the focus.
    DataSource ActiveSource;
    DataSource GroupSrc;
    DataSource PurchaseSrc;

    DbNavigator *DBNavigator1 = nullptr;
    QLabel *ModeLabel = nullptr;
    QToolButton *PickButton = nullptr;
    QPushButton *PrintButton = nullptr; // "Utskrift"
    DbEdit *CodeEdit = nullptr;
    DbEdit *NameEdit = nullptr;
    DbEdit *SupplierEdit = nullptr;
    DbEdit *UnitEdit = nullptr;
    DbMemo *CommentMemo = nullptr;
    DbEdit *ReorderEdit = nullptr;
    DbEdit *DeliveryEdit = nullptr;
    DbEdit *WasteEdit = nullptr;
    DbLookupComboBox *GroupCombo = nullptr;
    DbComboBox *StockDayCombo = nullptr;
    DbEdit *OpeningStockEdit = nullptr;
    DbGrid *PurchaseGrid = nullptr;

    // Entering and leaving the purchase grid.
    void PurchaseGridEnter();
    void PurchaseGridExit();
    // Whether the "Tidpunkt" column may be left: not while the time point
    // is Null or off the time axis (the latter with a warning).
    bool PointColumnExit();
    // Leaving the code field: a changed code is posted at once.
    void CodeExit();
    // PageUp, PageDown, Home, End in the code field; true when consumed.
    bool CodeKey(int key);
    void PickClick();
    void PrintClick();

protected:
    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool FormKeyDown(QKeyEvent &event) override;

private:
    void SetLanguage();
    void ShowModeText();
    void FillStockDays();

    bool purchasesActive_ = false;
    QLabel *codeLabel_ = nullptr, *codeNote_ = nullptr, *nameLabel_ = nullptr,
           *supplierLabel_ = nullptr, *unitLabel_ = nullptr, *commentLabel_ = nullptr,
           *reorderLabel_ = nullptr, *deliveryLabel_ = nullptr, *wasteLabel_ = nullptr,
           *groupLabel_ = nullptr, *stockDayLabel_ = nullptr, *openingStockLabel_ = nullptr,
           *explanation_ = nullptr;
};

extern FormInstance<TMatForm> MatForm;

} // namespace brumeo
