/*
 * Shows the batches that start in a chosen period of the current house group, together with the
 * crop of the selected batch, its work rows and its cost settings. The datasets are chained
 * master-to-detail: periods drive batches (TmSW to TmSStart), batches drive batch rows, and crops
 * drive work rows; batch rows look up their work row's yield, description and quantity. FormShow
 * reopens every dataset filtered by house group, and BatchShown copies the move weeks and house
 * rows of the current batch into plain edits. Exit validators take typed changes back into the
 * batch, and BeforePost writes them into HVal and HusVal0..2 before the shared batch post rules
 * run.
 */
#include "crops/startform.h"

#include "core/db/maindatamodule.h"
#include "core/db/templatebatch.h"
#include "core/messages.h"
#include "core/model/housechoice.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchtimes.h"
#include "core/rules/batchwrites.h"
#include "core/time/periods.h"
#include "crops/kultpris.h"
#include "crops/rules/batchfields.h"
#include "crops/rules/batchpostrules.h"
#include "crops/rules/batchrowrules.h"
#include "crops/rules/batchrulesupport.h"
#include "crops/rules/batchstate.h"
#include "crops/rules/cropformrules.h"
#include "crops/rules/formhouses.h"
#include "crops/rules/moveweeks.h"
#include "crops/rules/workrowlayout.h"
#include "pictures/fotoform.h"
#include "platform/db/silentabort.h"
#include "platform/text/language.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/textwidth.h"
#include "platform/ui/typedfields.h"
#include "platform/ui/validateonexit.h"
#include "platform/ui/waitcursor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include <span>

namespace brumeo {

// The form instance through which the rest of the program reaches this window.
FormInstance<TStartForm> StartForm;

namespace {

// Indexes into the column lists built in BuildBatchesPage: 4 is Antal in DBGrid3, and 2 (TmSTPkt)
// and 5 (USkord) are columns of DBGrid4. These are the only columns built writable, so a change to
// those lists must change these numbers.
constexpr int kAntalColumn = 4;
constexpr int kPointColumn = 2;
constexpr int kOutcomeColumn = 5;

// The lookup field of TbStartKlt holding the name of a cost row's material set.
QString MaterialSetNameField(const CostRow &Row)
{
    // The constructor adds the lookup under this name and BuildCostPage binds an edit to it, so
    // both must build the name the same way.
    return QString::fromLatin1(Row.Set) + QStringLiteral("Namn");
}

// Width 0 and read-only by default; callers pass false only for the columns the grower may type
// in.
DbGridColumn Col(const char *field, int width = 0, bool readOnly = true)
{
    DbGridColumn c;
    c.FieldName = QString::fromLatin1(field);
    c.Width = width;
    c.ReadOnly = readOnly;
    return c;
}

// An inactive dataset counts as not editing, so callers never post or edit a closed one.
bool Editing(const Dataset &ds)
{
    return ds.Active() && (ds.State() == DatasetState::Edit || ds.State() == DatasetState::Insert);
}

// A null field gives an empty QVariant rather than 0.0.
QVariant ValueOf(const Dataset &ds, const char *name)
{
    const Field &f = ds.FieldByName(QString::fromLatin1(name));
    return f.IsNull() ? QVariant() : QVariant(f.AsFloat());
}

} // namespace

TStartForm::TStartForm(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("StartForm"));
    // All six datasets share the main data module's connection.
    Connection *conn = &MastData->ADOConn;
    const std::pair<Dataset *, const char *> sets[] = {
        {&TbStartTid, "TbStartTid"},       {&TbStartKlt, "TbStartKlt"},
        {&TbStartArbRad, "TbStartArbRad"}, {&TbStartOmg, "TbStartOmg"},
        {&TbStartOmgR, "TbStartOmgR"},     {&TbStartMatSats, "TbStartMatSats"}};
    for (const auto &[ds, name] : sets) {
        ds->SetConnection(conn);
        ds->Name = QString::fromLatin1(name);
    }
    TbStartTid.SetSQL(QStringLiteral("select * from TidAxel"));
    TbStartTid.SetIndexFieldNames(QStringLiteral("W"));
    TbStartTid.ReadOnly = true;
    TbStartKlt.SetIndexFieldNames(QStringLiteral("Rnum"));
    TbStartKlt.ReadOnly = true;
    TbStartArbRad.ReadOnly = true;
    // Orders a crop's work rows by row number for the grid on the work-rows page.
    TbStartArbRad.SetIndexFieldNames(QStringLiteral("IDK;RadNr"));
    TidSrc.SetDataSet(&TbStartTid);
    KltSrc.SetDataSet(&TbStartKlt);
    ArbRadSrc.SetDataSet(&TbStartArbRad);
    OmgSrc.SetDataSet(&TbStartOmg);
    OmgRSrc.SetDataSet(&TbStartOmgR);
    const QString cropKey = QStringLiteral("HGrupp;IDK");
    // The work rows follow whichever crop TbStartKlt stands on, matched on both house group and
    // crop code.
    TbStartArbRad.SetMasterSource(&KltSrc, cropKey, cropKey);
    // A batch belongs to the period it starts in: the period's TmSW is matched against the batch's
    // TmSStart.
    TbStartOmg.SetMasterSource(&TidSrc, QStringLiteral("TmSW"), QStringLiteral("TmSStart"));
    TbStartOmg.SetIndexFieldNames(QStringLiteral("TmSStart"));
    // Batch rows follow the current batch through its Recnum, ordered by row number.
    TbStartOmgR.SetMasterSource(&OmgSrc, QStringLiteral("Recnum"), QStringLiteral("OmgRnum"));
    TbStartOmgR.SetIndexFieldNames(QStringLiteral("OmgRnum;RadNr"));
    // The window shows the batches of one period and the rows of one batch:
    // they are read as the period and the batch are chosen, not every batch
    // and row of the house group first.
    TbStartOmg.SetReadsMasterRowsOnly(true);
    TbStartOmgR.SetReadsMasterRowsOnly(true);
    ReadTypedBatchTimes(TbStartOmg);

    // Rad and Brickor are filled by CalcBatch, and Sell and PlanSkord by CalcRow; none of them is
    // stored.
    TbStartOmg.AddCalculatedField(QStringLiteral("Rad"), FieldType::Integer);
    TbStartOmg.AddCalculatedField(QStringLiteral("Brickor"), FieldType::String, kTrayTextWidth);
    const QString rowKey = QStringLiteral("HGrupp;IDK;RadNr");
    // These lookups key a batch row to its work row by house group, crop and row number. KltSkord
    // and KltAktAnt are the factors CalcRow multiplies.
    TbStartOmgR.AddLookupField(QStringLiteral("KltSkord"), FieldType::Float, rowKey, &TbStartArbRad,
                               rowKey, QStringLiteral("Skord"));
    TbStartOmgR.AddLookupField(QStringLiteral("Mom"), FieldType::String, rowKey, &TbStartArbRad,
                               rowKey, QStringLiteral("Mom"), 30);
    TbStartOmgR.AddLookupField(QStringLiteral("KltAktAnt"), FieldType::Float, rowKey,
                               &TbStartArbRad, rowKey, QStringLiteral("AktAntal"));
    TbStartOmgR.AddCalculatedField(QStringLiteral("Sell"), FieldType::String, 1);
    TbStartMatSats.SetSQL(QStringLiteral("SELECT Kod, Namn FROM MaterialSats"));
    TbStartMatSats.ReadOnly = true;
    // Each cost row of both lists gets a lookup that turns the set code held in its Row.Set column
    // into the material set's Namn, for the cost pages to show.
    for (const auto rows : {GrowingCostRows(), SalesCostRows()})
        for (const CostRow &row : rows)
            TbStartKlt.AddLookupField(MaterialSetNameField(row), FieldType::String,
                                      QString::fromLatin1(row.Set), &TbStartMatSats,
                                      QStringLiteral("Kod"), QStringLiteral("Namn"), 28);
    TbStartOmgR.AddCalculatedField(QStringLiteral("PlanSkord"), FieldType::Float);

    auto *outer = new QHBoxLayout(this);
    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Choosing a period here scrolls TbStartTid, and the master link then swaps the batches shown.
    DBGrid1->SetDataSource(&TidSrc);
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetColumns({Col("TmSW", 80)});
    DBGrid1->setMaximumWidth(130);
    outer->addWidget(DBGrid1);
    auto *right = new QVBoxLayout;
    outer->addLayout(right, 1);
    // The crop of the batch shown, read-only.
    auto *crop = new QHBoxLayout;
    auto *cropLabel = new QLabel(this);
    texts_.push_back({cropLabel, "Kultur:", "Crop:"});
    crop->addWidget(cropLabel);
    // Builds a read-only, unfocusable edit on the crop source and adds it to the crop line.
    const auto shown = [&](const char *name, const char *field) {
        auto *e = new DbEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->SetDataSource(&KltSrc);
        e->SetDataField(QString::fromLatin1(field));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        crop->addWidget(e);
        return e;
    };
    CropCode = shown("CropCode", "IDK");
    CropCode->setMaximumWidth(140);
    CropName = shown("CropName", "Namn");
    // Wide enough for about 30 average characters of the current font.
    CropName->setMinimumWidth(CropName->fontMetrics().averageCharWidth() * 30);
    crop->addStretch();
    right->addLayout(crop);
    Pages = new PageControl(this);
    Pages->setObjectName(QStringLiteral("PageControl1"));
    // Pages are built in tab order; SetLanguage titles tabs 0..4 by this order. The builders also
    // fill texts_, so SetLanguage must run after them.
    TabOmgangar = BuildBatchesPage();
    TabOmgang = BuildBatchPage();
    TabMoment = BuildWorkRowsPage();
    TabProdCost = BuildCostPage(false);
    TabSalesCost = BuildCostPage(true);
    for (QWidget *page : {TabOmgangar, TabOmgang, TabMoment, TabProdCost, TabSalesCost})
        Pages->addTab(page, QString());
    right->addWidget(Pages, 1);
    // Runs after every page is built, because the handlers reach into the grids and edits made
    // above.
    AttachEvents();
    SetLanguage();
    resize(1000, 680);
}

TStartForm::~TStartForm()
{
    // Detail datasets are closed before their masters.
    for (Dataset *ds : {&TbStartOmgR, &TbStartOmg, &TbStartArbRad, &TbStartKlt, &TbStartTid})
        ds->Close();
}

QWidget *TStartForm::BuildBatchesPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    DBGrid3 = new DbGrid(page);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->SetDataSource(&OmgSrc);
    DBGrid3->SetColumns({Col("Rad", 35), Col("Rnum", 40), Col("ID", 90), Col("IDP", 70),
                         Col("Antal", 60, false), Col("Brickor", 50), Col("TmSStart", 70),
                         Col("HusVal0", 90), Col("TmSDel1", 70), Col("HusVal1", 90),
                         Col("TmSDel2", 70), Col("HusVal2", 90), Col("TmSSlut", 70)});
    DBGrid3->CancelOnExit = false;
    DBGrid3->ConfirmDelete = false;
    v->addWidget(DBGrid3, 2);
    DBGrid4 = new DbGrid(page);
    DBGrid4->setObjectName(QStringLiteral("DBGrid4"));
    DBGrid4->SetDataSource(&OmgRSrc);
    DBGrid4->ConfirmDelete = false;
    DBGrid4->SetColumns({Col("RadNr", 35), Col("Mom", 160), Col("TmSTPkt", 80, false),
                         Col("Sell", 35), Col("PlanSkord", 80), Col("USkord", 80, false),
                         Col("Bild", 120)});
    v->addWidget(DBGrid4, 1);
    return page;
}

QWidget *TStartForm::BuildBatchPage()
{
    auto *page = new QWidget;
    auto *g = new QGridLayout(page);
    // Each label records its Swedish and English text in texts_ for SetLanguage to fill; the buddy
    // is the target of the label's & shortcut.
    const auto label = [&](const char *sv, const char *en, QWidget *buddy) {
        auto *l = new QLabel(page);
        l->setBuddy(buddy);
        texts_.push_back({l, sv, en});
        return l;
    };
    const auto edit = [&](const char *field, bool readOnly = false) {
        auto *e = new DbEdit(page);
        e->setObjectName(QString::fromLatin1(field));
        e->SetDataSource(&OmgSrc);
        e->SetDataField(QString::fromLatin1(field));
        e->setReadOnly(readOnly);
        e->setMaximumWidth(110);
        return e;
    };
    // Start and end are adjusted here too; the batch's post rules check
    // them and the batch leaves the period list when its start moves.
    DbEdit *start = StartEdit = edit("TmSStart");
    DbEdit *slut = EndEdit = edit("TmSSlut");
    DbEdit *antal = edit("Antal");
    DbEdit *uantal = edit("UAntal");
    DbEdit *utfall = edit("Utfall");
    g->addWidget(label("Start:", "Start:", start), 0, 0);
    g->addWidget(start, 0, 1);
    g->addWidget(label("Slut:", "End:", slut), 0, 2);
    g->addWidget(slut, 0, 3);
    g->addWidget(label("&Antal:", "&Quantity:", antal), 1, 0);
    g->addWidget(antal, 1, 1);
    QuantityUnit = new QLabel(page);
    QuantityUnit->setObjectName(QStringLiteral("QuantityUnit"));
    g->addWidget(QuantityUnit, 1, 2);
    g->addWidget(label("&Planterade:", "&Planted:", uantal), 2, 0);
    g->addWidget(uantal, 2, 1);
    g->addWidget(label("% att s&älja", "% to s&ell", utfall), 2, 2);
    g->addWidget(utfall, 2, 3);

    auto *phases = new QGridLayout;
    phases->addWidget(label("Start", "Start", nullptr), 0, 1);
    phases->addWidget(label("Slut", "End", nullptr), 0, 2);
    phases->addWidget(label("Ytor", "Areas", nullptr), 0, 3);
    static const char *const houseNames[3] = {"MaskEdit4", "MaskEdit7", "MaskEdit10"};
    static const char *const startNames[3] = {"MaskEdit3", "MaskEdit5", "MaskEdit8"};
    for (int r = 0; r < 3; ++r) {
        const auto i = static_cast<std::size_t>(r);
        PhaseStart[i] = new MaskEdit(page);
        PhaseStart[i]->setObjectName(QString::fromLatin1(startNames[r]));
        // Phase 1 starts at the batch's start and cannot be typed; only rows 2 and 3, the moves,
        // take input.
        PhaseStart[i]->setReadOnly(r == 0);
        // Room for five characters.
        LimitTextWidth(*PhaseStart[i], 5);
        PhaseEnd[i] = new MaskEdit(page);
        PhaseEnd[i]->setReadOnly(true);
        PhaseEnd[i]->setFocusPolicy(Qt::NoFocus);
        HouseRow[i] = new MaskEdit(page);
        HouseRow[i]->setObjectName(QString::fromLatin1(houseNames[r]));
        phases->addWidget(new QLabel(QStringLiteral("%1").arg(r + 1), page), r + 1, 0);
        phases->addWidget(PhaseStart[i], r + 1, 1);
        phases->addWidget(PhaseEnd[i], r + 1, 2);
        phases->addWidget(HouseRow[i], r + 1, 3);
    }
    PhaseStart[0]->setFocusPolicy(Qt::NoFocus);
    phases->setColumnStretch(3, 1);
    g->addLayout(phases, 3, 0, 1, 4);

    auto *light = new QGridLayout;
    light->addWidget(label("Belysning och CO2", "Lighting and CO2", nullptr), 0, 0);
    light->addWidget(label("Start:", "Start:", nullptr), 0, 1);
    light->addWidget(label("Slut:", "End:", nullptr), 0, 2);
    static const char *const lighting[6] = {"TmSBel1b", "TmSBel1s", "TmSBel2b",
                                            "TmSBel2s", "TmSBel3b", "TmSBel3s"};
    for (int i = 0; i < 6; ++i)
        light->addWidget(edit(lighting[i]), 1 + i / 2, 1 + i % 2);
    for (int p = 0; p < 3; ++p)
        light->addWidget(new QLabel(QStringLiteral("Period %1").arg(p + 1), page), 1 + p, 0);
    g->addLayout(light, 4, 0, 1, 4);
    g->setRowStretch(5, 1);
    g->setColumnStretch(4, 1);
    return page;
}

QWidget *TStartForm::BuildWorkRowsPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    DBGrid2 = new DbGrid(page);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->SetDataSource(&ArbRadSrc);
    DBGrid2->SetReadOnly(true);
    DBGrid2->SetColumns({Col("RadNr", 35), Col("Mom", 180), Col("Timmar", 70), Col("Skord", 60),
                         Col("AktAntal", 70)});
    v->addWidget(DBGrid2);
    return page;
}

// Builds one grid line per cost row: caption, amount, unit, set code, set name, and optionally a
// percent. It is called once for growing costs and once for sales costs.
QWidget *TStartForm::BuildCostPage(bool Sales)
{
    auto *page = new QWidget;
    auto *g = new QGridLayout(page);
    int r = 0;
    for (const CostRow &row : Sales ? SalesCostRows() : GrowingCostRows()) {
        const auto shown = [&](const char *field, int width) {
            auto *e = new DbEdit(page);
            e->SetDataSource(&KltSrc);
            e->SetDataField(QString::fromLatin1(field));
            e->setReadOnly(true);
            e->setMaximumWidth(width);
            return e;
        };
        DbEdit *amount = shown(row.Amount, 120);
        auto *caption = new QLabel(page);
        caption->setBuddy(amount);
        // The caption's text is set later, by costLabels_, from the row's heading.
        costLabels_.Headings.push_back({caption, row.Heading});
        auto *unit = new QLabel(page);
        // The sales-share row always shows "%"; every other unit label is kept so that
        // costLabels_.Show can set it per crop type.
        if (row.Heading == kSalesShareHeading)
            unit->setText(QStringLiteral("%"));
        else
            (Sales ? costLabels_.SalesUnits : costLabels_.Units).push_back(unit);
        g->addWidget(caption, r, 0);
        g->addWidget(amount, r, 1);
        g->addWidget(unit, r, 2);
        g->addWidget(shown(row.Set, 120), r, 3);
        // The field name is built the same way as the lookup added in the constructor.
        g->addWidget(shown(MaterialSetNameField(row).toLatin1().constData(), 220), r, 4);
        // A cost row without a Percent column gets neither the percent edit nor its "%" label.
        if (row.Percent) {
            g->addWidget(shown(row.Percent, 60), r, 5);
            g->addWidget(new QLabel(QStringLiteral("%"), page), r, 6);
        }
        ++r;
    }
    // The stretch row below the last line keeps the lines packed at the top.
    g->setRowStretch(r, 1);
    g->setColumnStretch(7, 1);
    return page;
}

void TStartForm::AttachEvents()
{
    // The form changes the batches of a start period and their rows; it
    // makes and deletes none (the crop form does), and a quantity is held
    // to a batch's range where it is typed.
    RefuseNewAndDeletedRows(TbStartOmg);
    RefuseNewAndDeletedRows(TbStartOmgR);
    TbStartOmg.DefineField(QStringLiteral("Antal")).EntryRule =
        BatchQuantityEntryRule(MastData->ADOConn, TbStartOmg);
    // The phase and house edits are not data-aware, so they are refilled on every scroll and open
    // of the batches.
    TbStartOmg.AfterScroll = [this](Dataset &) { BatchShown(); };
    TbStartOmg.AfterOpen = [this](Dataset &) { BatchShown(); };
    // A batch given up (Escape, No to storing it) shows its stored moves
    // and houses again, not those typed.
    TbStartOmg.AfterCancel = [this](Dataset &) { BatchShown(); };
    TbStartOmg.BeforePost = [this](Dataset &ds) { BeforePost(ds); };
    TbStartOmg.AfterPost = [](Dataset &ds) { TbOmgAfterPost(*MastData, ds); };
    TbStartOmg.OnCalcFields = [this](Dataset &ds) { CalcBatch(ds); };
    TbStartOmgR.OnCalcFields = [this](Dataset &ds) { CalcRow(ds); };
    // A row's time point is held to the rules of the crop window's rows,
    // and the batch follows its first and last rows when the grid is left.
    AttachBatchRowPostRules(*MastData, TbStartOmgR);

    // The batch grid keeps the cursor in "Antal", the row grid in the
    // time point or the outcome.
    DBGrid3->OnColEnter = [](DbGrid &grid) {
        // Any column entered sends the cursor back to Antal, the only writable column of the batch
        // grid.
        if (grid.SelectedIndex() != kAntalColumn)
            grid.SetSelectedIndex(kAntalColumn);
    };
    DBGrid3->OnEnter = [](DbGrid &grid) { grid.SetSelectedIndex(kAntalColumn); };
    DBGrid4->OnEnter = [this](DbGrid &grid) {
        // Rereads the rows only while none is being edited.
        if (TbStartOmgR.Active() && TbStartOmgR.State() == DatasetState::Browse)
            TbStartOmgR.Refresh();
        // The picture viewer is handed the current row's Bild, or an empty text when there is no
        // row.
        FollowInPictureViewer(TbStartOmgR.Active() && !TbStartOmgR.IsEmpty()
                                  ? TrimmedText(TbStartOmgR, "Bild")
                                  : QString());
        grid.SetSelectedIndex(kPointColumn);
    };
    DBGrid4->OnExit = [this](DbGrid &) { TakeRowTimesIntoBatch(TbStartOmg, TbStartOmgR); };
    // Columns left of the time point go to the time point, and any other column except those two
    // goes to the outcome; for example, Sell (3) goes to 5.
    DBGrid4->OnColEnter = [](DbGrid &grid) {
        const int c = grid.SelectedIndex();
        if (c < kPointColumn)
            grid.SetSelectedIndex(kPointColumn);
        else if (c != kPointColumn && c != kOutcomeColumn)
            grid.SetSelectedIndex(kOutcomeColumn);
    };

    // Move weeks: typing puts the batch in edit; a changed week is taken
    // when the field is left.
    for (int r = 1; r < 3; ++r) {
        MaskEdit *edit = PhaseStart[static_cast<std::size_t>(r)];
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (HasBatch() && !Editing(TbStartOmg))
                TbStartOmg.Edit();
        });
        // Text unchanged from the snapshot SkrivVeckoRad took passes without work; otherwise
        // ValjVecka's answer decides whether the field may be left.
        ExitValidator::Attach(edit, [this, edit, r] {
            if (!HasBatch() || edit->text() == moveEntry_[static_cast<std::size_t>(r - 1)])
                return true;
            return ValjVecka();
        });
    }
    // House rows: entering puts the batch in edit; a changed row names the
    // houses of its phase. Houses for a phase the batch does not have are
    // refused where typed: they would replace those of its last phase.
    for (int r = 0; r < 3; ++r) {
        const auto i = static_cast<std::size_t>(r);
        AttachEnterEvent(HouseRow[i], [this] {
            if (HasBatch() && !Editing(TbStartOmg))
                TbStartOmg.Edit();
        });
        // An unchanged line passes; a line naming a phase the batch lacks keeps the focus;
        // otherwise the houses are taken into the batch.
        ExitValidator::Attach(HouseRow[i], [this, r, i] {
            const QString text = HouseRow[i]->text();
            if (!HasBatch() || text == houseEntry_[i])
                return true;
            if (!HouseRowHasPhase(r, text, MovePointsOfBatch(TbStartOmg)))
                return false;
            ValjHus(r);
            return true;
        });
    }
}

bool TStartForm::HasBatch() const
{
    return TbStartOmg.Active() && !TbStartOmg.IsEmpty();
}

void TStartForm::FormShow()
{
    WaitCursor wait;
    if (!TbStartTid.Active())
        TbStartTid.Open();
    // Everything is closed before the SQL changes, so each dataset reopens with the new house
    // group.
    for (Dataset *ds : {&TbStartOmgR, &TbStartOmg, &TbStartArbRad, &TbStartKlt, &TbStartMatSats})
        ds->Close();
    TbStartMatSats.Open();
    // House group "0" reads every row of each table; any other group is bound as the HGrupp
    // parameter.
    const QString g = Gnd.AktHusGrupp.str().trimmed();
    const std::pair<Dataset *, const char *> tables[] = {{&TbStartKlt, "Klt"},
                                                         {&TbStartArbRad, "ArbRad"},
                                                         {&TbStartOmg, "Omg"},
                                                         {&TbStartOmgR, "OmgRad"}};
    // Opened in master-then-detail order: crops before work rows, and batches (whose period master
    // is already open) before their rows.
    for (const auto &[ds, table] : tables) {
        if (g == u"0")
            ds->SetSQL(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        else
            ds->SetSQL(QStringLiteral("SELECT * FROM %1 WHERE HGrupp=?").arg(QLatin1String(table)),
                       {g});
        ds->Open();
    }
    // Every batch and row of the house group is read for the window: let go
    // when it is hidden, they go at the next wait for the user.
    ShowsDatasets(
        {&TbStartTid, &TbStartKlt, &TbStartArbRad, &TbStartOmg, &TbStartOmgR, &TbStartMatSats});
    ShowStatus(QString());
    // The activation that follows goes to today's period.
    todaysPeriod_.clear();
}

void TStartForm::FormActivate()
{
    // Given back by one of its own boxes (a refused post among them), the
    // window was not left: it stays on the page and the batch the grower is
    // correcting. Another period would post that batch again and bring the
    // same refusal back with every answer.
    if (BackFromModal())
        return;
    // Batches written while the grower was in another window (the crop
    // window, a planning window, a command) are shown as now stored.
    if (batchesLeft_.WrittenSinceLeft() && ComingBack())
        ShowKeepingTypedEntry(*this, [this] { ShowChangedBatches(); });
    // Reset on every activation that is not a return from one of the window's own boxes.
    WritePlanHeader();
    TimeAdjustPossible = false;
    InsertingOmg = false;
    CopyingOmg = false;
    // The window opens on its batches; coming back to it from another
    // window, the grower finds the page left.
    if (!ComingBack())
        Pages->SetActivePage(TabOmgangar);
    SetLanguage();
    ShowCostUnits();
    setWindowTitle(TextInLanguage("Kulturer - ", "Crops - ") + Gnd.Foretagsnamn.str().trimmed()
                   + TextInLanguage("   Husgrupp - ", "   House group - ")
                   + Gnd.AktHusGrupp.str().trimmed());
    // The window opens on today's period and follows it when it moves (a
    // new week, a plan start that leaves today outside the plan); a grower
    // coming back from another window finds the period they chose.
    const QString today = PlanViewPeriodText();
    // Locates the period only when today's period text has changed since the last time; otherwise
    // the grower's choice stays.
    if (TbStartTid.Active() && today != todaysPeriod_) {
        todaysPeriod_ = today;
        TbStartTid.Locate(QStringLiteral("TmSW"), today);
    }
}

void TStartForm::ShowChangedBatches()
{
    // A hidden form reads everything when it is shown.
    if (isVisible())
        ShowBatchesWrittenElsewhere({&TbStartOmgR, &TbStartOmg}, TbStartOmg);
}

// The datasets this window edits, rows before their batch.
std::vector<Dataset *> TStartForm::EditedDatasets()
{
    return {&TbStartOmgR, &TbStartOmg};
}

// Pending edits are posted rows first, then the batch; a post that throws leaves the window open.
bool TStartForm::FormCloseQuery()
{
    for (Dataset *ds : {&TbStartOmgR, &TbStartOmg}) {
        if (Editing(*ds))
            ds->Post();
    }
    WritePlanHeader();
    return true;
}

void TStartForm::FormClose()
{
    // Either window may not exist yet, hence the null check.
    for (QWidget *window : {static_cast<QWidget *>(FotoForm), static_cast<QWidget *>(KultPris)})
        if (window && window->isVisible())
            window->close();
}

void TStartForm::BatchShown()
{
    // With no batch, the edits and their snapshots are cleared together, so the validators see no
    // change.
    if (!HasBatch()) {
        for (auto *row : {&PhaseStart, &PhaseEnd, &HouseRow})
            for (MaskEdit *e : *row)
                e->clear();
        moveEntry_ = {};
        houseEntry_ = {};
        return;
    }
    const QString group = TrimmedText(TbStartOmg, "HGrupp");
    const QString crop = TrimmedText(TbStartOmg, "IDK");
    // The crop is located first because ShowCostUnits reads its KulturTyp.
    if (TbStartKlt.Active())
        TbStartKlt.Locate(QStringLiteral("HGrupp;IDK"), {group, crop});
    ShowCostUnits();
    ReadFormHouses(houses_, TrimmedText(TbStartOmg, "HVal"), MovePointsOfBatch(TbStartOmg));
    SkrivVeckoRad();
    OmgHusRad(0);
}

void TStartForm::SkrivVeckoRad()
{
    // Each line runs from its move to the next one (the last to the end of
    // the development window); a line without its move is empty.
    const auto text = [this](const char *name) { return TrimmedText(TbStartOmg, name); };
    const std::array<QString, 3> starts{text("TmSUtv0"), text("TmSDel1"), text("TmSDel2")};
    const std::array<QString, 3> nexts{text("TmSDel1"),
                                       Gnd.MaxFlytt > 1 ? text("TmSDel2") : QString(),
                                       Gnd.MaxFlytt > 2 ? text("TmSDel3") : QString()};
    const QString last = text("TmSUtv9");
    for (std::size_t r = 0; r < 3; ++r) {
        const bool shown = r == 0 || !starts[r].isEmpty();
        PhaseStart[r]->setText(shown ? PeriodTextToShort(starts[r]) : QString());
        PhaseEnd[r]->setText(shown ? PeriodTextToShort(nexts[r].isEmpty() ? last : nexts[r])
                                   : QString());
    }
    // The snapshot is taken after formatting, so the validators compare like with like.
    moveEntry_ = {PhaseStart[1]->text(), PhaseStart[2]->text()};
}

// Row 0 rewrites all three lines; Row n rewrites only line n. HR holds the lines at indexes 1..3.
void TStartForm::OmgHusRad(int Row)
{
    HouseRowTexts(houses_.HR, houses_.HVal, houses_.Phases);
    for (int r = 0; r < 3; ++r) {
        const auto i = static_cast<std::size_t>(r);
        if (Row != 0 && Row != r + 1)
            continue;
        HouseRow[i]->setText(r == 0 || Gnd.MaxFlytt > r - 1 ? houses_.HR[r + 1].trimmed()
                                                            : QString());
        houseEntry_[i] = HouseRow[i]->text();
    }
}

bool TStartForm::ValjVecka()
{
    const TypedMovesTaken taken = TakeTypedMoves(MastData->ADOConn, TbStartOmg,
                                                 PhaseStart[1]->text(), PhaseStart[2]->text());
    // False leaves the field, or refuses the post in BeforePost, with the moves as stored.
    if (!taken.Taken)
        return false;
    SkrivVeckoRad();
    if (!taken.Changed)
        return true;
    // Each phase keeps its houses when the moves make more or fewer phases.
    const QString leftOut =
        FollowPhases(houses_, MovePointsOfBatch(TbStartOmg), GlobSettings.EngelskText);
    OmgHusRad(0);
    TbStartOmg.FieldByName(QStringLiteral("HVal")).SetAsString(HouseChoiceText(houses_.HVal));
    if (!leftOut.isEmpty())
        ShowInfo(0, leftOut);
    return true;
}

void TStartForm::ValjHus(int Row)
{
    if (!Editing(TbStartOmg))
        TbStartOmg.Edit();
    const int phase = std::min<int>(Row + 1, houses_.Phases);
    TakeHouseRow(houses_, Row, HouseRow[static_cast<std::size_t>(Row)]->text(),
                 MovePointsOfBatch(TbStartOmg));
    OmgHusRad(phase);
    TbStartOmg.FieldByName(QStringLiteral("HVal")).SetAsString(HouseChoiceText(houses_.HVal));
}

void TStartForm::BeforePost(Dataset &Omg)
{
    // A bulk update or a post from the template skips the typed moves and houses.
    if (!BulkUpdate && !TemplatePost) {
        // Move weeks the rule refuses refuse the post (the warning said why).
        if (!ValjVecka())
            throw SilentAbort{};
        const MovePoints del = MovePointsOfBatch(Omg);
        // Every line is checked before any is taken, so a refused line leaves houses_ untouched.
        for (int r = 0; r < 3; ++r) {
            const QString text = HouseRow[static_cast<std::size_t>(r)]->text();
            if (!HouseRowHasPhase(r, text, del))
                throw SilentAbort{};
        }
        for (int r = 0; r < 3; ++r) {
            const QString text = HouseRow[static_cast<std::size_t>(r)]->text();
            if (!text.trimmed().isEmpty())
                HousesFromPhaseText(houses_.Phases, houses_.Slots, houses_.HVal, 6 + r, text, del);
        }
        HouseRowTexts(houses_.HR, houses_.HVal, houses_.Phases);
        Omg.FieldByName(QStringLiteral("HVal")).SetAsString(HouseChoiceText(houses_.HVal));
        for (int r = 0; r < 3; ++r)
            Omg.FieldByName(QStringLiteral("HusVal%1").arg(r)).SetAsString(houses_.HR[r + 1]);
    }
    // The checks, identifier, development window and the rest of a batch's
    // post rules.
    TbOmgBeforePost(*MastData, Omg);
}

void TStartForm::CalcBatch(Dataset &Omg)
{
    // Batches without a quantity get neither a row number nor a tray count.
    if (BulkUpdate || Omg.FieldByName(QStringLiteral("Antal")).IsNull())
        return;
    // Shows 1 at the first record and otherwise the dataset's RecNo.
    Omg.FieldByName(QStringLiteral("Rad")).SetAsInteger(Omg.Bof() ? 1 : Omg.RecNo());
    const QVariant perTray = TbStartKlt.Active()
                                 ? TbStartKlt.Lookup(QStringLiteral("HGrupp;IDK"),
                                                     {Omg.FieldValue(QStringLiteral("HGrupp")),
                                                      Omg.FieldValue(QStringLiteral("IDK"))},
                                                     QStringLiteral("AntPerBratt"))
                                 : QVariant();
    // A crop without a tray size (pot plants: only the line-production
    // windows set one) has no count of trays, and the column stays empty.
    const bool traySize = !perTray.isNull() && perTray.toDouble() > 0;
    Omg.FieldByName(QStringLiteral("Brickor"))
        .SetAsString(traySize ? TrayText(ValueOf(Omg, "Antal"), perTray) : QString());
}

void TStartForm::CalcRow(Dataset &Rad)
{
    const double skord = Rad.FieldByName(QStringLiteral("KltSkord")).AsFloat();
    // "s" marks a row whose work row has a yield.
    Rad.FieldByName(QStringLiteral("Sell"))
        .SetAsString(skord > 0 ? QStringLiteral("s") : QString());
    // For example, KltSkord 2, KltAktAnt 50, Antal 1000 and Utfall 80 give 2·50·1000·80/10000 =
    // 800; without a batch or a yield the result is 0.
    const double plan =
        skord > 0
            ? skord * Rad.FieldByName(QStringLiteral("KltAktAnt")).AsFloat()
                  * (HasBatch() ? NumberOf(TbStartOmg, "Antal") * NumberOf(TbStartOmg, "Utfall")
                                : 0.0)
                  / 10000
            : 0.0;
    Rad.FieldByName(QStringLiteral("PlanSkord")).SetAsFloat(plan);
}

void TStartForm::ShowCostUnits()
{
    int type = -1;
    if (TbStartKlt.Active() && !TbStartKlt.IsEmpty()
        && !TbStartKlt.FieldByName(QStringLiteral("KulturTyp")).IsNull())
        type = TbStartKlt.FieldByName(QStringLiteral("KulturTyp")).AsInteger();
    // Type -1 (no crop, or a null type) is passed as 0, which BatchQuantityUnit answers with its
    // default unit.
    costLabels_.Show(type < 0 ? 0 : type, true);
    QuantityUnit->setText(BatchQuantityUnit(type < 0 ? 0 : type, GlobSettings.EngelskText));
}

void TStartForm::SetLanguage()
{
    // Only labels are filled; other widgets in texts_ are skipped.
    for (const Text &t : texts_)
        if (auto *l = qobject_cast<QLabel *>(t.widget))
            l->setText(TextInLanguage(t.sv, t.en));
    const char *const pages[5][2] = {{"Omgångar", "Batches"},
                                     {"Omgång", "Batch"},
                                     {"Kullturmoment", "Crop operations"},
                                     {"Odlingsb.kost.", "Growing costs"},
                                     {"Förs.kost.", "Sales costs"}};
    for (int p = 0; p < 5; ++p)
        Pages->setTabText(p, TextInLanguage(pages[p][0], pages[p][1]));
    DBGrid1->SetColumnTitle(0, QStringLiteral("Period"));
    // The 13 titles follow DBGrid3's column list, the 7 below follow DBGrid4's and the 5 after
    // that follow DBGrid2's; each array must change along with its list.
    const char *const batch[13][2] = {
        {"Rad", "Row"},        {"Rnum", "No"},        {"ID", "ID"},          {"IDP", "IDP"},
        {"Antal", "Quantity"}, {"Brickor", "Trays"},  {"Start", "Start"},    {"Ytor 1", "Areas 1"},
        {"Flytt 1", "Move 1"}, {"Ytor 2", "Areas 2"}, {"Flytt 2", "Move 2"}, {"Ytor 3", "Areas 3"},
        {"Slut", "End"}};
    for (int c = 0; c < 13; ++c)
        DBGrid3->SetColumnTitle(c, TextInLanguage(batch[c][0], batch[c][1]));
    const char *const rows[7][2] = {
        {"Rad", "Row"},           {"Moment", "Operation"}, {"Tidpunkt", "Time"}, {"Sell", "Sell"},
        {"PlanSkord", "Planned"}, {"USkord", "Outcome"},   {"Bild", "Picture"}};
    for (int c = 0; c < 7; ++c)
        DBGrid4->SetColumnTitle(c, TextInLanguage(rows[c][0], rows[c][1]));
    const char *const work[5][2] = {{"Rad", "Row"},
                                    {"Moment", "Operation"},
                                    {"Timmar", "Hours"},
                                    {"Skörd", "Harvest"},
                                    {"Antal", "Quantity"}};
    for (int c = 0; c < 5; ++c)
        DBGrid2->SetColumnTitle(c, TextInLanguage(work[c][0], work[c][1]));
}

} // namespace brumeo
