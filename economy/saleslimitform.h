#pragma once

// "Försäljningsgränser": the minimum and maximum sale to set over a range of
// a product's price periods.

#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

#include <QString>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brumeo {

class Connection;
class Dataset;
class MaskEdit;

struct SalesLimitChoice {
    QString From;
    QString To;
    double MinSale = 0;
    double MaxSale = 0;
};

class TSalesLimitForm : public Dialog {
    Q_OBJECT
public:
    explicit TSalesLimitForm(QWidget *parent = nullptr);

    MaskEdit *MaskEdit1 = nullptr; // "Från period"
    MaskEdit *MaskEdit2 = nullptr; // "Till period"
    QLineEdit *Edit1 = nullptr;    // "Minimigräns"
    QLineEdit *Edit2 = nullptr;    // "Maximigräns"

    // Prices are the current product's price lines. When it has any, the
    // range runs from the current line to the product's last line and the
    // limits are the current line's; otherwise the dialog keeps what it
    // showed last. OK is taken only with two periods of the time axis in
    // order and two numbers (either decimal separator); the choice, or
    // nothing when cancelled.
    std::optional<SalesLimitChoice> Choose(Connection &Conn, Dataset &Prices);

protected:
    bool FormCloseQuery() override;

private:
    std::optional<SalesLimitChoice> Checked(bool tell);
    void SetLanguage();
    std::array<QLabel *, 4> labels_{};
    QPushButton *cancel_ = nullptr;
};

extern FormInstance<TSalesLimitForm> SalesLimitForm;

} // namespace brumeo
