/*
 * Builds a read-only grid on the given source with a code column and a name column; a click on a
 * row or Enter in the grid runs DBGrid1CellClick, which hides the window and leaves the table's
 * cursor on that row.
 */
#include "platform/ui/codepicker.h"

#include "platform/ui/dbgrid.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace brumeo {

CodePicker::CodePicker(QWidget *parent, DataSource *Source, const QString &CodeField,
                       const QString &NameField)
    : Form(parent)
{
    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(Source);
    DBGrid1->SetReadOnly(true);
    DbGridColumn code, name;
    code.FieldName = code.Title = CodeField;
    name.FieldName = name.Title = NameField;
    name.Width = 220;
    DBGrid1->SetColumns({code, name});
    DBGrid1->OnCellClick = [this](DbGrid &, int) { DBGrid1CellClick(); };
    DBGrid1->OnKeyDown = [this](DbGrid &, QKeyEvent &event) {
        // Any other key returns false and goes on to the grid's own handling; Enter returns true,
        // so the grid goes no further with it.
        if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
            return false;
        DBGrid1CellClick();
        return true;
    };
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
}

void CodePicker::DBGrid1CellClick()
{
    // The grid has moved the table to the row clicked.
    hide();
}

} // namespace brumeo
