#pragma once

// "Välj arbetsmoment": picks a labour task from the catalogue of labour
// tasks (table ArbMom) for a work row of a crop. The main data module's
// labour-task dataset stands on the task chosen afterwards.

#include "platform/db/datasource.h"
#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

#include <QString>

class QLabel;
class QPushButton;

namespace brumeo {

class DbGrid;

struct WorkStepAnswer {
    bool ok = false;
    int Recnum = 0; // PickedCode
    QString Moment;
    int MomTyp = 0;
};

class TArbMomValForm : public Dialog {
    Q_OBJECT
public:
    explicit TArbMomValForm(QWidget *parent = nullptr);

    DbGrid *DBGrid1 = nullptr;      // Moment, MomTyp ("Typ")
    QPushButton *Button1 = nullptr; // "OK"
    QPushButton *Button2 = nullptr; // "Avbryt"
    QLabel *StatusBar1 = nullptr;

    // Shows the catalogue (opened when it is not) and returns the task the
    // dataset stands on after OK or a double click.
    WorkStepAnswer Ask();

    void DBGrid1DblClick();

private:
    DataSource src_;
};

extern FormInstance<TArbMomValForm> ArbMomValForm;

} // namespace brumeo
