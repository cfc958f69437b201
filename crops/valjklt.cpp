/*
 * Shows a list of crops and moves the calling crop form's dataset to the crop picked. ShowFor
 * keeps the caller's dataset and shows the window. FormShow sets the columns, reopens TableKlt on
 * the main connection and stands on the caller's current Rnum. The query is filtered by house
 * group, or covers every group in group "0". A title click re-sorts the list, and a click or Enter
 * picks a crop and hides the window. FormHide then closes the table, so TableKlt is open only
 * while the list is shown.
 */
#include "crops/valjklt.h"

#include "core/db/maindatamodule.h"
#include "core/db/sharedcodelane.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "platform/ui/dbgrid.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TValjKlt> ValjKlt;

TValjKlt::TValjKlt(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("ValjKlt"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    TableKlt.Name = QStringLiteral("TableKlt");
    TableKlt.ReadOnly = true;
    KltSrc.SetDataSet(&TableKlt);
    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetReadOnly(true);
    DBGrid1->setTabKeyNavigation(false); // Tab leaves the list
    DBGrid1->SetDataSource(&KltSrc);
    DBGrid1->OnTitleClick = [this](DbGrid &, int column) { DBGrid1TitleClick(column); };
    DBGrid1->OnCellClick = [this](DbGrid &, int) { DBGrid1CellClick(); };
    // Return and Enter pick the row as a click does; every other key returns false and is left to
    // the grid.
    DBGrid1->OnKeyDown = [this](DbGrid &, QKeyEvent &event) {
        if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
            return false;
        DBGrid1CellClick();
        return true;
    };
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    resize(480, 480);
}

void TValjKlt::ShowFor(Dataset &Crops)
{
    crops_ = &Crops;
    // Calling show() on a window that is already visible does not show it again, so FormShow is
    // called here to reload the list and stand on the new caller's crop.
    if (isVisible())
        FormShow();
    show();
    raise();
    activateWindow();
}

void TValjKlt::FormShow()
{
    setWindowTitle(ProgramText("Kulturval", "Crop choice"));
    DbGridColumn rnum, code, name;
    rnum.FieldName = QStringLiteral("Rnum");
    rnum.Title = ProgramText("Löpnr", "Seq no");
    rnum.ReadOnly = true;
    code.FieldName = QStringLiteral("IDK");
    code.Title = ProgramText("Kulturkod", "Crop code");
    name.FieldName = QStringLiteral("Namn");
    name.Title = ProgramText("Namn", "Name");
    name.Width = 220;
    DBGrid1->SetColumns({rnum, code, name});

    TableKlt.Close();
    // With no open main connection the table stays closed, and the title and cell handlers then do
    // nothing, since both check Active.
    if (!MastData || !MastData->ADOConn.isOpen())
        return;
    TableKlt.SetConnection(&MastData->ADOConn);
    const QString group = Gnd.AktHusGrupp.str().trimmed();
    if (group != QStringLiteral("0")) {
        TableKlt.SetSQL(QStringLiteral("SELECT Rnum, HGrupp, IDK, Namn FROM Klt WHERE HGrupp = ?"),
                        {group});
        // Clears any OnGetText left on IDK, so within one group the code shows as stored.
        TableKlt.DefineField(QStringLiteral("IDK")).OnGetText = nullptr;
    } else {
        // Every group's crops: two groups may hold one code.
        TableKlt.SetSQL(QStringLiteral("SELECT Recnum, Rnum, HGrupp, IDK, Namn FROM Klt"));
        ShowLaneOfSharedCode(TableKlt);
    }
    TableKlt.SetIndexFieldNames(QStringLiteral("Rnum"));
    TableKlt.Open();
    // If the caller's dataset is closed or empty, the list opens on its first row.
    if (crops_ && crops_->Active() && !crops_->IsEmpty())
        TableKlt.Locate(QStringLiteral("Rnum"),
                        crops_->FieldByName(QStringLiteral("Rnum")).Value());
}

void TValjKlt::FormHide()
{
    TableKlt.Close();
}

void TValjKlt::DBGrid1TitleClick(int column)
{
    static const char *const order[] = {"Rnum", "IDK", "Namn"};
    // The column index picks from order: 0 Rnum, 1 IDK, 2 Namn. Other indices and a closed table
    // are ignored.
    if (column < 0 || column > 2 || !TableKlt.Active())
        return;
    TableKlt.SetIndexFieldNames(QString::fromLatin1(order[column]));
}

void TValjKlt::DBGrid1CellClick()
{
    if (!TableKlt.Active() || TableKlt.IsEmpty())
        return;
    PickedCode = TableKlt.FieldByName(QStringLiteral("IDK")).AsString().trimmed();
    const QString group = TableKlt.FieldByName(QStringLiteral("HGrupp")).AsString().trimmed();
    // A crop is known by its house group and code: in group "0" two
    // groups may hold the same code.
    if (crops_ && crops_->Active())
        crops_->Locate(QStringLiteral("HGrupp;IDK"), {group, PickedCode});
    // Hiding runs FormHide, which closes TableKlt until the next showing.
    hide();
}

} // namespace brumeo
