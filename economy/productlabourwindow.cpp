/*
 * Implements the window shared by both product labour editions. TbProd covers all of table
 * Produkter and feeds the product edits, and the subclass hands in one per-period rows dataset
 * through Attach, shown on three pages whose grids share RowsSrc. ActiveSource, which the
 * navigator and mode label follow, points at TbProd until a grid gets focus. Scrolling TbProd
 * posts typed rows and reopens the lookups and rows for the new product. The compute and printout
 * commands settle edits, do their work, requery the rows and return to the period. Attach must run
 * before showing or closing, as those paths use the rows unchecked.
 */
#include "economy/productlabourwindow.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "core/time/periodwords.h"
#include "economy/calc/productplan.h"
#include "economy/kastvalform.h"
#include "economy/valjpro3.h"
#include "platform/db/silentabort.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/modeindicator.h"
#include "platform/ui/openedits.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/waitcursor.h"
#include "print/choicedialogs.h"
#include "print/core/utskrifter.h"
#include "print/printoutentries.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brumeo {

namespace {

QString Text(const char *swedish, const char *english)
{
    return ProgramText(swedish, english);
}

// The caption of the one-product button: an "&" in the product code is
// shown as it stands, not taken as the button's accelerator.
QString ComputeCaption(const QString &product)
{
    // For example, a product coded A&B gives the caption text "&Beräkna A&&B". The first ampersand
    // marks the accelerator, and the doubled one shows as a plain "&".
    return Text("&Beräkna ", "&Compute ") + QString(product).replace(u'&', QStringLiteral("&&"));
}

// True while the dataset holds an unposted edit or insertion.
bool Editing(const Dataset &ds)
{
    return ds.State() == DatasetState::Edit || ds.State() == DatasetState::Insert;
}

QLabel *AddLabel(QGridLayout *grid, QWidget *buddy, int row, int column)
{
    // The label gets the buddy's parent, so it lives and is destroyed with the same widget.
    auto *label = new QLabel(buddy->parentWidget());
    label->setBuddy(buddy);
    grid->addWidget(label, row, column);
    return label;
}

// Background of past planned cells, used by the cell-colour handler BuildGrids installs.
const QColor kSilver(192, 192, 192);

// The recomputation of the planned columns: of one product, or of every
// product when Product is empty.
void RecomputePlannedProduction(bool lineProduction, const QString &Product,
                                const std::function<void(const QString &)> &status)
{
    TProductPlan plan(MastData->Calc());
    plan.OnStatus = status;
    const ProductPlanTable table =
        lineProduction ? ProductPlanTable::Pris : ProductPlanTable::Utfall;
    if (Product.isEmpty())
        plan.RecomputeAll(table);
    else
        plan.RecomputeProduct(table, Product);
}

} // namespace

// Only the product dataset and the widgets are made here. The rows exist from the subclass's
// Attach call onward, and until then rows_ is null.
ProductLabourWindow::ProductLabourWindow(QWidget *parent) : Form(parent), TbProd(&MastData->ADOConn)
{
    TbProd.Name = QStringLiteral("TbProd");
    TbProd.SetSQL(QStringLiteral("select * from Produkter"));
    TbProd.SetIndexFieldNames(QStringLiteral("ProduktKod"));
    TbProd.DefineField(QStringLiteral("Recnum")).ReadOnly = true;
    // Typed outcome is stored before another product's rows are read.
    TbProd.BeforeScroll = [this](Dataset &) {
        if (rows_ && rows_->Active())
            rows_->CheckBrowseMode();
    };
    // After each product change, the rows follow the new product and the compute button's caption
    // is renewed.
    TbProd.AfterScroll = [this](Dataset &) { ProductScrolled(); };
    ProdSrc.SetDataSet(&TbProd);
    // The window starts with the product as the navigator's dataset. GridEnter and GridExit switch
    // this source between the product and the rows.
    ActiveSource.SetDataSet(&TbProd);
    ActiveSource.OnStateChange = [this](DataSource &) { ShowModeText(); };

    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setFocusPolicy(Qt::StrongFocus);
    connect(SpeedButton1, &QToolButton::clicked, this, Reported([this] { SpeedButton1Click(); }));
    DBNavigator1 = new DbNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    // No insert or delete buttons are shown. Rows are also blocked from insertion by Attach, and
    // products are changed in the catalogue's own window.
    DBNavigator1->SetVisibleButtons({NavigateBtn::First, NavigateBtn::Prior, NavigateBtn::Next,
                                     NavigateBtn::Last, NavigateBtn::Edit, NavigateBtn::Post,
                                     NavigateBtn::Cancel});
    DBNavigator1->SetDataSource(&ActiveSource);
    ModeLabel = new QLabel(this);
    ModeLabel->setObjectName(QStringLiteral("ModeLabel"));
    top->addWidget(SpeedButton1);
    top->addWidget(DBNavigator1);
    top->addWidget(ModeLabel);
    top->addStretch();
    outer->addLayout(top);

    // The product: its code is shown, the catalogue's own window changes it.
    auto *fields = new QGridLayout;
    EditProduktKod = new DbEdit(this);
    EditProduktKod->setObjectName(QStringLiteral("EditProduktKod"));
    EditProduktKod->setReadOnly(true);
    EditProduktNamn = new DbEdit(this);
    EditProduktNamn->setObjectName(QStringLiteral("EditProduktNamn"));
    EditAntPerLada = new DbEdit(this);
    EditAntPerLada->setObjectName(QStringLiteral("EditAntPerLada"));
    MemoBeskrivning = new DbMemo(this);
    MemoBeskrivning->setObjectName(QStringLiteral("MemoBeskrivning"));
    MemoBeskrivning->setTabChangesFocus(true);
    MemoBeskrivning->setMaximumHeight(48);
    const std::pair<DbEdit *, const char *> edits[] = {{EditProduktKod, "ProduktKod"},
                                                       {EditProduktNamn, "ProduktNamn"},
                                                       {EditAntPerLada, "AntPerLada"}};
    for (const auto &[edit, field] : edits) {
        edit->SetDataSource(&ProdSrc);
        edit->SetDataField(QString::fromLatin1(field));
    }
    MemoBeskrivning->SetDataSource(&ProdSrc);
    MemoBeskrivning->SetDataField(QStringLiteral("Beskrivning"));
    fields->addWidget(EditProduktKod, 0, 1);
    fields->addWidget(EditProduktNamn, 0, 3);
    fields->addWidget(EditAntPerLada, 0, 5);
    fields->addWidget(MemoBeskrivning, 1, 1, 1, 5);
    fields->setColumnStretch(3, 1);
    kodLabel_ = AddLabel(fields, EditProduktKod, 0, 0);
    namnLabel_ = AddLabel(fields, EditProduktNamn, 0, 2);
    perLadaLabel_ = AddLabel(fields, EditAntPerLada, 0, 4);
    beskrivningLabel_ = AddLabel(fields, MemoBeskrivning, 1, 0);
    outer->addLayout(fields);

    ButtonRow = new QHBoxLayout;
    const std::pair<QPushButton **, const char *> buttons[] = {
        {&Button5, "Button5"}, {&Button1, "Button1"}, {&Button2, "Button2"},
        {&Button3, "Button3"}, {&Button4, "Button4"}, {&Button6, "Button6"}};
    // Six buttons followed by a stretch. Subclasses that add buttons insert them before the last
    // item to stay left of the stretch.
    for (const auto &[button, name] : buttons) {
        *button = new QPushButton(this);
        (*button)->setObjectName(QString::fromLatin1(name));
        ButtonRow->addWidget(*button);
    }
    ButtonRow->addStretch();
    connect(Button1, &QPushButton::clicked, this, Reported([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, Reported([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, Reported([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, Reported([this] { Button4Click(); }));
    connect(Button5, &QPushButton::clicked, this, Reported([this] { Button5Click(); }));
    connect(Button6, &QPushButton::clicked, this, Reported([this] { Button6Click(); }));
    outer->addLayout(ButtonRow);

    PageControl1 = new PageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    for (std::size_t i = 0; i < TabSheets.size(); ++i) {
        TabSheets[i] = new QWidget(PageControl1);
        TabSheets[i]->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        PageControl1->addTab(TabSheets[i], QString());
        auto *page = new QVBoxLayout(TabSheets[i]);
        auto *grid = new DbGrid(TabSheets[i]);
        grid->setObjectName(QStringLiteral("DBGrid%1").arg(i + 1));
        // All three grids share RowsSrc, so every page shows the same row as current and moving on
        // one page moves the others.
        grid->SetDataSource(&RowsSrc);
        page->addWidget(grid, 1);
        grids_[i] = grid;
    }
    DBGrid1 = grids_[0];
    DBGrid2 = grids_[1];
    DBGrid3 = grids_[2];
    // The discard comment of the current row, under the third page's grid. Typing here edits the
    // rows dataset, which is why that page can keep the rows active after leaving its grid.
    DBMemo2 = new DbMemo(TabSheets[2]);
    DBMemo2->setObjectName(QStringLiteral("DBMemo2"));
    DBMemo2->setTabChangesFocus(true);
    DBMemo2->setMaximumHeight(70);
    DBMemo2->SetDataSource(&RowsSrc);
    DBMemo2->SetDataField(QStringLiteral("KastKommentar"));
    commentLabel_ = new QLabel(TabSheets[2]);
    commentLabel_->setBuddy(DBMemo2);
    TabSheets[2]->layout()->addWidget(commentLabel_);
    TabSheets[2]->layout()->addWidget(DBMemo2);
    outer->addWidget(PageControl1, 1);

    StatusLine = new QLabel(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(StatusLine);
    resize(1180, 760);
}

ProductLabourWindow::~ProductLabourWindow()
{
    // The focus leaves the grids while the window goes: their handlers
    // would reach datasets that are gone by then.
    for (DbGrid *grid : grids_) {
        grid->OnEnter = nullptr;
        grid->OnExit = nullptr;
        grid->OnColEnter = nullptr;
        grid->OnColExit = nullptr;
    }
    ActiveSource.OnStateChange = nullptr;
    TbProd.BeforeScroll = nullptr;
    TbProd.AfterScroll = nullptr;
}

void ProductLabourWindow::Attach(Dataset &rows, Edition edition)
{
    rows_ = &rows;
    edition_ = std::move(edition);
    // Rows are ordered by period, so Next moves to the following period and LocatePeriod searches
    // this field.
    rows.SetIndexFieldNames(QStringLiteral("TmSPeriod"));
    rows.DefineField(QStringLiteral("Recnum")).ReadOnly = true;
    rows.AddCalculatedField(QStringLiteral("Datum"), FieldType::String, 8);
    rows.AddCalculatedField(QStringLiteral("Boxes"), FieldType::Float).DisplayFormat =
        QStringLiteral("#0.0");
    // Datum and Boxes are filled per row by CalcFields.
    rows.OnCalcFields = [this](Dataset &ds) { CalcFields(ds); };
    // The rows are made by the recomputation, one per period; a row typed
    // here would have no period to stand for.
    rows.BeforeInsert = [](Dataset &) { throw SilentAbort{}; };
    // Prices with two decimals (a looked-up price has its own), quantities
    // without, the planned labour (tending aside) with one.
    const std::pair<QStringList, const char *> formats[] = {
        {{"Pris1", "Pris1R", "Pris2", "Pris2R"}, "#0.00"},
        {{"PlanKval1", "PlanKval2", "ProdKval1", "ProdKval2", "PlanSlutOdl", "PlanSalj"}, "#0"},
        {{"SkordeArb", "StartArb", "KrukArb", "GlesArb", "ToppArb", "AnnatArb"}, "#0.0"}};
    // A format is set only for fields that the edition's columns name and that are not yet
    // defined. This leaves lookup fields alone, and a field shown on two pages, such as PlanKval1,
    // is defined once.
    for (const std::vector<ColumnSpec> &columns : edition_.columns)
        for (const ColumnSpec &c : columns) {
            const QString name = QString::fromLatin1(c.field);
            for (const auto &[names, format] : formats)
                if (names.contains(name) && !rows.FindField(name))
                    rows.DefineField(name).DisplayFormat = QString::fromLatin1(format);
        }
    // Grids are built before SetLanguage, since titles and date visibility are set by column
    // index.
    RowsSrc.SetDataSet(&rows);
    BuildGrids();
    SetLanguage();
}

void ProductLabourWindow::BuildGrids()
{
    const QColor planGround(204, 255, 204);
    for (std::size_t g = 0; g < grids_.size(); ++g) {
        std::vector<DbGridColumn> columns;
        for (const ColumnSpec &spec : edition_.columns[g]) {
            DbGridColumn c;
            c.FieldName = QString::fromLatin1(spec.field);
            // Only outcome columns can be edited. Planned columns get a green background, and
            // period, date and box columns stay white.
            c.ReadOnly = spec.kind != ColumnKind::Outcome;
            if (spec.kind == ColumnKind::Plan)
                c.Color = planGround;
            if (c.FieldName == QLatin1String("KastPlats"))
                c.PickList = {QStringLiteral("odling"), QStringLiteral("lager"),
                              QStringLiteral("marknad")};
            columns.push_back(c);
        }
        DbGrid *grid = grids_[g];
        grid->SetColumns(std::move(columns));
        const int index = static_cast<int>(g);
        // The grid's index is captured so one handler set serves all three pages.
        grid->OnEnter = [this, index](DbGrid &) { GridEnter(index); };
        grid->OnExit = [this, index](DbGrid &) { GridExit(index); };
        // Only the second page remembers the column being left, for the wrap test in ColumnEnter.
        grid->OnColExit = [this, index](DbGrid &gr) {
            if (index == 1)
                leftColumn_ = gr.SelectedIndex();
        };
        grid->OnColEnter = [this, index](DbGrid &) { ColumnEnter(index); };
        // Grids with no past columns keep the default cell colours.
        const std::vector<int> &past = edition_.pastColumns[g];
        if (past.empty())
            continue;
        grid->OnCellColors = [past](DbGrid &gr, int row, int column, bool selected,
                                    DbGridCellColors &colors) {
            // The selected cell and columns outside the list keep their colours.
            if (selected || std::find(past.begin(), past.end(), column) == past.end())
                return;
            const QString period =
                gr.CellValue(row, QStringLiteral("TmSPeriod")).toString().trimmed();
            // Periods are compared as trimmed texts, so a row is shaded when its period text sorts
            // before the plan start's text. A row without a period is never shaded.
            if (!period.isEmpty() && period < PeriodCodeToText(Gnd.PlanStart).trimmed())
                colors.background = kSilver;
        };
    }
}

// An open product table is refreshed rather than reopened.
void ProductLabourWindow::OpenDatasets()
{
    if (TbProd.Active())
        TbProd.Refresh();
    else
        TbProd.Open();
    // The forced reread reloads the rows even for the same product. ProductScrolled then finds the
    // parameters matching, skips a second read, and goes to the current period.
    FollowProduct(true);
    ProductScrolled();
}

void ProductLabourWindow::FollowProduct(bool Reread)
{
    const QString product = CurrentProduct();
    const auto follow = [&](Dataset &ds, const QString &sql) {
        const SqlParams &shown = ds.Params();
        // A reopen is skipped only when not forced and the dataset is already open with its single
        // parameter equal to the product. Scrolling from product X to Y therefore reopens, while a
        // repeat for Y does not.
        if (!Reread && ds.Active() && shown.size() == 1 && shown[0].value.toString() == product)
            return;
        // Typed values are posted before the query changes, since reopening would drop them.
        if (ds.Active())
            ds.CheckBrowseMode();
        ds.SetSQL(sql, {product});
        ds.Open();
    };
    // Lookups open first, so the rows' lookup fields find their prices when the rows open.
    for (const auto &[lookup, sql] : edition_.lookups)
        follow(*lookup, sql);
    follow(*rows_, edition_.rowsSql);
}

void ProductLabourWindow::FormShow()
{
    OpenDatasets();
    SetLanguage();
    PageControl1->SetActivePage(TabSheets[0]);
    rowsActive_ = false;
    ActiveSource.SetDataSet(&TbProd);
    for (DbGrid *grid : grids_)
        grid->SetSelectedIndex(3);
    ShowModeText();
}

void ProductLabourWindow::FormActivate()
{
    SetLanguage();
}

std::vector<Dataset *> ProductLabourWindow::EditedDatasets()
{
    // The rows come first, ahead of the product.
    return {rows_, &TbProd};
}

void ProductLabourWindow::FormClose()
{
    // What was typed is kept, as on leaving the row; a refused post keeps
    // the window open.
    for (Dataset *ds : {rows_, &TbProd})
        if (ds->Active())
            ds->CheckBrowseMode();
    // The lookups are closed with the rows they serve, and the product last.
    rows_->Close();
    for (const auto &lookup : edition_.lookups)
        lookup.first->Close();
    TbProd.Close();
}

void ProductLabourWindow::SetLanguage()
{
    setWindowTitle(
        edition_.lineProduction
            ? Text("Produktion och arbete per produkt - Linjeproduktion",
                   "Production and labour per product - Line production")
            : Text("Produktion och arbete per produkt", "Production and labour per product"));
    SpeedButton1->setToolTip(Text("Välj produkt", "Choose a product"));
    kodLabel_->setText(Text("Pro&dukt", "&Product"));
    namnLabel_->setText(Text("&Namn", "&Name"));
    perLadaLabel_->setText(Text("Antal &per låda", "Pots per &box"));
    beskrivningLabel_->setText(Text("Beskri&vning", "&Description"));
    commentLabel_->setText(Text("Ko&mmentar", "Co&mment"));
    PageControl1->setTabText(0, Text("Pris och skörd", "Prices and harvest"));
    PageControl1->setTabText(1, Text("Odlingsarbete", "Growing labour"));
    PageControl1->setTabText(2, Text("Kastade", "Discarded"));
    Button1->setText(Text("Beräkna &alla", "Compute &all"));
    Button4->setText(Text("Arbetsut&skrift", "&Labour printout"));
    Button6->setText(Text("Kastutskri&ft", "Discard p&rintout"));
    Button2->setText(Text("Gå till ", "Go to ") + PeriodCodeToText(Gnd.PlanStart).trimmed());
    Button2->setToolTip(Text("Gå till planens början", "Go to the start of the plan"));
    Button3->setText(Text("Gå till ", "Go to ") + CurrentPeriodText());
    Button3->setToolTip(PeriodLabel("Gå till nuvarande ", "Go to the current", Gnd.PeriodsPerYear));
    Button5->setText(ComputeCaption(CurrentProduct()));
    // A plan with 366 periods per year is taken as a day plan.
    const bool dayPlan = Gnd.PeriodsPerYear == 366;
    for (std::size_t g = 0; g < grids_.size(); ++g) {
        const std::vector<ColumnSpec> &columns = edition_.columns[g];
        for (std::size_t c = 0; c < columns.size(); ++c) {
            grids_[g]->SetColumnTitle(static_cast<int>(c),
                                      Text(columns[c].title, columns[c].titleEn));
            // The dates beside the periods only tell something in a day plan.
            if (columns[c].kind == ColumnKind::Date)
                grids_[g]->SetColumnVisible(static_cast<int>(c), dayPlan);
        }
    }
    for (const ColumnSpec &growing : GrowingTitles(dayPlan)) {
        // A title for a field the second page lacks is skipped.
        const int column = DBGrid2->ColumnOf(QString::fromLatin1(growing.field));
        if (column >= 0)
            DBGrid2->SetColumnTitle(column, Text(growing.title, growing.titleEn));
    }
    ShowModeText();
}

// ---- Grids --------------------------------------------------------------

void ProductLabourWindow::GridEnter(int grid)
{
    // A pending product edit is posted before the navigator moves to the rows.
    if (Editing(TbProd))
        TbProd.Post();
    rowsActive_ = true;
    ActiveSource.SetDataSet(rows_);
    // The page's entry column from the edition, for example ProdKval1 (5) on the first page of the
    // line-production window.
    grids_[grid]->SetSelectedIndex(edition_.enterColumn[grid]);
    ShowModeText();
}

void ProductLabourWindow::GridExit(int grid)
{
    // The discard page can keep the rows active after its grid loses focus, so the comment memo's
    // edits stay with the navigator.
    if (grid == 2 && !edition_.productAfterThirdGrid)
        return;
    rowsActive_ = false;
    ActiveSource.SetDataSet(&TbProd);
    ShowModeText();
}

void ProductLabourWindow::ColumnEnter(int grid)
{
    DbGrid *g = grids_[grid];
    const int column = g->SelectedIndex();
    // Applies only on the second page of an edition with a wrap column, when the column just left
    // was that column and the new one differs.
    if (grid == 1 && edition_.wrapFrom >= 0 && leftColumn_ == edition_.wrapFrom
        && column != edition_.wrapFrom) {
        // The last outcome column of the page: on to the next row.
        leftColumn_ = -1;
        Dataset &rows = *rows_;
        // On an empty or closed dataset only the column changes.
        if (rows.Active() && !rows.IsEmpty()) {
            if (Editing(rows))
                rows.Post();
            rows.Next();
        }
        g->SetSelectedIndex(edition_.wrapTo);
        return;
    }
    // Each page's step map sends an entered column to its target. In the line-production window,
    // entering column 4 (PlanKval1) on the first page selects 5 (ProdKval1).
    const auto step = edition_.steps[grid].find(column);
    if (step != edition_.steps[grid].end() && step->second != column)
        g->SetSelectedIndex(step->second);
}

void ProductLabourWindow::ShowModeText()
{
    // Nothing is shown until Attach has set the rows.
    if (!rows_)
        return;
    Dataset *ds = ActiveSource.DataSet();
    const QString word =
        rowsActive_ ? Text(edition_.rowsWord, edition_.rowsWordEn) : Text("Produkt", "Product");
    // The word names the dataset the navigator now drives: the product, or the edition's rows
    // word.
    ShowMode(*ModeLabel, word, ds ? ds->State() : DatasetState::Inactive, DBNavigator1);
}

void ProductLabourWindow::CalcFields(Dataset &rows)
{
    // The date comes from the row's period text through its plan code. A row without a period
    // keeps an empty date.
    const Field &period = rows.FieldByName(QStringLiteral("TmSPeriod"));
    if (!period.IsNull()) {
        // The date of the row's period, its first day in a plan of weeks or
        // months.
        const int code = PeriodTextToCode(period.AsString());
        rows.FieldByName(QStringLiteral("Datum"))
            .SetValue(Period::OfPlanCode(code).FirstDay().LongDateText());
    }
    const Field &kast = rows.FieldByName(QStringLiteral("KastAntal"));
    // Boxes depend on the current product's pots per box. TbProd's current row is the product
    // whose rows are shown, because the rows follow it.
    if (kast.IsNull() || !TbProd.Active() || TbProd.IsEmpty())
        return;
    const Field &perBox = TbProd.FieldByName(QStringLiteral("AntPerLada"));
    if (perBox.IsNull())
        return;
    // Pots per box divides the discarded count: 30 pots at 12 per box give 2.5. Zero per box gives
    // 0 instead of dividing.
    const int per = perBox.AsInteger();
    rows.FieldByName(QStringLiteral("Boxes"))
        .SetValue(per != 0 ? double(kast.AsInteger()) / per : 0.0);
}

void ProductLabourWindow::ProductScrolled()
{
    if (rows_ && TbProd.Active()) {
        // Reopens only on an actual product change, then goes to the current period's row.
        FollowProduct(false);
        LocatePeriod(CurrentPeriodText());
    }
    Button5->setText(ComputeCaption(CurrentProduct()));
}

// ---- Rows ---------------------------------------------------------------

QString ProductLabourWindow::CurrentProduct() const
{
    // Empty when the product table is closed or has no rows. Otherwise it is the trimmed code.
    if (!TbProd.Active() || TbProd.IsEmpty())
        return QString();
    return TbProd.FieldByName(QStringLiteral("ProduktKod")).AsString().trimmed();
}

QString ProductLabourWindow::CurrentPeriod() const
{
    // The current row's trimmed period, or empty before Attach or when there are no rows.
    if (!rows_ || !rows_->Active() || rows_->IsEmpty())
        return QString();
    return rows_->FieldByName(QStringLiteral("TmSPeriod")).AsString().trimmed();
}

bool ProductLabourWindow::LocatePeriod(const QString &Period)
{
    // A blank period or a closed rows dataset is not searched and reports false.
    if (!rows_->Active() || Period.trimmed().isEmpty())
        return false;
    return rows_->Locate(QStringLiteral("TmSPeriod"), Period.trimmed());
}

void ProductLabourWindow::SetStatus(const QString &text)
{
    StatusLine->setText(text);
    // Paints the status at once, since the recomputation keeps control until it finishes.
    StatusLine->repaint();
}

// ---- Commands -----------------------------------------------------------

void ProductLabourWindow::Recompute(const QString &Product)
{
    // Nothing is done when the settling of open edits is cancelled.
    const std::optional<QString> period = PeriodBeforeRefresh();
    if (!period)
        return;
    WaitCursor wait;
    const QString product = Product.trimmed();
    // The destructor empties the status line on every way out of this method, including a thrown
    // exception.
    struct ClearStatus {
        ProductLabourWindow &w;
        ~ClearStatus() { w.SetStatus(QString()); }
    } clearStatus{*this};
    // Only the single-product run gets a starting message. The recomputation's own status callback
    // reports further progress.
    if (!product.isEmpty())
        SetStatus(Text("Beräknar planerad försäljning", "Computing the planned sales"));
    RecomputePlannedProduction(edition_.lineProduction, product,
                               [this](const QString &text) { SetStatus(text); });
    ShowRefreshedRows(*period);
}

// Settles open edits, posts both datasets, and yields the period to return to afterwards.
std::optional<QString> ProductLabourWindow::PeriodBeforeRefresh()
{
    // Asked before anything is posted: Cancel leaves the typed rows open.
    if (!SettleOpenEdits())
        return std::nullopt;
    for (Dataset *ds : {rows_, &TbProd})
        if (ds->Active())
            ds->CheckBrowseMode();
    const QString period = CurrentPeriod();
    // Without a current row, the period the plan treats as current is used.
    return period.isEmpty() ? CurrentPeriodText() : period;
}

void ProductLabourWindow::ShowRefreshedRows(const QString &period)
{
    // The recomputation writes the table directly, so the rows are read again before locating the
    // period.
    rows_->Requery();
    LocatePeriod(period);
    // In line production the cursor goes on to the next period.
    if (edition_.lineProduction && rows_->RecNo() < rows_->RecordCount())
        rows_->Next();
}

void ProductLabourWindow::Button1Click()
{
    // Only line production asks for confirmation before computing every product.
    if (edition_.lineProduction
        && !AskYes(Text("Beräkning för alla kulturer tar MYCKET lång tid. Ska den likväl göras? ",
                        "Computing every crop takes a VERY long time. Go ahead anyway? ")))
        return;
    Recompute(QString());
}

void ProductLabourWindow::Button5Click()
{
    const QString product = CurrentProduct();
    // Without a current product there is nothing to compute.
    if (product.isEmpty())
        return;
    Recompute(product);
}

void ProductLabourWindow::Button2Click()
{
    LocatePeriod(PeriodCodeToText(Gnd.PlanStart));
}

void ProductLabourWindow::Button3Click()
{
    LocatePeriod(CurrentPeriodText());
}

void ProductLabourWindow::NotAvailable(const QPushButton *button)
{
    // Shown when the edition has no printout entry for the button.
    ShowInfo(0, NotAvailableYetText(button->text()));
}

void ProductLabourWindow::RunPrintout(const PrintoutEntry &entry, const ProductPrintoutCall &call)
{
    // The entry runs inside the printout service's run, with the chosen call.
    Utskrifter->RunPrintout([&] { entry(*Utskrifter, call); });
}

void ProductLabourWindow::Button4Click()
{
    const PrintoutEntry &entry = LabourPrintout();
    if (!entry) {
        NotAvailable(Button4);
        return;
    }
    // The flags are emptied before the period dialog runs.
    Gnd.UtskriftFlags.clear();
    const PeriodChoice choice = UtskrValForm->Choose(Text("Arbete", "Labour"));
    if (!choice.ok)
        return;
    ProductPrintoutCall call;
    // The period texts are cut to eight characters, like the step buttons' texts.
    call.VBeg = choice.From.left(8);
    call.VEnd = choice.To.left(8);
    call.Product = CurrentProduct();
    // The printout brings the product's planned columns up to date first.
    const std::optional<QString> period = PeriodBeforeRefresh();
    if (!period)
        return;
    RunPrintout(entry, call);
    // The printout recomputes the table, so the rows are read again and the period found.
    ShowRefreshedRows(*period);
}

void ProductLabourWindow::Button6Click()
{
    const PrintoutEntry &entry = DiscardPrintout();
    if (!entry) {
        NotAvailable(Button6);
        return;
    }
    const KastChoice choice =
        KastValForm->Choose(Text("Kassationslista", "Discard list"), CurrentPeriod());
    if (!choice.ok)
        return;
    ProductPrintoutCall call;
    call.VBeg = choice.From.left(8);
    call.VEnd = choice.To.left(8);
    call.Orsak = choice.Orsak;
    call.AllaDagar = choice.AllaDagar;
    call.Product = CurrentProduct();
    const std::optional<QString> period = PeriodBeforeRefresh();
    if (!period)
        return;
    RunPrintout(entry, call);
    ShowRefreshedRows(*period);
}

void ProductLabourWindow::SpeedButton1Click()
{
    // The product chooser is tied to ProdSrc, the same source the product edits use.
    ValjPro3->Connect(ProdSrc);
    ValjPro3->show();
    ValjPro3->raise();
    ValjPro3->activateWindow();
}

} // namespace brumeo
