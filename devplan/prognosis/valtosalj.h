#pragma once

// "Överför Urklipp till Säljprognos": the week the first pasted line goes
// into, for "till tabell" of the weekly prognosis window. Modal. The list
// holds every week of the time axis.

#include "devplan/prognosis/combochoicedialog.h"
#include "platform/ui/forminstance.h"

#include <QString>

namespace brumeo {

struct PasteWeekChoice {
    bool ok = false;
    QString Week; // the combo box's text
};

class TValToSalj : public ComboChoiceDialog {
    Q_OBJECT
public:
    explicit TValToSalj(QWidget *parent = nullptr);

    // The list of the axis's weeks, the text on CurrentWeek (the weekly
    // window's current row).
    PasteWeekChoice Choose(const QString &CurrentWeek);
};

extern FormInstance<TValToSalj> ValToSalj;

} // namespace brumeo
