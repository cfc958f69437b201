/*
 * Shows the gross-margin calculation for one crop batch at a time. TableOmg, a read-only query of
 * the batches, feeds the header fields and the batch chooser, while a GMStepping over the shared
 * CalcState decides which batch is shown. Each navigation button, key and chooser pick first moves
 * the stepping; SyncRow then moves TableOmg to the stepping's row, and VisaKalk builds a
 * GMDisplayView from state_.GMResult and fills the grid, charts and labels from it. A busy counter
 * marks the window's own actions, so an activation that returns from its own dialogs does not
 * reload the plan.
 */
#include "economy/gmshow.h"

#include "core/db/maindatamodule.h"
#include "core/db/batchquantityunits.h"
#include "core/db/sharedcodelane.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "economy/calc/gmcalc.h"
#include "economy/choseklk.h"
#include "platform/chart/chart.h"
#include "platform/db/silentabort.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/openedits.h"
#include "platform/ui/waitcursor.h"
#include "print/core/utskrifter.h"
#include "print/crop/kalkylutskrift.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TForm8> Form8;

namespace {

// Counts the window's own actions while they run.
class BusyScope {
public:
    explicit BusyScope(int &count) : count_(count) { ++count_; }
    ~BusyScope() { --count_; }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    int &count_;
};

QLabel *NewLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Charts show no legend, and their bottom axis carries text labels without grid lines.
Chart *NewChart(QWidget *parent, const char *name)
{
    auto *chart = new Chart(parent);
    chart->setObjectName(QString::fromLatin1(name));
    chart->LegendVisible = false;
    chart->BottomAxis().Style = ChartAxis::LabelStyle::Text;
    chart->BottomAxis().GridVisible = false;
    chart->setMinimumSize(420, 170);
    return chart;
}

// Bars fill their whole slot, with no border and no legend entry.
BarSeries *NewBars(Chart *chart, const QColor &color,
                   BarStacking stacking = BarStacking::SideBySide)
{
    BarSeries *bars = chart->AddBarSeries();
    bars->Color = color;
    bars->Stacking = stacking;
    bars->BarWidthPercent = 100;
    bars->ShowInLegend = false;
    bars->BorderVisible = false;
    return bars;
}

// A read-only edit bound to one field of source, so it follows the dataset's current row.
DbEdit *NewField(QWidget *parent, DataSource &source, const char *name, const char *field,
                 int width)
{
    auto *edit = new DbEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetDataSource(&source);
    edit->SetDataField(QString::fromLatin1(field));
    edit->setReadOnly(true);
    edit->setFixedWidth(width);
    return edit;
}

} // namespace

// stepping_ and state_ both refer to State, so results left by the stepping are what VisaKalk
// reads from state_.GMResult.
TForm8::TForm8(CalcState &State, QWidget *parent) : Form(parent), stepping_(State), state_(State)
{
    setObjectName(QStringLiteral("Form8"));
    TableOmg.Name = QStringLiteral("TableOmg");
    TableOmg.ReadOnly = true;
    // Lanes may share a crop code: the window and its chooser show the
    // batch's lane beside the code.
    ShowLaneOfSharedBatchCode(TableOmg);
    // The chooser lists batches of every crop: each quantity in its crop
    // type's unit, named.
    ShowBatchQuantityUnits(TableOmg);
    DataSource1.SetDataSet(&TableOmg);

    DBNavigator1 = new DbNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->SetDataSource(&DataSource1);
    DBNavigator1->SetVisibleButtons({NavigateBtn::First, NavigateBtn::Prior, NavigateBtn::Next,
                                     NavigateBtn::Last, NavigateBtn::Refresh});
    // The window moves the dataset itself, to the batch the step reached.
    DBNavigator1->BeforeAction = [this](DbNavigator &, NavigateBtn button) {
        DBNavigator1Click(button);
        throw SilentAbort{};
    };
    SpeedButton1 = new QPushButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    SpeedButton2 = new QPushButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });

    Label1 = NewLabel(this, "Label1");
    Label3 = NewLabel(this, "Label3");
    Label4 = NewLabel(this, "Label4");
    EditIDK = NewField(this, DataSource1, "EditIDK", "IDK", 150);
    EditID = NewField(this, DataSource1, "EditID", "ID", 130);
    EditOmgNr = NewField(this, DataSource1, "EditOmgNr", "Rnum", 60);
    EditIDP = NewField(this, DataSource1, "EditIDP", "IDP", 90);
    // Only EditIDK takes focus, and Label1's accelerator leads to it.
    for (DbEdit *edit : {EditID, EditOmgNr, EditIDP})
        edit->setFocusPolicy(Qt::NoFocus);
    Label1->setBuddy(EditIDK);

    Grid1 = new QTableWidget(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setColumnCount(2);
    Grid1->horizontalHeader()->hide();
    Grid1->verticalHeader()->hide();
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionMode(QAbstractItemView::NoSelection);
    Grid1->setFocusPolicy(Qt::NoFocus);
    Grid1->setColumnWidth(0, 230);
    Grid1->setColumnWidth(1, 150);
    Grid1->verticalHeader()->setDefaultSectionSize(20);
    Grid1->setMinimumWidth(400);

    Chart2 = NewChart(this, "Chart2");
    Series1 = NewBars(Chart2, QColor(0, 0, 255));
    Chart1 = NewChart(this, "Chart1");
    Series3 = NewBars(Chart1, QColor(255, 255, 0), BarStacking::Stacked);
    Series4 = NewBars(Chart1, QColor(255, 0, 0), BarStacking::Stacked);
    Chart3 = NewChart(this, "Chart3");
    Series2 = NewBars(Chart3, QColor(0, 255, 64));

    // Every label is created before the names table below is built, because that table copies the
    // pointers and would hold null ones otherwise.
    for (QLabel **label :
         {&Label5,  &Label6,  &Label7,  &Label8,  &Label12, &Label13, &Label25, &Label26,
          &Label27, &Label16, &Label17, &Label18, &Label19, &Label2,  &Label9,  &Label10,
          &Label11, &Label14, &Label15, &Label20, &Label21, &Label22, &Label23, &Label24})
        *label = NewLabel(this, "");
    const std::pair<QLabel *, const char *> names[] = {
        {Label5, "Label5"},   {Label6, "Label6"},   {Label7, "Label7"},   {Label8, "Label8"},
        {Label12, "Label12"}, {Label13, "Label13"}, {Label25, "Label25"}, {Label26, "Label26"},
        {Label27, "Label27"}, {Label16, "Label16"}, {Label17, "Label17"}, {Label18, "Label18"},
        {Label19, "Label19"}, {Label2, "Label2"},   {Label9, "Label9"},   {Label10, "Label10"},
        {Label11, "Label11"}, {Label14, "Label14"}, {Label15, "Label15"}, {Label20, "Label20"},
        {Label21, "Label21"}, {Label22, "Label22"}, {Label23, "Label23"}, {Label24, "Label24"}};
    for (const auto &[label, name] : names)
        label->setObjectName(QString::fromLatin1(name));
    // The value labels and the area and GM figures are right-aligned so the numbers line up.
    for (QLabel *value : {Label10, Label11, Label14, Label15, Label20, Label21, Label22, Label23,
                          Label24, Label12, Label13, Label26})
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *value :
         {Label10, Label11, Label14, Label15, Label20, Label21, Label22, Label23, Label24})
        value->setMinimumWidth(90);

    auto *top = new QHBoxLayout;
    top->addWidget(DBNavigator1);
    top->addWidget(SpeedButton1);
    top->addWidget(BitBtn1);
    top->addWidget(SpeedButton2);
    top->addSpacing(16);
    top->addWidget(Label1);
    top->addWidget(EditIDK);
    top->addWidget(EditID);
    top->addWidget(Label3);
    top->addWidget(EditOmgNr);
    top->addWidget(Label4);
    top->addWidget(EditIDP);
    top->addStretch();

    auto *area = new QGridLayout;
    area->addWidget(Label7, 0, 0);
    area->addWidget(Label12, 0, 1);
    area->addWidget(Label5, 0, 2);
    area->addWidget(Label8, 1, 0);
    area->addWidget(Label13, 1, 1);
    area->addWidget(Label6, 1, 2);
    area->addWidget(Label25, 2, 0);
    area->addWidget(Label26, 2, 1);
    area->addWidget(Label27, 2, 2);
    area->setColumnStretch(3, 1);

    auto *prices = new QGridLayout;
    prices->addWidget(Label18, 0, 1, Qt::AlignRight);
    prices->addWidget(Label19, 0, 2, Qt::AlignRight);
    prices->addWidget(Label16, 0, 3, Qt::AlignRight);
    // One row per price: prognosis, GM=0 and cost price, each with its 1st-quality, 2nd-quality
    // and average values. These sit under the headings Label18, Label19 and Label16 in columns 1
    // to 3.
    QLabel *const rows[3][4] = {{Label17, Label14, Label15, Label20},
                                {Label2, Label10, Label21, Label23},
                                {Label9, Label11, Label22, Label24}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            prices->addWidget(rows[r][c], r + 1, c);
    prices->setColumnStretch(4, 1);
    // Which product lacks a price for which periods, under the prices that
    // say "Saknas".
    MissingPriceLabel = NewLabel(this, "MissingPriceLabel");
    MissingPriceLabel->setWordWrap(true);
    MissingPriceLabel->setStyleSheet(QStringLiteral("color: red"));
    prices->addWidget(MissingPriceLabel, 4, 0, 1, 5);

    auto *left = new QVBoxLayout;
    left->addWidget(Grid1, 1);
    left->addLayout(area);
    left->addLayout(prices);

    auto *charts = new QVBoxLayout;
    charts->addWidget(Chart2);
    charts->addWidget(Chart1);
    charts->addWidget(Chart3);

    auto *middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addLayout(charts, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);

    // Key preview lets FormKeyDown see PageUp, PageDown, Home and End before the focused child, so
    // stepping works even with focus in EditIDK.
    SetKeyPreview(true);
    // SetTexts runs here and again on each show, so a later change of language reaches the
    // captions.
    SetTexts();
    resize(1120, 780);
}

void TForm8::SetTexts()
{
    setWindowTitle(ProgramText("Bidragskalkyl per kulturomgång", "GM calculation per crop batch"));
    SpeedButton1->setText(ProgramText("&Välj omgång", "&Choose batch"));
    SpeedButton1->setToolTip(ProgramText("Välj kulturomgång", "Choose crop batch"));
    BitBtn1->setText(ProgramText("Skriv &ut", "&Print"));
    BitBtn1->setToolTip(ProgramText("Skriv ut kalkyl", "Print calculation"));
    SpeedButton2->setText(ProgramText("&Räkna om", "&Recalculate"));
    SpeedButton2->setToolTip(ProgramText("Räkna om", "Recalculate"));
    const std::pair<QLabel *, QString> captions[] = {
        {Label1, ProgramText("&Kultur", "&Crop")},
        {Label3, ProgramText("OmgNr", "Batch")},
        {Label4, ProgramText("Produkt", "Product")},
        {Label7, ProgramText("Nettoyta", "Net area")},
        {Label8, ProgramText("Bruttoyta", "Gross area")},
        {Label5, ProgramText("TB/Nettoyta", "GM/net area")},
        {Label6, ProgramText("TB/Bruttoyta", "GM/gross area")},
        {Label25, ProgramText("Försäljningssvinn", "Sales loss")},
        {Label17, ProgramText("Prognospris", "Price prediction")},
        {Label2, ProgramText("TB=0 pris", "GM=0 price")},
        {Label9, ProgramText("Självkostnadspris", "Cost price")},
        {Label18, ProgramText("1:a kval.", "1st quality")},
        {Label19, ProgramText("2:a kval.", "2nd quality")},
        {Label16, ProgramText("Medel", "Average")}};
    for (const auto &[label, text] : captions)
        label->setText(text);
    Chart1->Title = ProgramText("Energi", "Energy");
    Chart2->Title = ProgramText("Arbete", "Work");
    Chart3->Title = ProgramText("Försäljning", "Sale");
    DBNavigator1->SetHints(
        {ProgramText("Första omgången", "First batch"),
         ProgramText("Föregående omgång", "Prior batch"), ProgramText("Nästa omgång", "Next batch"),
         ProgramText("Sista omgången", "Last batch"), QString(), QString(), QString(), QString(),
         QString(), ProgramText("Läs om planen", "Read the plan again")});
}

void TForm8::OpenTableOmg()
{
    // The query is closed first; without an open connection it stays closed, and the fields and
    // chooser show nothing.
    TableOmg.Close();
    if (!MastData || !MastData->ADOConn.isOpen())
        return;
    TableOmg.SetConnection(&MastData->ADOConn);
    // A house group of "0" lists the batches of every group; any other value filters on HGrupp.
    const QString group = CurrentHouseGroup();
    // What the window's fields and its batch chooser show of each batch,
    // not every column of every batch.
    const QString select = QStringLiteral(
        "SELECT Recnum, Rnum, HGrupp, IDK, ID, IDP, Antal, TmSStart, TmSSlut FROM Omg");
    // In the order of the stepping's walk: two lanes' batches of one number
    // by their rows.
    if (group != QStringLiteral("0"))
        TableOmg.SetSQL(select + QStringLiteral(" WHERE HGrupp = ? ORDER BY Rnum, Recnum"),
                        {group});
    else
        TableOmg.SetSQL(select + QStringLiteral(" ORDER BY Rnum, Recnum"));
    TableOmg.Open();
}

// Moves TableOmg to the Recnum at the stepping's current row; when that Recnum is 0 or less, or
// the table is closed, the table's row is left as it is.
void TForm8::SyncRow()
{
    const int row = stepping_.RecnumAt(stepping_.Row);
    if (row > 0 && TableOmg.Active())
        TableOmg.Locate(QStringLiteral("Recnum"), row);
}

void TForm8::FormShow()
{
    SetTexts();
    if (!MastData || !MastData->ADOConn.isOpen())
        return;
    DataModule3->QueryPris.Close();
    OpenTableOmg();
    // Each show starts the stepping over from its first position.
    stepping_.KalkPos = 0;
    stepping_.Row = 0;
    EditIDK->setFocus();
}

// A deactivation during one of the window's own actions is recorded, because the matching
// reactivation may only arrive after the BusyScope has ended.
bool TForm8::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate && busy_ > 0)
        ownDeactivation_ = true;
    return Form::event(event);
}

void TForm8::FormActivate()
{
    // Coming back from the window's own message boxes and chooser is no new
    // activation: the plan cannot have changed meanwhile.
    const bool own = busy_ > 0 || ownDeactivation_;
    ownDeactivation_ = false;
    if (own || !MastData || !MastData->ADOConn.isOpen())
        return;
    // This is an action of its own, so whatever Activate or VisaKalk shows does not trigger a
    // reload when it closes.
    BusyScope busy(busy_);
    WaitCursor wait;
    stepping_.Activate();
    // The batches may have been renamed, moved in the order or given
    // another product meanwhile, not only added or deleted: the fields and
    // the chooser show them as the plan now holds them.
    OpenTableOmg();
    SyncRow();
    VisaKalk(false);
}

void TForm8::FormClose()
{
    TableOmg.Close();
}

// Runs a GMStepping member; when it returns false, nothing moved and neither the row nor the
// display is touched.
void TForm8::Step(bool (GMStepping::*action)())
{
    if (!MastData || !MastData->ADOConn.isOpen())
        return;
    BusyScope busy(busy_);
    WaitCursor wait;
    if (!(stepping_.*action)())
        return;
    SyncRow();
    VisaKalk(false);
}

void TForm8::DBNavigator1Click(NavigateBtn Button)
{
    switch (Button) {
    case NavigateBtn::First:
        Step(&GMStepping::First);
        break;
    case NavigateBtn::Prior:
        Step(&GMStepping::Prior);
        break;
    case NavigateBtn::Next:
        Step(&GMStepping::Next);
        break;
    case NavigateBtn::Last:
        Step(&GMStepping::Last);
        break;
    // Refresh reads the plan again; the batch query is reopened because batches may have been
    // renamed, reordered or changed, and then the row and display follow.
    case NavigateBtn::Refresh: {
        BusyScope busy(busy_);
        WaitCursor wait;
        if (!stepping_.Refresh())
            return;
        OpenTableOmg();
        SyncRow();
        VisaKalk(false);
        break;
    }
    default:
        break;
    }
}

// PageUp and PageDown step back and forth, and Home and End go to the first and last batch; every
// other key is left unhandled.
bool TForm8::StepKey(int Key)
{
    switch (Key) {
    case Qt::Key_PageUp:
        Step(&GMStepping::Prior);
        return true;
    case Qt::Key_PageDown:
        Step(&GMStepping::Next);
        return true;
    case Qt::Key_End:
        Step(&GMStepping::Last);
        return true;
    case Qt::Key_Home:
        Step(&GMStepping::First);
        return true;
    default:
        return false;
    }
}

bool TForm8::FormKeyDown(QKeyEvent &event)
{
    // Keys combined with Ctrl or Alt pass through, so accelerators such as the crop label's are
    // not taken as steps.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    return StepKey(event.key());
}

void TForm8::SpeedButton1Click()
{
    // There is nothing to choose without the chooser, or when the batch query is closed or empty.
    if (!ValjKalk || !TableOmg.Active() || TableOmg.IsEmpty())
        return;
    BusyScope busy(busy_);
    // The chooser shares DataSource1, so moving its grid moves TableOmg itself.
    const std::optional<TValjKalk::Picked> chosen =
        ValjKalk->Choose(DataSource1, stepping_.HouseMode());
    if (!chosen) {
        SyncRow(); // the grid moved the row; the batch shown stays
        return;
    }
    WaitCursor wait;
    // The stepping gets both Rnum and Recnum so that it reaches the right lane's batch when
    // numbers are shared; a false result leaves the display as it was.
    if (stepping_.Choose(chosen->Rnum, chosen->Recnum)) {
        SyncRow();
        VisaKalk(false);
    }
}

void TForm8::SpeedButton2Click()
{
    // If the open edits cannot be settled, nothing is recalculated.
    if (!SettleOpenEdits())
        return;
    Step(&GMStepping::Recalculate);
}

void TForm8::BitBtn1Click()
{
    if (!SettleOpenEdits())
        return;
    // The sheet prints the figures of the batch shown, with the texts in
    // the language the window shows them in.
    const bool hasBatch = Gnd.GN[kGNBatches].N > 0 && stepping_.N() > 0;
    const GMDisplayView view = BuildGMDisplay(state_.GMResult, hasBatch, GlobSettings.EngelskText);
    Utskrifter->RunPrintout([&] { KalkylUtskrift(*Utskrifter, view, 0, true); });
}

// With Calculate set, MakeCalc runs on TableOmg's current row before display; the calls here all
// pass false and show the result the stepping left in state_.GMResult.
void TForm8::VisaKalk(bool Calculate)
{
    const bool english = GlobSettings.EngelskText;
    const bool hasBatch = Gnd.GN[kGNBatches].N > 0 && stepping_.N() > 0;
    if (Calculate && hasBatch && TableOmg.Active() && !TableOmg.IsEmpty())
        TGMCalc1(state_).MakeCalc(TableOmg.FieldByName(QStringLiteral("Rnum")).AsInteger(),
                                  TableOmg.FieldByName(QStringLiteral("Recnum")).AsInteger());
    const GMDisplayView view = BuildGMDisplay(state_.GMResult, hasBatch, english);
    calcRows_ = view.CalcRows;
    setWindowTitle(view.Caption);
    FillGrid(view);
    // Without a batch, the grid and charts are still refreshed from the view and an information
    // message is shown.
    if (!hasBatch)
        ShowInfo(0, NoBatchMessage(english));
    FillCharts(view);
    MissingPriceLabel->setText(view.MissingPrice);
    // Without a batch the value labels are not refilled and keep their previous texts.
    if (!hasBatch)
        return;
    FillLabels(view);
    if (view.NoSales)
        ShowInfo(0, NoSalesMessage(english));
}

void TForm8::FillGrid(const GMDisplayView &View)
{
    // One grid row more than the view has, for the heading row; for example, 12 view rows give 13
    // grid rows, with row 0 holding the unit heading.
    const int rowCount = static_cast<int>(View.Rows.size()) + 1;
    Grid1->setRowCount(rowCount);
    const auto put = [&](int row, int col, const QString &raw) {
        // Only data cells (row and column at least 1) pass through GMCellDisplay for their shown
        // text and negative flag. The heading and the row captions are shown raw, and each item
        // keeps its raw text under Qt::UserRole.
        const GMCellText shown = row >= 1 && col >= 1 ? GMCellDisplay(raw) : GMCellText{raw, false};
        auto *item = new QTableWidgetItem(shown.Text);
        item->setData(Qt::UserRole, raw);
        QFont font = Grid1->font();
        font.setBold(GMCellBold(col, row, rowCount));
        item->setFont(font);
        item->setForeground(shown.Negative ? QColor(Qt::red) : QColor(Qt::black));
        // Captions are left-aligned, the heading centred and the figures right-aligned.
        const Qt::Alignment horizontal = col == 0   ? Qt::AlignLeft
                                         : row == 0 ? Qt::AlignHCenter
                                                    : Qt::AlignRight;
        item->setTextAlignment(horizontal | Qt::AlignVCenter);
        Grid1->setItem(row, col, item);
    };
    put(0, 0, QString());
    put(0, 1, View.UnitHeading);
    for (int r = 1; r < rowCount; ++r) {
        put(r, 0, View.Rows[static_cast<std::size_t>(r - 1)][0]);
        put(r, 1, View.Rows[static_cast<std::size_t>(r - 1)][1]);
    }
}

void TForm8::FillCharts(const GMDisplayView &View)
{
    // All series are cleared first, so a view without a batch leaves the charts empty; the titles
    // then keep their previous texts.
    for (BarSeries *series : {Series1, Series2, Series3, Series4})
        series->Clear();
    const auto add = [](BarSeries *series, const std::vector<GMBar> &bars) {
        // Each bar's x value is its index in the view's list; a red bar gets red, and any other
        // gets a default QColor.
        for (std::size_t k = 0; k < bars.size(); ++k)
            series->AddXY(static_cast<double>(k), bars[k].Y, bars[k].Label,
                          bars[k].Red ? QColor(Qt::red) : QColor());
    };
    if (View.HasBatch) {
        // Lighting and fuel go to the two stacked series of the energy chart, so each period shows
        // their sum.
        add(Series3, View.Lighting);
        add(Series4, View.Fuel);
        add(Series1, View.Labour);
        add(Series2, View.Sales);
        Chart1->Title = View.EnergyTitle;
        Chart2->Title = View.LabourTitle;
        Chart3->Title = View.SalesTitle;
    }
    for (Chart *chart : {Chart1, Chart2, Chart3})
        chart->update();
}

void TForm8::FillLabels(const GMDisplayView &View)
{
    // Only the value labels are filled from the view; the caption labels keep the texts SetTexts
    // gave them.
    const std::pair<QLabel *, const QString *> texts[] = {
        {Label5, &View.Label5},   {Label6, &View.Label6},   {Label12, &View.Label12},
        {Label13, &View.Label13}, {Label25, &View.Label25}, {Label26, &View.Label26},
        {Label27, &View.Label27}, {Label10, &View.Label10}, {Label11, &View.Label11},
        {Label14, &View.Label14}, {Label15, &View.Label15}, {Label20, &View.Label20},
        {Label21, &View.Label21}, {Label22, &View.Label22}, {Label23, &View.Label23},
        {Label24, &View.Label24}};
    for (const auto &[label, text] : texts)
        label->setText(*text);
}

} // namespace brumeo
