#pragma once

// The question of the deletions of old plan data: "Radera alla <what>
// <relation>" and the period before which everything goes. The deletion
// routine sets the two labels before it shows the dialog.

#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;

namespace brumeo {

class TOmgDelOldForm : public Dialog {
    Q_OBJECT
public:
    explicit TOmgDelOldForm(QWidget *parent = nullptr);

    QLabel *Label1;       // "Radera alla "
    QLabel *Label3;       // what is deleted ("omgångar", "priser", ...)
    QLabel *Label2;       // the relation ("som SLUTAR före", "före")
    QComboBox *ComboBox1; // the period; a text may be typed
    QPushButton *Button1; // "OK"
    QPushButton *Button2; // "Avbryt"
    QStatusBar *StatusBar1;
    QLabel *StatusText;   // the plan period, in StatusBar1

    // The chosen period: the trimmed text of ComboBox1.
    QString ChosenPeriod() const;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    // Fills ComboBox1 with the periods that may be chosen and presets it.
    virtual void FillPeriods();

private:
    // OK: a period of the list, confirmed by the user, closes with OK.
    void Button1Click();

    bool confirmed_ = false;
};

// The one instance, made when first used.
extern FormInstance<TOmgDelOldForm> OmgDelOldForm;

// The confirmation of a deletion up to the period typed or chosen in Box:
// a text that is not one of the list's periods is refused with a message
// (a mistyped text could sort after every period), and Box keeps the focus
// with its text selected, to be typed anew; otherwise true when the user
// answers Yes to Question followed by the period.
bool ConfirmListedPeriod(QComboBox &Box, const QString &Question);

} // namespace brumeo
