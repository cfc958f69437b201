#include "shell/productpicker.h"

#include "core/db/maindatamodule.h"
#include "platform/ui/dbgrid.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace brumeo {

TValjProd *ValjProd = nullptr;

TValjProd::TValjProd(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("ValjProd"));
    setWindowTitle(QStringLiteral("Produktval"));
    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&MastData->ProdSrc);
    DBGrid1->SetReadOnly(true);
    DbGridColumn code, name;
    code.FieldName = QStringLiteral("ProduktKod");
    code.Title = QStringLiteral("ProduktKod");
    name.FieldName = QStringLiteral("ProduktNamn");
    name.Title = QStringLiteral("ProduktNamn");
    name.Width = 220;
    DBGrid1->SetColumns({code, name});
    DBGrid1->OnCellClick = [this](DbGrid &, int) { DBGrid1CellClick(); };
    DBGrid1->OnKeyDown = [this](DbGrid &, QKeyEvent &event) {
        if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
            return false;
        DBGrid1CellClick();
        return true;
    };
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    resize(360, 400);
}

void TValjProd::DBGrid1CellClick()
{
    // The grid has moved the product catalogue to the row clicked.
    hide();
}

} // namespace brumeo
