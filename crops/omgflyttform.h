#pragma once

// "Flytta alla omgångar i planen tidsmässigt": moves every batch of the
// plan forward or back in time by a whole number of periods.

#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

class QLabel;
class QPushButton;

namespace brumeo {

class NumericField;

class TOmgFlyttForm : public Form {
    Q_OBJECT
public:
    explicit TOmgFlyttForm(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr; // the shift's unit
    NumericField *OvcNumericField1 = nullptr;
    QPushButton *Button1 = nullptr; // "OK"
    QPushButton *Button2 = nullptr; // "Avbryt"

    // OK: the batches are moved and the window closes; a shift that is not
    // a whole number, or one that a batch cannot take, moves nothing.
    void Button1Click();

protected:
    // Shown, the window asks for a new shift: its field holds 0, has the
    // focus and its text is selected, so that what the grower types is the
    // shift (a shift typed before is never run again unseen).
    void FormShow() override;
    void FormActivate() override;
};

extern FormInstance<TOmgFlyttForm> OmgFlyttForm;

} // namespace brumeo
