#pragma once

// "Välj omgång att gå till": the batches of the current house group that
// end at or after the plan start, to choose the batch the area planning
// goes to. A click on a title sorts by that column; batches outside the
// plan are grey, those started before it silver.

#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

#include <QString>

#include <optional>

class QPushButton;

namespace brumeo {

class Connection;
class DbGrid;

class TValjPlanOmg : public Dialog {
    Q_OBJECT
public:
    explicit TValjPlanOmg(QWidget *parent = nullptr);

    Dataset TableOmg;
    DataSource DataSource1;
    DbGrid *DBGrid1 = nullptr; // "Nr", "Kultur", "Omgång", "Produkt", "Antal"
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    // The Rnum of the batch chosen last, as text.
    QString PickedCode;

    // Shows the list on the plan's connection, standing on the batch of
    // row Recnum; the chosen batch's row (its Recnum: two lanes' batches
    // may share a number), none when the dialog was cancelled.
    std::optional<int> Choose(Connection &Conn, int Recnum);

    void DBGrid1TitleClick(int column);

protected:
    void FormHide() override;

private:
    void TakeRow();
    int pickedRecnum_ = 0;
};

extern FormInstance<TValjPlanOmg> ValjPlanOmg;

} // namespace brumeo
