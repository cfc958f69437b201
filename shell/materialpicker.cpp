#include "shell/materialpicker.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "platform/ui/dbgrid.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace brumeo {

TValjMat *ValjMat = nullptr;

TValjMat::TValjMat(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("ValjMat"));
    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&MastData->MatArtSrc);
    DBGrid1->SetReadOnly(true);
    DbGridColumn code, name;
    code.FieldName = QStringLiteral("Kod");
    name.FieldName = QStringLiteral("Namn");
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
    FormActivate();
    resize(380, 420);
}

void TValjMat::FormActivate()
{
    const bool english = GlobSettings.EngelskText;
    setWindowTitle(QStringLiteral("Material"));
    DBGrid1->SetColumnTitle(0, english ? QStringLiteral("Material code") : QStringLiteral("MaterialKod"));
    DBGrid1->SetColumnTitle(1, english ? QStringLiteral("Name") : QStringLiteral("Benämning"));
}

void TValjMat::DBGrid1CellClick()
{
    // The grid has moved the articles to the row clicked.
    hide();
}

} // namespace brumeo
