/*
 * Shows the material-group table in a grid with a navigator and a print button, with the grid and
 * navigator bound to one data source over MastData->TbMatGr. The constructor builds the widgets
 * and then sets their texts through FormActivate. FormShow opens the table when needed, and
 * FormCloseQuery settles a pending row before the window goes. The print button hands over to
 * PrintMaterialGroup, which prints the group at the current row.
 */
#include "shell/materialgroupform.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "shell/mainform.h"
#include "shell/materialprint.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TMatGruppForm> MatGruppForm;

TMatGruppForm::TMatGruppForm(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("MatGruppForm"));
    // Not listed in the main window's Window menu.
    SetInWindowList(false);
    // Grid and navigator share this source, so moving in one moves the other.
    GroupSrc.SetDataSet(&MastData->TbMatGr);
    DBNavigator1 = new DbNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->SetVisibleButtons({NavigateBtn::First, NavigateBtn::Prior, NavigateBtn::Next,
                                     NavigateBtn::Last, NavigateBtn::Insert, NavigateBtn::Delete,
                                     NavigateBtn::Post});
    DBNavigator1->SetDataSource(&GroupSrc);
    PrintButton = new QPushButton(this);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&GroupSrc);
    DbGridColumn code, name;
    code.FieldName = QStringLiteral("GruppKod");
    name.FieldName = QStringLiteral("Namn");
    name.Width = 240;
    DBGrid1->SetColumns({code, name});

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(DBNavigator1);
    top->addStretch();
    top->addWidget(PrintButton);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    connect(PrintButton, &QPushButton::clicked, this, Reported([this] { PrintClick(); }));
    // Called only after PrintButton and the grid's two columns exist, because it sets their texts.
    FormActivate();
    resize(420, 400);
}

void TMatGruppForm::FormShow()
{
    // The table may already be open from another window, so it is opened only if it is not.
    if (!MastData->TbMatGr.Active())
        MastData->TbMatGr.Open();
    DBGrid1->setFocus();
}

void TMatGruppForm::FormActivate()
{
    const bool english = GlobSettings.EngelskText;
    setWindowTitle(english ? QStringLiteral("Material groups") : QStringLiteral("Materialgrupper"));
    PrintButton->setText(english ? QStringLiteral("&Print") : QStringLiteral("&Utskrift"));
    DBGrid1->SetColumnTitle(0, english ? QStringLiteral("Group code") : QStringLiteral("Gruppkod"));
    DBGrid1->SetColumnTitle(1, english ? QStringLiteral("Name") : QStringLiteral("Benämning"));
}

bool TMatGruppForm::FormCloseQuery()
{
    // A new row nothing was typed into (Down past the last row) goes with
    // the window; a row typed into was asked about before and is stored.
    Dataset &groups = MastData->TbMatGr;
    // The cancel comes before the post below so the untouched new row is not stored; the close is
    // never refused.
    if (groups.Active() && groups.State() == DatasetState::Insert && !groups.NewRowTyped())
        groups.Cancel();
    if (groups.Active()
        && (groups.State() == DatasetState::Edit || groups.State() == DatasetState::Insert))
        groups.Post();
    return true;
}

void TMatGruppForm::PrintClick()
{
    PrintMaterialGroup();
}

} // namespace brumeo
