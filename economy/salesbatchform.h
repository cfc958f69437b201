#pragma once

// The sales import's own dialog before missing batches are made: the
// number of plants of each new batch and, in line production, the weekdays
// a new batch may end on.

#include "economy/sales/salesbatches.h"
#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brumeo {

class TSalesBatchForm : public Dialog {
    Q_OBJECT
public:
    explicit TSalesBatchForm(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr; // plants per new batch, thousands
    QLineEdit *Edit2 = nullptr; // weekday digits (line production only)

    // What was typed, or nothing when cancelled. OK is taken only with a
    // number of at least 0 and, in line production, weekday digits 0..6.
    std::optional<NewSalesBatches> Choose();

protected:
    bool FormCloseQuery() override;

private:
    std::optional<NewSalesBatches> Checked(bool tell);
    void SetLanguage();
    QLabel *label1_ = nullptr;
    QLabel *label2_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

extern FormInstance<TSalesBatchForm> SalesBatchForm;

} // namespace brumeo
