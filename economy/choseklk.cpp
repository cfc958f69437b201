/*
 * Builds the batch chooser: a read-only grid over the caller's data source, with OK and Cancel
 * buttons. Choose binds the grid to the given source, sets its columns and texts, runs the dialog
 * modally and then unbinds the grid. Every pick goes through TakeRow, which stores the row's Rnum
 * and Recnum and closes the dialog with OK. A cell click checks the plan window only in house
 * mode, but OK and Enter always require a start within the plan. Each cell's shade is worked out
 * from its row's TmSStart and TmSSlut against the plan window.
 */
#include "economy/choseklk.h"

#include "core/planfile/globsettings.h"
#include "economy/calc/gmstepping.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/dbgrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TValjKalk> ValjKalk;

TValjKalk::TValjKalk(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("ValjKalk"));
    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetReadOnly(true);
    DBGrid1->setTabKeyNavigation(false); // Tab goes on to the buttons
    // A click takes the row under the plan rule only in house mode; outside house mode any row is
    // taken at once.
    DBGrid1->OnCellClick = [this](DbGrid &, int) { DBGrid1CellClick(); };
    DBGrid1->OnKeyDown = [this](DbGrid &, QKeyEvent &event) {
        // Only Return and Enter are handled here, by taking the row as OK does; other keys return
        // false and are left to the grid.
        if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
            return false;
        Button1Click();
        return true;
    };
    // Batches outside the plan: grey when they lie wholly outside it,
    // silver when they started before it. Selected cells keep the grid's look.
    DBGrid1->OnCellColors = [](DbGrid &grid, int row, int, bool selected,
                               DbGridCellColors &colors) {
        // No shade is worked out for selected cells, or when the grid has no dataset or an empty
        // one, so CellValue is never read without a row.
        if (selected || !grid.DataSet() || grid.DataSet()->IsEmpty())
            return;
        const ChooserShade shade = ChooserRowShade(
            ChooserPlanWindow::OfPlan(), grid.CellValue(row, QStringLiteral("TmSStart")).toString(),
            grid.CellValue(row, QStringLiteral("TmSSlut")).toString());
        if (shade == ChooserShade::Gray)
            colors.background = QColor(128, 128, 128);
        else if (shade == ChooserShade::Silver)
            colors.background = QColor(192, 192, 192);
    };
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    ButtonCancel = new QPushButton(this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    SetButtonResult(ButtonCancel, ModalResult::Cancel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(ButtonCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);
    resize(600, 520);
}

// houseMode_ is set before ShowModal because the cell-click handler reads it while the dialog
// runs.
std::optional<TValjKalk::Picked> TValjKalk::Choose(DataSource &Batches, bool HouseMode)
{
    houseMode_ = HouseMode;
    setWindowTitle(ProgramText("Välj Omgång", "Choose batch"));
    Button1->setText(QStringLiteral("OK"));
    ButtonCancel->setText(ProgramText("Avbryt", "Cancel"));
    const auto column = [](const char *field, const QString &title, int width) {
        DbGridColumn c;
        c.FieldName = QString::fromLatin1(field);
        c.Title = title;
        c.Width = width;
        return c;
    };
    DBGrid1->SetDataSource(&Batches);
    DBGrid1->SetColumns({column("Rnum", QStringLiteral("Nr"), 50),
                         column("IDK", ProgramText("Kultur", "Crop"), 170),
                         column("ID", ProgramText("Omgång", "Batch"), 110),
                         column("IDP", ProgramText("Produkt", "Product"), 80),
                         column("Antal", ProgramText("Antal", "Number"), 80)});
    DBGrid1->setFocus();
    // Blocks until TakeRow sets OK or the dialog is cancelled; a refused row leaves it open.
    const ModalResult result = ShowModal();
    // Unbinds the grid so it no longer refers to Batches once Choose returns.
    DBGrid1->SetDataSource(nullptr);
    if (result != ModalResult::Ok)
        return std::nullopt;
    // PickedCode holds the Rnum as text and is turned back into a number; pickedRecnum_ tells
    // apart two lanes' batches that share that number.
    return Picked{PickedCode.toInt(), pickedRecnum_};
}

bool TValjKalk::TakeRow(bool planOnly)
{
    Dataset *batches = DBGrid1->DataSet();
    // With no dataset, an inactive one or no rows, nothing is taken and the dialog stays open.
    if (!batches || !batches->Active() || batches->IsEmpty())
        return false;
    // In plan-only mode, a row whose TmSStart the plan window does not take is refused and the
    // dialog stays open.
    if (planOnly
        && !ChooserPlanWindow::OfPlan().Takes(
            batches->FieldByName(QStringLiteral("TmSStart")).AsString()))
        return false;
    PickedCode = QString::number(batches->FieldByName(QStringLiteral("Rnum")).AsInteger());
    pickedRecnum_ = batches->FieldByName(QStringLiteral("Recnum")).AsInteger();
    SetModalResult(ModalResult::Ok);
    return true;
}

void TValjKalk::DBGrid1CellClick()
{
    TakeRow(houseMode_);
}

void TValjKalk::Button1Click()
{
    TakeRow(true);
}

void TValjKalk::ButtonCancelClick()
{
    SetModalResult(ModalResult::Cancel);
}

} // namespace brumeo
