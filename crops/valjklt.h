#pragma once

// "Kulturval": a list of the crops of the current house group (every crop
// of the plan in group "0"); a click on a row moves the calling crop form
// to that crop and closes the list. A normal window.

#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

#include <QString>

namespace brumeo {

class DbGrid;

class TValjKlt : public Form {
    Q_OBJECT
public:
    explicit TValjKlt(QWidget *parent = nullptr);

    // Rnum, IDK and Namn of table Klt; open while the window is shown.
    Dataset TableKlt;
    DataSource KltSrc;
    DbGrid *DBGrid1 = nullptr; // "Löpnr", "Kulturkod", "Namn"

    // The IDK of the crop picked last.
    QString PickedCode;

    // Shows the list for the crop dataset of a crop form (ValjKltCaller),
    // standing on that dataset's current crop. A pick positions Crops on
    // the crop picked.
    void ShowFor(Dataset &Crops);

    // A click on a title: sorts by Rnum, IDK or Namn.
    void DBGrid1TitleClick(int column);
    // A click on a cell: picks the row's crop and closes the list.
    void DBGrid1CellClick();

protected:
    void FormShow() override;
    void FormHide() override;

private:
    Dataset *crops_ = nullptr;
};

extern FormInstance<TValjKlt> ValjKlt;

} // namespace brumeo
