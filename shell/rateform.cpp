/*
 * A window that edits one of two rate tables, labour-and-energy or area-dependent supplies, as a
 * grid with a navigator. The constructor sets up the Rates dataset and its grid columns, and
 * SetLanguage sets the titles again on every activation. The dataset opens on show and closes on
 * hide. Closing posts or drops a pending row, and afterwards DataModule3 reloads the rates of this
 * window's table.
 */
#include "shell/rateform.h"

#include "core/db/maindatamodule.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "platform/db/silentabort.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/modeindicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <iterator>
#include <set>

namespace brumeo {

FormInstance<TRateForm> EAform;
FormInstance<TRateForm> ProcForm;

namespace {

// A field name with its Swedish and English column titles; the titles are read as UTF-8 and the
// field name as Latin-1.
struct ColumnText {
    const char *field, *swedish, *english;
};

// The shown columns after the period, in grid order.
const ColumnText kLabourColumns[] = {
    {"Karbete", "Kulturarbete", "Crop labour"},
    {"SkArbete", "Skördearbete", "Harvest labour"},
    {"Bransle", "Bränsle", "Fuel"},
    {"El", "El", "Electricity"},
    {"CO2Pris", "CO2 Pris", "CO2 price"},
    {"TraktorKost", "Traktorkostnad", "Tractor cost"},
};
const ColumnText kSupplyColumns[] = {
    {"Godsel", "Gödsel (kr/års-m2)", "Fertilizer (kr/year m2)"},
    {"CO2", "CO2 (kr/års-m2)", "CO2 (kr/year m2)"},
    {"Kemikal", "Kemikalier (kr/års-m2)", "Chemicals (kr/year m2)"},
    {"BioBek", "BioBekämpn. (kr/års-m2)", "Biological control (kr/year m2)"},
    {"Retard", "Retardering (kr/års-m2)", "Growth regulation (kr/year m2)"},
};

// Any table other than LabourEnergy gets the supply columns; the count is the array size, 6 for
// labour and 5 for supplies.
std::pair<const ColumnText *, int> ColumnsOf(RateTable table)
{
    if (table == RateTable::LabourEnergy)
        return {kLabourColumns, static_cast<int>(std::size(kLabourColumns))};
    return {kSupplyColumns, static_cast<int>(std::size(kSupplyColumns))};
}

} // namespace

TRateForm::TRateForm(RateTable Table, QWidget *parent)
    : Form(parent), Rates(&MastData->ADOConn), table_(Table)
{
    const bool labour = Table == RateTable::LabourEnergy;
    setObjectName(labour ? QStringLiteral("EAform") : QStringLiteral("ProcForm"));
    Rates.Name = labour ? QStringLiteral("TbEAPris") : QStringLiteral("TbProcPris");
    Rates.SetSQL(QStringLiteral("select * from ") + RateTableName(Table));
    // Indexing on TmSPeriod keeps the rows in period order.
    Rates.SetIndexFieldNames(QStringLiteral("TmSPeriod"));
    Rates.DefineField(QStringLiteral("TmSPeriod")).EditMask = QStringLiteral("!####-###;1;_");
    Rates.DefineField(QStringLiteral("Recnum")).ReadOnly = true;
    // The display format covers the columns listed by RateColumns, which is a separate list from
    // the grid column texts above.
    for (const QString &column : RateColumns(Table))
        Rates.DefineField(column).DisplayFormat = QStringLiteral("#,##0.00");
    AttachRateTableRules(Rates, Table);
    RatesSource.SetDataSet(&Rates);

    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    DBNavigator1 = new DbNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    std::set<NavigateBtn> buttons{NavigateBtn::First, NavigateBtn::Prior,  NavigateBtn::Next,
                                  NavigateBtn::Last,  NavigateBtn::Insert, NavigateBtn::Delete,
                                  NavigateBtn::Post,  NavigateBtn::Cancel};
    DBNavigator1->SetVisibleButtons(buttons);
    DBNavigator1->SetDataSource(&RatesSource);
    ModeLabel = new QLabel(this);
    ModeLabel->setObjectName(QStringLiteral("ModeLabel"));
    top->addWidget(DBNavigator1);
    top->addWidget(ModeLabel);
    top->addStretch();
    outer->addLayout(top);

    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    std::vector<DbGridColumn> columns;
    DbGridColumn period;
    period.FieldName = QStringLiteral("TmSPeriod");
    columns.push_back(period);
    // The period is grid column 0 and the value columns follow in array order. SetLanguage titles
    // column i+1 from texts[i], so both rely on that order; for example, labour column 1 is
    // Karbete.
    const auto [texts, count] = ColumnsOf(Table);
    for (int i = 0; i < count; ++i) {
        DbGridColumn c;
        c.FieldName = QString::fromLatin1(texts[i].field);
        columns.push_back(c);
    }
    DBGrid1->SetColumns(std::move(columns));
    DBGrid1->SetDataSource(&RatesSource);
    outer->addWidget(DBGrid1, 1);
    RatesSource.OnStateChange = [this](DataSource &) { ShowModeText(); };
    // SetLanguage sets the grid column titles, so it must come after the grid and its columns
    // exist.
    SetLanguage();
    resize(labour ? 820 : 1000, 420);
}

void TRateForm::SetLanguage()
{
    const bool english = GlobSettings.EngelskText;
    const bool labour = table_ == RateTable::LabourEnergy;
    if (labour)
        setWindowTitle(english ? QStringLiteral("Labor and energy prices")
                               : QStringLiteral("Arbets- och energipriser"));
    else
        setWindowTitle(english ? QStringLiteral("Prices of area-dependent supplies")
                               : QStringLiteral("Priser på ytberoende förnödenheter"));
    DBGrid1->SetColumnTitle(0, QStringLiteral("Period"));
    const auto [texts, count] = ColumnsOf(table_);
    for (int i = 0; i < count; ++i)
        DBGrid1->SetColumnTitle(i + 1,
                                QString::fromUtf8(english ? texts[i].english : texts[i].swedish));
}

void TRateForm::ShowModeText()
{
    ShowMode(*ModeLabel, QString(), Rates.State());
}

void TRateForm::FormShow()
{
    // FormHide closes the dataset, so each new show opens it again here.
    if (!Rates.Active())
        Rates.Open();
    ShowModeText();
}

std::vector<Dataset *> TRateForm::EditedDatasets()
{
    return {&Rates};
}

void TRateForm::FormHide()
{
    Rates.Close();
}

void TRateForm::FormActivate()
{
    SetLanguage();
}

// A window in Browse closes at once. An untyped new row is cancelled. Any other pending row is
// posted. A SilentAbort from the rules is caught, and the window stays open because the row is
// still in edit; any other exception passes on.
bool TRateForm::FormCloseQuery()
{
    if (Rates.State() != DatasetState::Edit && Rates.State() != DatasetState::Insert)
        return true;
    // A new row nothing was typed into (a copy of the row it was made on, or
    // the first period with no rates) is dropped: the close stores only
    // what the grower typed.
    if (Rates.State() == DatasetState::Insert && !Rates.NewRowTyped()) {
        Rates.Cancel();
        return true;
    }
    try {
        Rates.Post();
    } catch (const SilentAbort &) {
        // A row off the axis, or of a period that has one, stays for
        // correction: the window stays open on it.
    }
    return Rates.State() == DatasetState::Browse;
}

// Does nothing without DataModule3; otherwise reloads the table this window edits, with LoadEAC
// for labour-energy and LoadProcP for supplies.
void TRateForm::FormClose()
{
    if (!DataModule3)
        return;
    if (table_ == RateTable::LabourEnergy)
        DataModule3->LoadEAC();
    else
        DataModule3->LoadProcP();
}

} // namespace brumeo
