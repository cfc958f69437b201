/*
 * Lists the products of ProdSrc by code and name; a click takes the code from the first column,
 * moves the module's TbProd to it and hides the list, which stays alive for the next use.
 */
#include "devplan/prognosis/valjmarvoprod.h"

#include "core/planfile/globsettings.h"
#include "devplan/data/devdatamodule.h"
#include "platform/ui/dbgrid.h"

namespace brumeo {

FormInstance<TValjMarvoProd> ValjMarvoProd;

TValjMarvoProd::TValjMarvoProd(TMarvoData &Data, QWidget *parent)
    : CodePicker(parent, &Data.ProdSrc, QStringLiteral("ProduktKod"),
                 QStringLiteral("ProduktNamn")),
      data_(Data)
{
    setObjectName(QStringLiteral("ValjMarvoProd"));
    setWindowTitle(QStringLiteral("Produktval"));
    DBGrid1->SetColumnTitle(0, ProgramText("Kod", "Code"));
    DBGrid1->SetColumnTitle(1, ProgramText("Namn", "Name"));
    resize(360, 400);
}

void TValjMarvoProd::DBGrid1CellClick()
{
    const Dataset *shown = DBGrid1->DataSet();
    const Field *first = DBGrid1->ColumnField(0);
    // Clicks on an empty, closed or unbound grid do nothing and keep the list open.
    if (!shown || !shown->Active() || shown->IsEmpty() || !first)
        return;
    PickedCode = first->AsString().trimmed();
    // Moving TbProd fires its AfterScroll handler, which updates the weekly window's not-computed
    // label.
    data_.TbProd.Locate(QStringLiteral("ProduktKod"), PickedCode);
    hide();
}

} // namespace brumeo
