#pragma once

// "Produkter och Priser": the firm's products and each product's price
// lines, with price lines made, copied and deleted in bulk.

#include "platform/ui/forminstance.h"
#include "shell/pricewindow.h"

class QPushButton;
class QSpinBox;

namespace brumeo {

class DbEdit;

class TPrisForm : public PriceWindow {
    Q_OBJECT
public:
    explicit TPrisForm(QWidget *parent = nullptr);

    DbEdit *PerBoxEdit = nullptr; // "Antal per låda"
    QPushButton *DelButton = nullptr;
    QPushButton *CopyButton = nullptr;
    QPushButton *CreateAllButton = nullptr;
    QPushButton *CreateThisButton = nullptr;

    // Creates the missing price lines of product IDP.
    // The lines made.
    int ProduktPrisRader(const QString &IDP);
    void DelClick();
    void CopyClick();
    void CreateAllClick();
    void CreateThisClick();

protected:
    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    void SetLanguage();
    QLabel *codeLabel_ = nullptr, *nameLabel_ = nullptr, *unitLabel_ = nullptr,
           *descriptionLabel_ = nullptr, *perBoxLabel_ = nullptr;
};

extern FormInstance<TPrisForm> PrisForm;

} // namespace brumeo
