#pragma once

// The dialog "Radera gamla budgetrader": deletes the budget rows of the
// months before a chosen month, after asking.

#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace brumeo {

class TBudRadDelForm : public Dialog {
    Q_OBJECT
public:
    explicit TBudRadDelForm(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QComboBox *ComboBox1 = nullptr; // the months of the time axis
    QPushButton *Button1 = nullptr; // "Radera nu !!!!"
    QPushButton *CloseButton = nullptr;

    void Button1Click();

protected:
    void FormActivate() override;
};

extern FormInstance<TBudRadDelForm> BudRadDelForm;

} // namespace brumeo
