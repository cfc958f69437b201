#pragma once

// "Överför Urklipp till Säljprognos": the week the first pasted line goes
// into, for "till tabell" of the weekly prognosis window. Modal. The list
// holds every week of the time axis.

#include "platform/ui/dialog.h"

#include <QString>

class QComboBox;
class QPushButton;

namespace brumeo {

struct PasteWeekChoice {
    bool ok = false;
    QString Week; // the combo box's text
};

class TValToSalj : public Dialog {
    Q_OBJECT
public:
    explicit TValToSalj(QWidget *parent = nullptr);

    // The list of the axis's weeks, the text on CurrentWeek (the weekly
    // window's current row).
    PasteWeekChoice Choose(const QString &CurrentWeek);

    QComboBox *ComboBox1 = nullptr;
    QPushButton *OkButton = nullptr;
    QPushButton *CancelButton = nullptr;
};

extern TValToSalj *ValToSalj;

} // namespace brumeo
