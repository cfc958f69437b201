/*
 * A code picker lists the ProduktKod and ProduktNamn columns of a product window's data source in
 * DBGrid1. Connect points the grid at that source. A cell click stores the first column's code in
 * PickedCode, moves the plan's product window's TbProd to that product and hides the list. Escape
 * hides the list without picking anything.
 */
#include "economy/valjpro3.h"

#include "core/planfile/globsettings.h"
#include "economy/productlabourwindow.h"
#include "economy/productwindows.h"
#include "platform/ui/dbgrid.h"

#include <QKeyEvent>

namespace brumeo {

FormInstance<TValjPro3> ValjPro3;

TValjPro3::TValjPro3(QWidget *parent)
    : CodePicker(parent, nullptr, QStringLiteral("ProduktKod"), QStringLiteral("ProduktNamn"))
{
    setObjectName(QStringLiteral("ValjPro3"));
    SetInWindowList(false);
    // Key preview lets FormKeyDown see Escape before the grid does.
    SetKeyPreview(true);
    SetLanguage();
    resize(360, 400);
}

void TValjPro3::SetLanguage()
{
    setWindowTitle(ProgramText("Produktval", "Choose product"));
    DBGrid1->SetColumnTitle(0, ProgramText("Kod", "Code"));
    DBGrid1->SetColumnTitle(1, ProgramText("Namn", "Name"));
}

void TValjPro3::Connect(DataSource &Products)
{
    DBGrid1->SetDataSource(&Products);
}

bool TValjPro3::FormKeyDown(QKeyEvent &event)
{
    // Returning false leaves every other key to normal handling; true marks Escape as handled.
    if (event.key() != Qt::Key_Escape)
        return false;
    hide();
    return true;
}

void TValjPro3::DBGrid1CellClick()
{
    const Dataset *shown = DBGrid1->DataSet();
    const Field *first = DBGrid1->ColumnField(0);
    // With no rows, an inactive set or no first column, nothing is picked and the list stays open.
    if (!shown || !shown->Active() || shown->IsEmpty() || !first)
        return;
    PickedCode = first->AsString().trimmed();
    ProductLabourWindow *window = PlanProductWindow();
    // PickedCode is set even when there is no product window, or its table is not active, to
    // locate the product in.
    if (window && window->TbProd.Active())
        window->TbProd.Locate(QStringLiteral("ProduktKod"), PickedCode);
    hide();
}

} // namespace brumeo
