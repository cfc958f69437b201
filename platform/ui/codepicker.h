#pragma once

// A small window listing the rows of a code table, code and name, read-only.
// A click on a row (or Enter) leaves the table's cursor on that row, which
// makes it the current one of every window on the table, and closes the
// list.

#include "platform/ui/form.h"

#include <QString>

namespace brumeo {

class DataSource;
class DbGrid;

class CodePicker : public Form {
    Q_OBJECT
public:
    DbGrid *DBGrid1 = nullptr;
    // A click on a cell of the grid's current row.
    virtual void DBGrid1CellClick();

protected:
    // Source null: the list is connected later (DBGrid1->SetDataSource).
    CodePicker(QWidget *parent, DataSource *Source, const QString &CodeField,
               const QString &NameField);
};

} // namespace brumeo
