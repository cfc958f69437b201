/*
 * Runs the planning window's commands: filters of the batch and development-row views, moving and
 * sorting batches and crops in their stored order, the printouts, the LP figures, the lane's time
 * points, and the key, column and colour handlers of its grids. Most commands that read views
 * again or renumber rows first call SettleOpenEdits and stop when it returns false. Order changes
 * go through MoveInOrder or SortLaneBatches on the data connection; ShowOrderChanged then
 * requeries the batch views and places them on the row's Rnum. The grid key handlers return true
 * when they took the key, and their quantity steps and copies also write the new value into
 * Data.CommandQuantities under the field's name.
 */
#include "devplan/devkultform.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/model/templateschedule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/ordernumbers.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "crops/kltseqform.h"
#include "crops/omgseqform.h"
#include "crops/rules/cropformrules.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/data/devtimeformulas.h"
#include "devplan/laneformfields.h"
#include "devplan/rules/lanefigures.h"
#include "devplan/rules/lanesetup.h"
#include "devplan/rules/lanesort.h"
#include "devplan/rules/planninggrid.h"
#include "platform/db/silentabort.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/openedits.h"
#include "platform/ui/waitcursor.h"
#include "print/choicedialogs.h"
#include "print/core/utskrifter.h"
#include "print/lineprod/banoversikt.h"
#include "print/lists/sowingplans.h"
#include "print/marvoutskform.h"
#include "print/printoutentries.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace brumeo {

using laneform::FieldText;
using laneform::HasRow;
using laneform::LaneCode;

namespace {

bool ShiftAlone(const QKeyEvent &Key)
{
    // This is true only when Shift is the sole modifier, so Shift+Ctrl or Shift+Alt with an arrow
    // is not taken.
    return Key.modifiers() == Qt::ShiftModifier;
}

// A short form of a lane's time point, or of the axis period after it.
QString ShortOf(const QString &Period, bool Next)
{
    // An empty result, whether from a blank input or from finding no next period, gives an empty
    // text and is never passed to PeriodTextToShort.
    const QString p = Next ? NextAxisPeriodText(Period.trimmed()) : Period.trimmed();
    return p.isEmpty() ? QString() : PeriodTextToShort(p);
}

QColor ShadeColorOf(CellShade Shade, const QColor &Column)
{
    // Each named shade maps to a fixed colour. CellShade::Column, and any value the switch does
    // not return for, falls through to the column's own colour.
    switch (Shade) {
    case CellShade::Window:
        return Qt::white;
    case CellShade::Silver:
        return QColor(192, 192, 192);
    case CellShade::InactiveCaptionText:
        return QColor(212, 208, 200);
    case CellShade::Fuchsia:
        return Qt::magenta;
    case CellShade::Red:
        return Qt::red;
    case CellShade::Orange:
        return QColor(255, 136, 0);
    case CellShade::Yellow:
        return Qt::yellow;
    case CellShade::Lime:
        return Qt::green;
    case CellShade::Column:
        break;
    }
    return Column;
}

} // namespace

// ---- Filters ------------------------------------------------------------------

// A filter reads its view again: the edits not stored are asked about
// first, and Avbryt keeps the view as it is, the typed value waiting.
void TDevKultForm::FilterBatches(BatchFilter Filter)
{
    if (!SettleOpenEdits())
        return;
    FilterLaneBatches(Data, LaneCode(), Filter, LineProduction());
    // The filter is recorded only after it has been applied, so SetOmgBtn shows the filter in
    // force.
    OmgFilter = Filter;
    SetOmgBtn();
}

void TDevKultForm::FilterDevRowsClick(bool Current)
{
    if (!SettleOpenEdits())
        return;
    FilterDevRows(Data, LaneCode(), Current);
    UtvRowCurrent = Current;
    SetOmgBtn();
}

void TDevKultForm::Button17Click()
{
    if (!SettleOpenEdits())
        return;
    // The caption names what the next press does. When it reads "Show deviating", deviating is
    // true, those batches are shown and the caption becomes "Show all". A press on "Show all"
    // shows every batch and switches the caption back.
    const bool deviating = Button17->text() != ProgramText("Visa alla", "Show all");
    ShowDeviatingBatches(Data, LaneCode(), deviating);
    Button17->setText(deviating ? ProgramText("Visa alla", "Show all")
                                : ProgramText("Visa avvikande", "Show deviating"));
}

void TDevKultForm::Button4Click()
{
    // The six LP columns of DBGrid7 are shown or hidden together, and the caption names the next
    // action.
    ShowLPColumns = !ShowLPColumns;
    for (int c : {kPlanLPAntal, kPlanLPBrickor, kPlanMarknMin, kPlanMinBrickor, kPlanMarknMax,
                  kPlanMaxBrickor})
        DBGrid7->SetColumnVisible(c, ShowLPColumns);
    Button4->setText(ShowLPColumns ? ProgramText("Dölj LP", "Hide LP")
                                   : ProgramText("Visa LP", "Show LP"));
}

void TDevKultForm::Button22Click()
{
    // The batch view moves to the batch whose start equals the lane's LP lock point. This needs a
    // lane row and a batch row.
    if (HasRow(MastData->TbHusGr) && HasRow(Data.TBHusOmg))
        Data.TBHusOmg.Locate(QStringLiteral("TmSStart"), FieldText(MastData->TbHusGr, "LpLockTPkt"));
}

// ---- Order ------------------------------------------------------------------------

void TDevKultForm::ShowOrderChanged(int Rnum)
{
    for (Dataset *view : {&Data.TbOmg, &Data.TBHusOmg}) {
        // Views that are not open are skipped. Each open one is requeried and placed on the row
        // with the given Rnum.
        if (!view->Active())
            continue;
        view->Requery();
        view->Locate(QStringLiteral("Rnum"), Rnum);
    }
    // The lane batch list reads the batch rows again itself when they
    // changed (a batch read alone reads its rows from the table).
    if (Gnd.Linjeproduktion)
        Data.Mast().Loader().LoadMarvoOmgNames(true);
    // Only the planning grid is repainted here, without reading its rows again.
    RepaintPlanning();
}

void TDevKultForm::MoveBatch(Dataset &Batches)
{
    // A typed row is asked about before the order dialog, whose Cancel
    // then stores nothing.
    if (!HasRow(Batches) || !OmgSeqForm || !SettleOpenEdits())
        return;
    // A row still being edited is posted first, so its Rnum and values are stored before the
    // dialog renumbers the order.
    if (Batches.State() != DatasetState::Browse)
        Batches.Post();
    const int from = Batches.FieldByName(QStringLiteral("Rnum")).AsInteger();
    const OrderAnswer answer = OmgSeqForm->Ask(OrderMode::Move, from);
    // Cancel, or choosing the place the batch already has (from 5, answer 5), leaves the order
    // untouched.
    if (!answer.ok || answer.Pos == from)
        return;
    // MoveInOrder returns the moved row's new place, and the views are positioned on it.
    const int place = MoveInOrder(Data.Conn(), OrderTable::Batches, from, answer.Pos);
    ShowOrderChanged(place);
}

void TDevKultForm::Button10Click()
{
    Dataset &klt = Data.TbKlt;
    // This does the same for crops in TbKlt, but requeries only that view instead of going through
    // ShowOrderChanged.
    if (!HasRow(klt) || !KltSeqForm || !SettleOpenEdits())
        return;
    if (klt.State() != DatasetState::Browse)
        klt.Post();
    const int from = klt.FieldByName(QStringLiteral("Rnum")).AsInteger();
    const OrderAnswer answer = KltSeqForm->Ask(OrderMode::Move, from, FieldText(klt, "IDK"));
    if (!answer.ok || answer.Pos == from)
        return;
    const int place = MoveInOrder(Data.Conn(), OrderTable::Crops, from, answer.Pos);
    klt.Requery();
    klt.Locate(QStringLiteral("Rnum"), place);
}

void TDevKultForm::SortLane(bool ByCrop)
{
    // The sort renumbers the lane in the database and reads its batches
    // again: the edits not stored are asked about first.
    if (!SettleOpenEdits())
        return;
    if (!AskYes(ByCrop ? ProgramText("Ska omgångarna på denna bana sorteras kulturvis?",
                                     "Shall the batches of this lane be sorted by crop?")
                       : ProgramText("Ska omgångarna på denna bana sorteras i kronologisk ordning?",
                                     "Shall the batches of this lane be sorted chronologically?")))
        return;
    WaitCursor wait;
    // Rows still in edit in either view are posted, so the sort in the database sees them.
    for (Dataset *view : {&Data.TbOmg, &Data.TBHusOmg})
        if (view->Active() && view->State() != DatasetState::Browse)
            view->Post();
    const int current =
        HasRow(Data.TBHusOmg) ? static_cast<int>(Data.TBHusOmg.GetBookmark()) : 0;
    const int first = SortLaneBatches(
        Data.Conn(), LaneCode(), ByCrop ? LaneSortOrder::ByCrop : LaneSortOrder::Chronological,
        [this](const QString &Text) { ShowStatusOn(*StatusBar1, Text); });
    // A result of 0 ends the command without requerying the views.
    if (first == 0)
        return;
    // The views stand on the batch they stood on before.
    const QVariant rnum = current > 0 ? Data.Conn().queryValue(
                              QStringLiteral("SELECT Rnum FROM Omg WHERE Recnum=?"), {current})
                                      : QVariant(first);
    // When there was no batch row, or the lookup finds nothing, the views are placed on the first
    // batch the sort returned.
    ShowOrderChanged(rnum.isNull() ? first : rnum.toInt());
    ShowStatusOn(*StatusBar1, QString()); // also drops a batch's name waiting to be shown
}

// ---- Printouts ----------------------------------------------------------------

void TDevKultForm::PrintLaneOverview(bool Harvest)
{
    if (!SettleOpenEdits())
        return;
    // Nothing is printed without the printout object or with an empty time axis.
    if (!Utskrifter || TimeAxisCount() < 1)
        return;
    const WeekSpan weeks = LaneOverviewWeeks();
    const QString lane = Gnd.AktHusGrupp.str();
    if (Harvest)
        SkordeOversikt(*Utskrifter, weeks.From, weeks.To, lane, 0, false, 0, true);
    else
        SaddOversikt(*Utskrifter, weeks.From, weeks.To, lane, 0, false, 0, true);
}

void TDevKultForm::PrintLpInput()
{
    // This printout needs a crop row and, unlike the others, does not settle open edits.
    if (!Data.TbKlt.Active() || Data.TbKlt.IsEmpty())
        return;
    PrintoutCall call;
    call.KultID = Data.TbKlt.FieldByName(QStringLiteral("IDK")).AsString();
    StartLineProdPrintout(Printout::LpCropInput, call);
}

void TDevKultForm::PrintSowingList(bool AllCrops)
{
    if (!SettleOpenEdits())
        return;
    if (!Utskrifter || !UtskrValForm)
        return;
    // The flags are cleared before any question, so they stay cleared even when the command stops
    // later.
    Gnd.UtskriftFlags.clear();
    // With at least two batches and the area plan not yet checked, the grower is asked first; a No
    // stops the printout.
    if (Gnd.GN[kGNBatches].N >= 2 && !IsCalcFlag(kAreaPlanDone)
        && !AskYes(AreaNotCheckedQuestion()))
        return;
    const PeriodChoice choice = UtskrValForm->Choose(QStringLiteral("Planteringslista"));
    if (!choice.ok)
        return;
    if (AllCrops)
        PlanteringsLista3(*Utskrifter, choice.From, choice.To, 0, true);
    else
        PlanteringsLista2(*Utskrifter, choice.From, choice.To, 0, true);
}

// ---- LP figures and the lane's time points ---------------------------------------

void TDevKultForm::Button21Click()
{
    if (!StoreMaxIncrease(Data))
        ShowInfo(0, ProgramText("Felaktiga indata", "Invalid input"));
}

void TDevKultForm::Button32Click()
{
    if (!StoreNewBatchMarketMin(Data)) {
        ShowInfo(0, ProgramText("Felaktiga indata", "Invalid input"));
        return;
    }
    // The proposal label is refreshed only after a successful store.
    MaxIncreaseLabel->setText(MaxIncreaseProposalText(Data));
}

void TDevKultForm::SetLanePoint(const char *Field, const QString &Value)
{
    Dataset &lane = MastData->TbHusGr;
    if (!HasRow(lane))
        return;
    // Edit is entered only from Browse, so a row already being edited keeps its state. The trimmed
    // value is posted at once and the grid repainted, since cell colours read the lane's points.
    if (lane.State() == DatasetState::Browse)
        lane.Edit();
    lane.FieldByName(QString::fromLatin1(Field)).SetAsString(Value.trimmed());
    lane.Post();
    RepaintPlanning();
}

void TDevKultForm::LanePointExit()
{
    Dataset &lane = MastData->TbHusGr;
    // Only a lane row in Edit state is posted; a row in another state is left as it is.
    if (lane.Active() && lane.State() == DatasetState::Edit) {
        lane.Post();
        RepaintPlanning();
    }
}

void TDevKultForm::RepaintPlanning()
{
    DBGrid7->viewport()->update();
}

// ---- Grids ------------------------------------------------------------------------

bool TDevKultForm::StepTrays(Dataset &Batches, const QString &Name, bool Up)
{
    // Every path returns true, so the key counts as handled even when the value does not change.
    if (!HasRow(Batches) || !HasRow(Data.TbKlt))
        return true;
    const Field &value = Batches.FieldByName(Name);
    const Field &perTray = Data.TbKlt.FieldByName(QStringLiteral("AntPerBratt"));
    // An empty value takes no step; a crop without plants per tray cannot
    // be stepped in trays, and the grower is told why nothing moved.
    if (value.IsNull())
        return true;
    // Plants per tray must be above zero; a zero, negative or non-numeric count is refused with
    // the message.
    if (perTray.IsNull() || !(perTray.AsFloat() > 0)) {
        ShowInfo(0, ProgramText("Kulturen har inget antal plantor per bricka: antalet kan inte "
                                "stegas i brickor.",
                                "The crop has no plants per tray: the quantity cannot be stepped "
                                "in trays."));
        return true;
    }
    const std::optional<double> next = TrayStep(value.AsFloat(), perTray.AsFloat(), Up);
    // When TrayStep gives no value, the field is left unchanged.
    if (!next)
        return true;
    if (Batches.State() == DatasetState::Browse)
        Batches.Edit();
    // Rounding to nine decimals drops float noise: 0.30000000000000004 becomes 0.3.
    const double stepped = std::round(*next * 1e9) / 1e9;
    Batches.FieldByName(Name).SetAsFloat(stepped);
    // The value is read back from the field, so CommandQuantities holds what the field actually
    // stores.
    Data.CommandQuantities[Name] = Batches.FieldByName(Name).AsFloat();
    return true;
}

bool TDevKultForm::CopyDown(Dataset &Batches, const QString &Name)
{
    // A null value copies nothing. The value is taken before the current row is posted and the
    // view moves on.
    if (!HasRow(Batches) || Batches.FieldByName(Name).IsNull())
        return true;
    const QVariant v = Batches.FieldByName(Name).Value();
    if (Batches.State() != DatasetState::Browse)
        Batches.Post();
    const int before = Batches.RecNo();
    Batches.Next();
    if (Batches.RecNo() == before)
        return true; // the last row keeps its value
    // The next row gets the value and stays in edit; it is not posted here.
    Batches.Edit();
    Batches.FieldByName(Name).SetValue(v);
    Data.CommandQuantities[Name] = Batches.FieldByName(Name).AsFloat();
    return true;
}

void TDevKultForm::InsertFromGrid()
{
    DBNavigator8->BtnClick(NavigateBtn::Insert);
}

void TDevKultForm::DeleteFromGrid()
{
    // The navigator moves to the next row only when the delete reports that it happened.
    if (DBNavigator8->BtnClick(NavigateBtn::Delete))
        DBNavigator8->BtnClick(NavigateBtn::Next);
}

bool TDevKultForm::DBGrid7KeyDown(QKeyEvent &Key)
{
    if (LineProduction() && Key.modifiers() == Qt::ControlModifier &&
        (Key.key() == Qt::Key_I || Key.key() == Qt::Key_D)) {
        if (Key.key() == Qt::Key_I)
            InsertFromGrid();
        else
            DeleteFromGrid();
        return true;
    }
    if (!ShiftAlone(Key))
        return false;
    const int column = DBGrid7->SelectedIndex();
    // A column without a key field takes no Shift key.
    const QString field = PlanningKeyField(column);
    if (field.isEmpty())
        return false;
    Dataset &view = Data.TBHusOmg;
    switch (Key.key()) {
    case Qt::Key_Down:
        // Outside line production, only the Antal column copies down.
        if (field != QLatin1String("Antal") && !LineProduction())
            return false;
        return CopyDown(view, field);
    case Qt::Key_Right:
        return StepTrays(view, field, true);
    case Qt::Key_Left:
        return StepTrays(view, field, false);
    case Qt::Key_End:
        // Shift+End works only in the MarknMax column with a batch row, and writes 9999990 both to
        // the field and to CommandQuantities.
        if (field != QLatin1String("MarknMax") || !HasRow(view))
            return false;
        if (view.State() == DatasetState::Browse)
            view.Edit();
        view.FieldByName(field).SetAsFloat(9999990);
        Data.CommandQuantities[field] = 9999990;
        return true;
    default:
        return false;
    }
}

bool TDevKultForm::DBGrid3KeyDown(QKeyEvent &Key)
{
    if (!ShiftAlone(Key) || Key.key() != Qt::Key_Down)
        return false;
    const int column = DBGrid3->SelectedIndex();
    // Column 3 maps to Antal, 5 to MarknMin and 6 to MarknMax; any other column, such as 4, leaves
    // the key to the grid.
    const char *field = column == 3 ? "Antal" : column == 5 ? "MarknMin" : column == 6 ? "MarknMax"
                                                                                       : nullptr;
    if (!field)
        return false;
    return CopyDown(Data.TbOmg, QString::fromLatin1(field));
}

bool TDevKultForm::DBGrid5KeyDown(QKeyEvent &Key)
{
    // Only column 3 steps, and it always steps the Antal field of TbOmg.
    if (!ShiftAlone(Key) || DBGrid5->SelectedIndex() != 3)
        return false;
    if (Key.key() == Qt::Key_Right || Key.key() == Qt::Key_Left)
        return StepTrays(Data.TbOmg, QStringLiteral("Antal"), Key.key() == Qt::Key_Right);
    return false;
}

bool TDevKultForm::DBGrid1KeyDown(QKeyEvent &Key)
{
    if (!ShiftAlone(Key))
        return false;
    const int column = DBGrid1->SelectedIndex();
    const QString field = DevRowKeyField(column);
    Dataset &rows = Data.TbUtvTidRad;
    if (field.isEmpty() || !HasRow(rows))
        return false;
    const Field &value = rows.FieldByName(field);
    switch (Key.key()) {
    case Qt::Key_Down: {
        // Shift+Down on an empty value is taken but copies nothing.
        if (value.IsNull())
            return true;
        // The cast truncates toward zero: 3.7 copies as 3 and -2.5 as -2, while the current row
        // keeps 3.7.
        const int whole = static_cast<int>(value.AsFloat());
        if (rows.State() != DatasetState::Browse)
            rows.Post();
        const int before = rows.RecNo();
        rows.Next();
        // On the last row, Next does not move, so nothing is written; the key still counts as
        // taken.
        if (rows.RecNo() != before) {
            rows.Edit();
            rows.FieldByName(field).SetAsInteger(whole);
        }
        return true;
    }
    case Qt::Key_Right:
    case Qt::Key_Left:
        // Only columns that DevRowStepsInColumn allows step. An empty value counts as 0, so
        // Shift+Right on it gives 1.
        if (!DevRowStepsInColumn(column))
            return false;
        if (rows.State() == DatasetState::Browse)
            rows.Edit();
        rows.FieldByName(field).SetAsInteger(
            (value.IsNull() ? 0 : value.AsInteger()) + (Key.key() == Qt::Key_Right ? 1 : -1));
        return true;
    default:
        return false;
    }
}

void TDevKultForm::DBGrid7ColEnter()
{
    const int column = DBGrid7->SelectedIndex();
    const int clamped = PlanningColumnClamp(column, LineProduction());
    // Setting the clamped column fires this handler again, which then writes the status text.
    if (clamped != column) {
        DBGrid7->SetSelectedIndex(clamped);
        return; // the change of column runs this again
    }
    const bool keys = !PlanningKeyField(clamped).isEmpty();
    const QString keyText =
        !keys ? QString()
        : LineProduction()
            ? ProgramText("Shift ->  ökar och  Shift <- minskar med en bricka,  Ctrl/I - Infoga,"
                          "  Ctrl/D - Radera omgång",
                          "Shift ->  increases and  Shift <- decreases by one tray,  Ctrl/I - "
                          "Insert,  Ctrl/D - Delete batch")
            : ProgramText("Shift ->  ökar och  Shift <- minskar med en bricka",
                          "Shift ->  increases and  Shift <- decreases by one tray");
    // The column shows thousands of plants, but in line production some
    // numbers typed into it are counted as trays (the batch post rule).
    const Field *field = DBGrid7->ColumnField(clamped);
    // The trays hint needs the plan's line production flag and the Antal column. Its wording then
    // follows LineProduction() for this form.
    const QString trays =
        !Gnd.Linjeproduktion || !field || field->FieldName() != QLatin1String("Antal") ? QString()
        : LineProduction()
            ? ProgramText("Antal i tusen plantor; ett heltal räknas som brickor.",
                          "Number in thousand plants; a whole number counts as trays.")
            : ProgramText("Antal i tusen plantor; över 120 000 räknas som brickor.",
                          "Number in thousand plants; above 120 000 counts as trays.");
    // The two hints are joined with three spaces only when both are present.
    StatusBar1->setText(trays.isEmpty() || keyText.isEmpty()
                            ? trays + keyText
                            : trays + QStringLiteral("   ") + keyText);
}

void TDevKultForm::DBGrid7Colors(int Row, int Column, bool Selected, DbGridCellColors &Colors)
{
    // A selected cell always gets the fixed selection colours, whatever shade its row would have.
    if (Selected) {
        Colors.background = QColor(153, 180, 209);
        Colors.foreground = Qt::white;
        return;
    }
    if (!HasRow(Data.TBHusOmg))
        return;
    const auto cell = [this, Row](const char *Field) {
        const QVariant v = DBGrid7->CellValue(Row, QString::fromLatin1(Field));
        return v.isNull() ? QString() : v.toString();
    };
    // BkTid and BkMall stay empty outside line production.
    PlanningRowTexts row{cell("ID"),      cell("Brickor"), cell("LPBrickor"), cell("Slutdag"),
                         cell("MallTid"), QString(),       QString()};
    if (LineProduction()) {
        row.BkTid = cell("BkTid");
        row.BkMall = cell("BkMall");
    }
    LanePointsShort lane;
    // Without a lane row, the lane points stay empty.
    if (HasRow(MastData->TbHusGr)) {
        lane.Lock = ShortOf(FieldText(MastData->TbHusGr, "LpLockTPkt"), false);
        lane.AfterLockFrom = ShortOf(FieldText(MastData->TbHusGr, "LpLockFrom"), true);
        lane.AfterPlanTill = ShortOf(FieldText(MastData->TbHusGr, "PlanTill"), true);
    }
    const QColor own = DBGrid7->Column(Column).Color;
    const CellShade shade = PlanningCellShade(Column, row, lane, LineProduction());
    // CellShade::Column leaves the background as the grid set it.
    if (shade != CellShade::Column)
        Colors.background = ShadeColorOf(shade, own);
}

void TDevKultForm::DBGrid5Colors(int Row, bool Selected, DbGridCellColors &Colors)
{
    if (Selected || !HasRow(Data.TbOmg))
        return;
    const QString start = DBGrid5->CellValue(Row, QStringLiteral("TmSStart")).toString().trimmed();
    const QString end = DBGrid5->CellValue(Row, QStringLiteral("TmSSlut")).toString().trimmed();
    const QString planStart = PlanStartText();
    // The plan window ends at the axis period right after the plan: a start index of 10 and a
    // length of 52 read TimeAxis[62]. When the start index is not positive, or the sum passes
    // TimeAxisCount(), the end is empty.
    const int startIndex = PeriodCodeToIndex(Gnd.PlanStart);
    const int after = startIndex + static_cast<int>(Gnd.PlanLength);
    const QString windowEnd = startIndex > 0 && after <= TimeAxisCount() ? TimeAxis[after].TmSW
                                                                          : QString();
    switch (ShadeOfBatch(start, end, planStart, windowEnd)) {
    // Outside batches show gray, Before batches silver, and Normal batches keep the grid's colour.
    case BatchShade::Outside:
        Colors.background = Qt::gray;
        break;
    case BatchShade::Before:
        Colors.background = QColor(192, 192, 192);
        break;
    case BatchShade::Normal:
        break;
    }
}

void TDevKultForm::ShowDevInsertWeek()
{
    const QString week = Data.DevRowWeekToInsert();
    // An empty week clears the label.
    DevInsertWeekLabel->setText(
        week.isEmpty() ? QString() : ProgramText("+ lägger till vecka ", "+ adds week ") + week);
}

void TDevKultForm::DBGrid1Enter()
{
    if (!Data.TbUtvTid.Active())
        return;
    // Entering the grid on an empty development table appends a row.
    if (Data.TbUtvTid.IsEmpty()) {
        Data.TbUtvTid.Append();
    } else if (HasRow(Data.TBHusOmg) && HasRow(Data.TbUtvTidRad)) {
        const int end = ParsePeriodText(FieldText(Data.TBHusOmg, "TmSSlut"));
        // A zero parse means the batch has no usable end, and the row is left where it stands.
        // Otherwise the view moves to the row for the harvest week of that end.
        if (end != 0)
            Data.TbUtvTidRad.Locate(QStringLiteral("TmSTPkt"),
                                    HarvestWeekText(end, Gnd.PeriodsPerYear));
    }
    // A column out of range is moved into the allowed range.
    const int c = DevRowColumnClamp(DBGrid1->SelectedIndex());
    if (c != DBGrid1->SelectedIndex())
        DBGrid1->SetSelectedIndex(c);
    StatusBar1->setText(ProgramText("Vänster_Shift+Pil_ner = upprepa denna rads värde",
                                    "Left_Shift+Arrow_down = repeat this row's value"));
}

void TDevKultForm::DBGrid1Exit()
{
    Dataset &view = Data.TBHusOmg;
    if (!HasRow(view))
        return;
    // Without a batch row, the early return leaves the status text as it was.
    StatusBar1->clear();
    // The batches' calculated fields read the changed development times.
    Data.ForgetUtvCache();
    // Read again where it stands. Closed and opened, the view would scroll
    // to its first batch and back, and its scroll takes the crop shown to
    // the crop of its batch: leaving the grid for the crop's code, a new
    // crop's above all, would show another crop under the code typed.
    view.Refresh();
}

} // namespace brumeo
