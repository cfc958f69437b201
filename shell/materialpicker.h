#pragma once

// "Material": a list of the material articles; a click on a row (or Enter)
// makes that article the current one of the material register (and of the
// materials window on it) and closes the list.

#include "platform/ui/form.h"

namespace brumeo {

class DbGrid;

class TValjMat : public Form {
    Q_OBJECT
public:
    explicit TValjMat(QWidget *parent = nullptr);

    DbGrid *DBGrid1 = nullptr;

    // A click on a cell of the grid's current row.
    void DBGrid1CellClick();

protected:
    void FormActivate() override;
};

extern TValjMat *ValjMat;

} // namespace brumeo
