#pragma once

// "Produktval": a list of the products; a click on a row makes that product
// the current one of the product catalogue (and of every window on it) and
// closes the list.

#include "platform/ui/form.h"

namespace brumeo {

class DbGrid;

class TValjProd : public Form {
    Q_OBJECT
public:
    explicit TValjProd(QWidget *parent = nullptr);

    DbGrid *DBGrid1 = nullptr;

    // A click on a cell of the grid's current row.
    void DBGrid1CellClick();
};

extern TValjProd *ValjProd;

} // namespace brumeo
