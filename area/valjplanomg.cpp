/*
 * Gives a modal dialog that lists the plan's batches in a read-only grid and returns the row key
 * of the batch the user picks. Choose sets the columns, opens TableOmg on the given connection,
 * filtered by house group and plan start, and places the cursor on the given Recnum. A click on a
 * column title re-sorts the table by that column. OK, a double click or Enter all take the current
 * row into PickedCode and pickedRecnum_ before the dialog closes. Rows are shaded by where their
 * start and end periods lie against the plan. Hiding the dialog closes the table.
 */
#include "area/valjplanomg.h"

#include "core/db/batchquantityunits.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/ui/dbgrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TValjPlanOmg> ValjPlanOmg;

namespace {

// In the order of the grid columns that Choose sets, so that a title click on column n sorts by
// kSortFields[n].
const char *const kSortFields[] = {"Rnum", "IDK", "ID", "IDP", "Antal"};

} // namespace

TValjPlanOmg::TValjPlanOmg(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("ValjPlanOmg"));
    TableOmg.Name = QStringLiteral("TableOmg");
    TableOmg.ReadOnly = true;
    // The chooser lists batches of every crop: each quantity in its crop
    // type's unit, named.
    ShowBatchQuantityUnits(TableOmg);
    DataSource1.SetDataSet(&TableOmg);
    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetReadOnly(true);
    DBGrid1->setTabKeyNavigation(false); // Tab goes on to the buttons
    DBGrid1->SetDataSource(&DataSource1);
    DBGrid1->OnTitleClick = [this](DbGrid &, int column) { DBGrid1TitleClick(column); };
    DBGrid1->OnDblClick = [this](DbGrid &) { PressButton(ModalResult::Ok); };
    DBGrid1->OnKeyDown = [this](DbGrid &, QKeyEvent &event) {
        // Any other key returns false, so the grid handles it as usual.
        if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
            return false;
        PressButton(ModalResult::Ok);
        return true;
    };
    // Outside the plan grey, started before it silver.
    DBGrid1->OnCellColors = [this](DbGrid &grid, int row, int, bool selected, DbGridCellColors &c) {
        // Selected cells keep the grid's selection colours.
        if (selected)
            return;
        const QString start = grid.CellValue(row, QStringLiteral("TmSStart")).toString().trimmed();
        const QString end = grid.CellValue(row, QStringLiteral("TmSSlut")).toString().trimmed();
        const QString planStart = PeriodCodeToText(Gnd.PlanStart);
        // The period just past the plan: with PlanStartIndex 10 and PlanLength 52 it is
        // TimeAxis[62], taken only when 62 lies within 1..TimeAxisCount().
        const int after = PlanStartIndex + Gnd.PlanLength;
        const QString afterPlan = after >= 1 && after <= TimeAxisCount()
                                      ? TimeAxis[static_cast<size_t>(after)].TmSW
                                      : QString();
        // Period codes are compared as text. When afterPlan is empty, only an end before the plan
        // start turns the row grey.
        if (end < planStart || (!afterPlan.isEmpty() && start > afterPlan))
            c.background = Qt::gray;
        else if (start < planStart)
            c.background = QColor(0xC0, 0xC0, 0xC0);
    };
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // The row is taken before the button closes the dialog.
    connect(OKBtn, &QPushButton::clicked, this, [this] { TakeRow(); });
    SetButtonResult(OKBtn, ModalResult::Ok);
    SetButtonResult(CancelBtn, ModalResult::Cancel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(520, 420);
}

std::optional<int> TValjPlanOmg::Choose(Connection &Conn, int Recnum)
{
    setWindowTitle(ProgramText("Välj omgång att gå till", "Choose the batch to go to"));
    CancelBtn->setText(ProgramText("Avbryt", "Cancel"));
    DbGridColumn nr, crop, batch, product, antal;
    nr.FieldName = QStringLiteral("Rnum");
    nr.Title = ProgramText("Nr", "No");
    crop.FieldName = QStringLiteral("IDK");
    crop.Title = ProgramText("Kultur", "Crop");
    batch.FieldName = QStringLiteral("ID");
    batch.Title = ProgramText("Omgång", "Batch");
    product.FieldName = QStringLiteral("IDP");
    product.Title = ProgramText("Produkt", "Product");
    antal.FieldName = QStringLiteral("Antal");
    antal.Title = ProgramText("Antal", "Batch size");
    // The five columns fit the dialog, so that a quantity's unit word
    // ("1 000 st", "0,012 ha") shows without scrolling.
    nr.Width = 40;
    crop.Width = 100;
    batch.Width = 100;
    product.Width = 80;
    antal.Width = 100;
    DBGrid1->SetColumns({nr, crop, batch, product, antal});

    TableOmg.Close();
    TableOmg.SetConnection(&Conn);
    const QString group = Gnd.AktHusGrupp.str().trimmed();
    const QString planStart = PeriodCodeToText(Gnd.PlanStart);
    // The group "0" or an empty group lists every house. Either way only batches ending at or
    // after the plan start are shown.
    if (group != QStringLiteral("0") && !group.isEmpty())
        TableOmg.SetSQL(QStringLiteral("SELECT * FROM Omg WHERE HGrupp = ? AND TmSSlut >= ?"),
                        {group, planStart});
    else
        TableOmg.SetSQL(QStringLiteral("SELECT * FROM Omg WHERE TmSSlut >= ?"), {planStart});
    TableOmg.SetIndexFieldNames(QStringLiteral("Rnum"));
    TableOmg.Open();
    // Starts on the batch the caller passed, so that OK without moving picks that batch.
    TableOmg.Locate(QStringLiteral("Recnum"), Recnum);
    DBGrid1->setFocus();
    PickedCode.clear();
    // Cleared so that no pick from an earlier showing is returned.
    pickedRecnum_ = 0;
    // An empty table leaves PickedCode empty, so OK then returns nothing as well.
    if (ShowModal() != ModalResult::Ok || PickedCode.isEmpty())
        return std::nullopt;
    return pickedRecnum_;
}

void TValjPlanOmg::FormHide()
{
    // The table is opened anew by each call to Choose.
    TableOmg.Close();
}

void TValjPlanOmg::DBGrid1TitleClick(int column)
{
    // Titles outside the five sort fields, or a closed table, leave the order as it is.
    if (column < 0 || column > 4 || !TableOmg.Active())
        return;
    // The current Recnum is kept so that the cursor stays on the same batch after re-sorting.
    const QVariant current =
        TableOmg.IsEmpty() ? QVariant() : TableOmg.FieldValue(QStringLiteral("Recnum"));
    TableOmg.SetIndexFieldNames(QString::fromLatin1(kSortFields[column]));
    if (current.isValid())
        TableOmg.Locate(QStringLiteral("Recnum"), current);
}

void TValjPlanOmg::TakeRow()
{
    // With no row, both picked values stay cleared, and Choose then returns nothing.
    if (TableOmg.Active() && !TableOmg.IsEmpty()) {
        PickedCode = TableOmg.FieldByName(QStringLiteral("Rnum")).AsString().trimmed();
        pickedRecnum_ = TableOmg.FieldByName(QStringLiteral("Recnum")).AsInteger();
    }
}

} // namespace brumeo
