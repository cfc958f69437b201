/*
 * Builds and captions the crop window: a top panel bound to the crop record through KltSrc, and
 * nine pages. The pages cover planning, labour rows, growing costs, sales costs, lighting, the
 * growing template, all batches, one batch and texts. The constructor first points the form's data
 * sources at MastData's tables and makes TbOmg follow ActiveSource by HGrupp and IDK. It then
 * builds the pages, connects handlers, rules and commands, and calls SetLanguage last, once every
 * control exists. Each fixed caption is stored in texts_ as a Swedish/English pair, and each cost
 * caption and unit in costLabels_, so a language change rewrites them without rebuilding widgets.
 */
#include "crops/kultform.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "crops/costrows.h"
#include "crops/lightingfilecommands.h"
#include "crops/rules/batchpostrules.h"
#include "crops/rules/cropformrules.h"
#include "crops/rules/formhouses.h"
#include "crops/rules/workrowlayout.h"
#include "platform/text/language.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/popupmenu.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <span>

namespace brumeo {

FormInstance<TKultForm> KultForm;

namespace {

// Widens the columns whose titles would be clipped at their given width.
void FitTitles(DbGrid &grid)
{
    // Copies every column and hands them all back in one SetColumns call. A column with width 0
    // keeps that width, so only columns with a given size can widen.
    std::vector<DbGridColumn> columns;
    const QFontMetrics metrics(grid.horizontalHeader()->font());
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        DbGridColumn c = grid.Column(i);
        const QString title = c.Title.isEmpty() ? c.FieldName : c.Title;
        // Widens a column to its title's pixel width plus 14. For example, a 40-pixel column whose
        // title measures 50 pixels becomes 64. A column already wide enough keeps its width, and a
        // column with no title is measured by its field name.
        if (c.Width > 0)
            c.Width = std::max(c.Width, metrics.horizontalAdvance(title) + 14);
        columns.push_back(c);
    }
    grid.SetColumns(columns);
}

// Column builder for the grids. The title is empty and the width 0 unless given, and the column is
// editable unless readOnly is set.
DbGridColumn Col(const char *field, const char16_t *title = u"", int width = 0,
                 bool readOnly = false)
{
    DbGridColumn c;
    c.FieldName = QString::fromLatin1(field);
    c.Title = QString::fromUtf16(title);
    c.Width = width;
    c.ReadOnly = readOnly;
    return c;
}

} // namespace

TKultForm::TKultForm(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("KultForm"));
    // The crop window has no Escape of its own: Escape takes back what is
    // being typed and gives up a new record, and never closes the window.
    SetEscapeCloses(false);
    // The sources must point at their tables before the controls that bind to them are built
    // below.
    ActiveSource.SetDataSet(&MastData->TbKlt);
    ArbRadSrc.SetDataSet(&MastData->TbArbRad);
    BelSrc.SetDataSet(&MastData->TbBel);
    OdlRSrc.SetDataSet(&MastData->TbOdlR);
    OmgRSrc.SetDataSet(&MastData->TbOmgR);
    AllaOmgRSrc.SetDataSet(&MastData->TbAllaOmgR);
    MatSatsSrc.SetDataSet(&MastData->TbMatSats);
    HusGrSrc.SetDataSet(&MastData->TbHusGr);
    const QString cropKey = QStringLiteral("HGrupp;IDK");
    // The master link makes the batch table follow the crop shown; the destructor undoes it.
    MastData->TbOmg.SetMasterSource(&ActiveSource, cropKey, cropKey);

    auto *top = new QVBoxLayout(this);
    auto *panel = new QWidget(this);
    BuildCropPanel(panel);
    top->addWidget(panel);
    Pages = new PageControl(this);
    Pages->setObjectName(QStringLiteral("PageControl1"));
    TabSheet9 = BuildPlanningPage();
    TabSheet1 = BuildWorkRowPage();
    TabSheet2 = BuildCostPage(false);
    TabSheet7 = BuildCostPage(true);
    TabSheet3 = BuildLightingPage();
    TabSheet4 = BuildTemplatePage();
    TabSheet5 = BuildBatchesPage();
    TabSheet6 = BuildBatchPage();
    TabSheet8 = BuildTextPage();
    // The order of adding fixes the tab indexes 0..8, with planning first. SetLanguage's
    // page-title arrays follow these indexes, so a change of order here needs the same change
    // there.
    for (QWidget *page : {TabSheet9, TabSheet1, TabSheet2, TabSheet7, TabSheet3, TabSheet4,
                          TabSheet5, TabSheet6, TabSheet8})
        Pages->addTab(page, QString());
    top->addWidget(Pages, 1);
    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusBar1"));
    top->addWidget(StatusLabel);

    BatchMenu = new PopupMenu(this);
    // The batch menu attaches to DBGrid3 and DBGrid8, so it can only be created after the pages
    // that make those grids.
    BatchMenu->AttachTo(DBGrid3);
    BatchMenu->AttachTo(DBGrid8);

    // These connect signals of the controls made above, so they run after all building is done.
    ConnectPictureChooser();
    ConnectHandlers();
    ConnectRules();
    ConnectCommands();
    // SetLanguage runs last because it writes into every control registered in texts_ and into the
    // grids' column titles.
    SetLanguage();
    resize(1180, 860);
}

TKultForm::~TKultForm()
{
    UnregisterCropForm(this);
    // TbOmg is detached only while its master is still this form's ActiveSource, so a link set up
    // by another form is left in place.
    if (MastData && MastData->TbOmg.MasterSource() == &ActiveSource)
        MastData->TbOmg.SetMasterSource(nullptr, QString(), QString());
}

void TKultForm::BuildCropPanel(QWidget *panel)
{
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Crop-panel fields bind to KltSrc with width 0, which sets no maximum width.
    const auto edit = [&](DbEdit *&e, const char *name, const char *field) {
        e = FieldEdit(panel, &MastData->KltSrc, name, field, 0);
    };
    // These labels get their text from texts_ in SetLanguage; the buddy gives the label's &
    // mnemonic the field it jumps to.
    const auto label = [&](const char *name, const char16_t *sv, const char16_t *en,
                           QWidget *buddy) {
        auto *l = new QLabel(panel);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        texts_.push_back({l, sv, en});
        return l;
    };
    edit(DBEdit1, "DBEdit1", "IDK");
    edit(DBEdit3, "DBEdit3", "Namn");
    edit(DBEdit15, "DBEdit15", "KrukTyp");
    edit(DBEdit17, "DBEdit17", "MGKod");
    ComboBox3 = new QComboBox(panel);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    // Seven empty items, one per crop type; SetLanguage writes their texts by index.
    ComboBox3->addItems(QStringList(7, QString()));
    AreaReduction = new DbCheckBox(panel);
    AreaReduction->setObjectName(QStringLiteral("DBCheckBox1"));
    AreaReduction->SetDataSource(&MastData->KltSrc);
    AreaReduction->SetDataField(QStringLiteral("ArealMinskn"));
    texts_.push_back({AreaReduction, u"Arealminskn. vid Försäljn.", u"Area reduction by sale"});
    DBLookupComboBox18 = new DbLookupComboBox(panel);
    DBLookupComboBox18->setObjectName(QStringLiteral("DBLookupComboBox18"));
    DBLookupComboBox18->SetDataSource(&MastData->KltSrc);
    DBLookupComboBox18->SetDataField(QStringLiteral("HGrupp"));
    DBLookupComboBox18->SetListSource(&HusGrSrc, QStringLiteral("ID"), QStringLiteral("ID"));
    // The house group is only shown here: the combo is disabled and never takes focus.
    DBLookupComboBox18->setEnabled(false);
    DBLookupComboBox18->setFocusPolicy(Qt::NoFocus);

    grid->addWidget(label("Label1", u"&Kulturkod", u"&Crop code", DBEdit1), 0, 0);
    grid->addWidget(DBEdit1, 0, 1);
    grid->addWidget(label("Label3", u"&Namn", u"&Name", DBEdit3), 0, 2);
    grid->addWidget(DBEdit3, 0, 3);
    grid->addWidget(label("Label2", u"Kultur&typ", u"Crop &type", ComboBox3), 0, 4);
    grid->addWidget(ComboBox3, 0, 5);
    grid->addWidget(label("Label26", u"Kru&ka", u"&Pot", DBEdit15), 1, 0);
    grid->addWidget(DBEdit15, 1, 1);
    grid->addWidget(label("Label28", u"K&od", u"C&ode", DBEdit17), 1, 2);
    grid->addWidget(DBEdit17, 1, 3);
    grid->addWidget(AreaReduction, 1, 4, 1, 2);
    // The crop's comment, two lines high; Tab goes on to the next field.
    CropComment = new DbMemo(panel);
    CropComment->setObjectName(QStringLiteral("CropComment"));
    CropComment->SetDataSource(&MastData->KltSrc);
    CropComment->SetDataField(QStringLiteral("Kommentar"));
    CropComment->setTabChangesFocus(true);
    CropComment->setFixedHeight(CropComment->fontMetrics().lineSpacing() * 2 + 12);
    grid->addWidget(label("Label42", u"Ko&mmentar", u"Co&mment", CropComment), 1, 6);
    grid->addWidget(CropComment, 1, 7, 1, 2);
    // A line-production plan's house groups are its lines.
    Label41 = label("Label41", u"Bana", u"Bana", DBLookupComboBox18);
    grid->addWidget(Label41, 0, 6);
    grid->addWidget(DBLookupComboBox18, 0, 7);
    Button3 = new QPushButton(panel);
    Button3->setObjectName(QStringLiteral("Button3"));
    texts_.push_back({Button3, u"ändra Hg", u"change Hg"});
    grid->addWidget(Button3, 0, 8);

    auto *buttons = new QHBoxLayout;
    DBNavigator1 = new DbNavigator(panel);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->SetDataSource(&ActiveSource);
    buttons->addWidget(DBNavigator1);
    const auto button = [&](QPushButton *&b, const char *name, const char16_t *captionSv,
                            const char16_t *captionEn, const char16_t *hintSv,
                            const char16_t *hintEn) {
        b = new QPushButton(QString::fromUtf16(captionSv), panel);
        b->setObjectName(QString::fromLatin1(name));
        texts_.push_back({b, captionSv, captionEn});
        // Each button is registered twice: once for its caption and once, flagged as a hint, for
        // its tooltip.
        texts_.push_back({b, hintSv, hintEn, true});
        buttons->addWidget(b);
    };
    button(Button1, "Button1", u"Kopiera", u"Copy", u"Kopiera kultur", u"Copy crop");
    button(Button2, "Button2", u"Flytta", u"Move", u"Flytta kultur", u"Move crop");
    button(SpeedButton1, "SpeedButton1", u"...", u"...", u"Visa alla kulturer", u"Show all crops");
    buttons->addWidget(OverviewButton(panel));
    buttons->addWidget(TestChartButton(panel));
    BitBtn2 = new QPushButton(panel);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    texts_.push_back({BitBtn2, u"Skriv ut", u"Print"});
    texts_.push_back({BitBtn2, u"Skriv kulturdata", u"Print crop data", true});
    buttons->addWidget(BitBtn2);
    ModeLabel = new QLabel(panel);
    ModeLabel->setObjectName(QStringLiteral("ModeLabel"));
    buttons->addWidget(ModeLabel);
    buttons->addStretch();
    // The navigator and the crop buttons have a row of their own: beside the
    // fields they would take the width the code and name fields need.
    grid->addLayout(buttons, 2, 0, 1, 9);
    // Column 3 holds the name field and takes any spare width.
    grid->setColumnStretch(3, 1);
    DBEdit3->setMinimumWidth(DBEdit3->fontMetrics().averageCharWidth() * 30);
}

QWidget *TKultForm::FilterRow(int Page)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    // One row of object names per page index: 0 planning, 1 batches, 2 batch, 3 text. Page must
    // therefore be 0..3, as it also indexes FilterButtons.
    static const char *const names[4][3] = {{"Button16", "Button17", "Button18"},
                                            {"Button4", "Button5", "Button6"},
                                            {"Button9", "Button8", "Button7"},
                                            {"Button12", "Button11", "Button10"}};
    static const char16_t *const sv[3] = {u"Alla", u"Aktuella", u"Framtida"};
    static const char16_t *const en[3] = {u"All", u"Current", u"Future"};
    static const char16_t *const hintSv[3] = {u"Visa alla omgångar av denna kultur",
                                              u"Visa omgångar som odlas i planeringsperioden",
                                              u"Visa omgångar som startat i planeringsperioden"};
    static const char16_t *const hintEn[3] = {u"Show all batches of this crop",
                                              u"Show batches grown in planning period",
                                              u"Show batches started in planning period"};
    // Three buttons per page, kept in FilterButtons[Page] at their index.
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(row);
        b->setObjectName(QString::fromLatin1(names[Page][i]));
        // The planning and text pages keep their Swedish captions.
        const bool translated = Page == 1 || Page == 2;
        // Pages 0 and 3 register the Swedish text as the English one as well, so their captions
        // never change with the language.
        texts_.push_back({b, sv[i], translated ? en[i] : sv[i]});
        if (Page == 2)
            texts_.push_back({b, hintSv[i], hintEn[i], true});
        h->addWidget(b);
        FilterButtons[Page][i] = b;
        const bool planning = Page == 0;
        // The button's index is cast to BatchFilter, so the order All, Current, Future in these
        // arrays decides which filter each button runs. Only the planning page's row passes
        // planning as true.
        connect(b, &QPushButton::clicked, this,
                [this, i, planning] { FilterBatches(static_cast<BatchFilter>(i), planning); });
    }
    h->addStretch();
    return row;
}

QWidget *TKultForm::BuildPlanningPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    DBGrid8 = new DbGrid(page);
    DBGrid8->setObjectName(QStringLiteral("DBGrid8"));
    DBGrid8->SetDataSource(&MastData->AllaOmgSrc);
    DBGrid8->SetColumns({Col("Rnum", u"Nr", 40, true), Col("IDK", u"Kultur", 110, true),
                         Col("ID", u"ID", 90, true), Col("IDP", u"Produkt", 70, true),
                         Col("Antal", u"Antal", 90, true), Col("TmSStart", u"Start", 70, true),
                         Col("TmSDel1", u"Flytt 1", 70, true), Col("TmSDel2", u"Flytt 2", 70, true),
                         Col("TmSSlut", u"Slut", 70, true)});
    // Every column is read-only and so is the grid, so the planning page only lists batches. Its
    // navigator still offers Insert and Refresh.
    DBGrid8->SetReadOnly(true);
    DBNavigator6 = new DbNavigator(page);
    DBNavigator6->setObjectName(QStringLiteral("DBNavigator6"));
    DBNavigator6->SetDataSource(&MastData->AllaOmgSrc);
    DBNavigator6->SetVisibleButtons({NavigateBtn::First, NavigateBtn::Prior, NavigateBtn::Next,
                                     NavigateBtn::Last, NavigateBtn::Insert, NavigateBtn::Refresh});
    auto *h = new QHBoxLayout;
    h->addWidget(DBNavigator6);
    // Index 0 for the command buttons and the filter row marks them as the planning page's.
    h->addWidget(BatchCommandButtons(0));
    h->addWidget(FilterRow(0), 1);
    v->addLayout(h);
    v->addWidget(DBGrid8, 1);
    return page;
}

QWidget *TKultForm::BuildWorkRowPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    DBGrid2 = new DbGrid(page);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->SetDataSource(&ArbRadSrc);
    auto mom = Col("Mom", u"Beskrivning", 100);
    mom.EditButton = true;
    // The titles given here are the Swedish ones. In English, SetLanguage retitles some of these
    // columns by index, so the column order matters there.
    DBGrid2->SetColumns({Col("RadNr", u"Rad", 28, true), mom, Col("MomTyp", u"Typ", 30),
                         Col("Yta", u"st/m²", 40), Col("Timmar", u"Timmar", 45),
                         Col("Passning", u"Passn.", 50), Col("RutArb1", u"RutArb1", 45),
                         Col("RutArb2", u"RutArb2", 45), Col("RutArb3", u"RutArb3", 45),
                         Col("Svinn", u"% Svinn", 46), Col("NatTemp", u"NatTemp", 45),
                         Col("DagTemp", u"DagTemp", 50), Col("Skord", u"Skord", 50),
                         Col("Ettor", u"1:or", 40), Col("SkPrest", u"SkPrest", 45)});
    v->addWidget(DBGrid2, 1);
    auto *legend = new QGridLayout;
    for (int i = 0; i < 10; ++i) {
        legend_[i] = new QLabel(page);
        // Label96 is "0 - Tom rad", Label87..Label95 the steps 1..9.
        legend_[i]->setObjectName(QStringLiteral("Label%1").arg(i == 0 ? 96 : 86 + i));
        // Ten labels in a five-row grid: i % 5 is the row and i / 5 the column. Steps 0..4 fill
        // the first column and 5..9 the second.
        legend->addWidget(legend_[i], i % 5, i / 5);
    }
    // The legend text depends on the plan and the language, so ShowWorkStepLegend writes it
    // instead of texts_.
    ShowWorkStepLegend();
    v->addLayout(legend);
    return page;
}

QWidget *TKultForm::BuildCostPage(bool Sales)
{
    auto *page = new QWidget;
    auto *g = new QGridLayout(page);
    auto *title = new QLabel(page);
    // The same builder makes the growing-cost page (Panel17) and the sales-cost page (Panel18).
    title->setObjectName(Sales ? QStringLiteral("Panel18") : QStringLiteral("Panel17"));
    texts_.push_back({title, Sales ? u"Försäljningsbundna kostnader" : u"Odlingsbundna kostnader",
                      Sales ? u"Sales related costs" : u"Area related costs"});
    g->addWidget(title, 0, 0, 1, 4);
    g->addWidget(TextLabel(page, u"Kostnad", u"Cost", nullptr), 1, 1);
    g->addWidget(TextLabel(page, u"Materialsats", u"Material set", nullptr), 1, 3);
    if (!Sales) {
        // The area-related share of the supplies: a percentage of the
        // normal use, costed per m² and day of the batch's area.
        QLabel *share = TextLabel(page, u"DygnsKvmKostnad", u"Day m2-cost", nullptr);
        share->setObjectName(QStringLiteral("Label113"));
        g->addWidget(share, 1, 4, 1, 2);
    }
    int r = 2;
    // One grid row per cost row, starting at row 2, below the title in row 0 and the column
    // captions in row 1.
    for (const CostRow &row : Sales ? SalesCostRows() : GrowingCostRows()) {
        // The amount edit takes its field name as its object name and has no maximum width.
        DbEdit *amount = FieldEdit(page, &MastData->KltSrc, row.Amount, row.Amount, 0);
        auto *caption = new QLabel(page);
        caption->setBuddy(amount);
        // The caption text is looked up by heading number and written along with the other cost
        // labels, not through texts_.
        costLabels_.Headings.push_back({caption, row.Heading});
        auto *unit = new QLabel(page);
        // The sales-share row always shows "%" as its unit. Every other unit label is registered
        // in the sales or growing list so it receives its unit text later.
        if (row.Heading == kSalesShareHeading)
            unit->setText(QStringLiteral("%"));
        else
            (Sales ? costLabels_.SalesUnits : costLabels_.Units).push_back(unit);
        auto *choice = new DbLookupComboBox(page);
        choice->SetDataSource(&MastData->KltSrc);
        choice->SetDataField(QString::fromLatin1(row.Set));
        // The material set is chosen from MatSats by Kod and stored in the crop's field named
        // row.Set.
        choice->SetListSource(&MatSatsSrc, QStringLiteral("Kod"), QStringLiteral("Kod"));
        g->addWidget(caption, r, 0);
        g->addWidget(amount, r, 1);
        g->addWidget(unit, r, 2);
        g->addWidget(choice, r, 3);
        // Only rows that have a percent field get the extra percent edit and "%" label in columns
        // 4 and 5.
        if (row.Percent) {
            g->addWidget(FieldEdit(page, &MastData->KltSrc, row.Percent, row.Percent, 60), r, 4);
            g->addWidget(new QLabel(QStringLiteral("%"), page), r, 5);
        }
        ++r;
    }
    // The stretch row after the last cost row keeps all rows at the top of the page.
    g->setRowStretch(r, 1);
    g->setColumnStretch(6, 1);
    return page;
}

QWidget *TKultForm::BuildLightingPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    DBGrid1 = new DbGrid(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&BelSrc);
    DBGrid1->SetColumns({Col("Vecka", u"Vecka", 50), Col("tim1", u"Tim 1", 50),
                         Col("ppm1", u"ppm 1", 50), Col("CO2tim1", u"CO2 tim 1", 60),
                         Col("tim2", u"Tim 2", 50), Col("ppm2", u"ppm 2", 50),
                         Col("CO2tim2", u"CO2 tim 2", 60), Col("tim3", u"Tim 3", 50),
                         Col("ppm3", u"ppm 3", 50), Col("CO2tim3", u"CO2 tim 3", 60)});
    v->addWidget(DBGrid1, 1);
    auto *h = new QHBoxLayout;
    // Each file button carries its captions, its tooltip and the command it runs, with this form
    // as parent.
    struct FileButton {
        const char16_t *sv, *en, *name;
        const char *hintSv, *hintEn;
        void (*run)(QWidget *);
    };
    for (const FileButton &f :
         {FileButton{u"Skriv till fil", u"Write to file", u"Button14",
                     "Skriv belysningsdata till textfil för överföring till annan kultur",
                     "Write the lighting data to a text file for another crop", &WriteLightingFile},
          FileButton{u"Läs från fil", u"Read from file", u"Button15",
                     "Läs in belysningsdata från textfil", "Read lighting data from a text file",
                     &ReadLightingFile}}) {
        auto *b = new QPushButton(page);
        b->setObjectName(QString::fromUtf16(f.name));
        // The tooltip is set once here, in the language current at construction; only the caption
        // goes into texts_.
        b->setToolTip(TextInLanguage(f.hintSv, f.hintEn));
        texts_.push_back({b, f.sv, f.en});
        // The function pointer is captured by value, so each button keeps its own command.
        connect(b, &QPushButton::clicked, this, [this, run = f.run] { run(this); });
        h->addWidget(b);
    }
    h->addStretch();
    v->addLayout(h);
    return page;
}

QWidget *TKultForm::BuildTemplatePage()
{
    auto *page = new QWidget;
    auto *g = new QGridLayout(page);
    const auto odlEdit = [&](const char *name, const char *field) {
        // Template fields bind to OdlSrc and are at most 90 pixels wide.
        return FieldEdit(page, &MastData->OdlSrc, name, field, 90);
    };
    const auto label = [&](const char16_t *sv, const char16_t *en, QWidget *buddy) {
        return TextLabel(page, sv, en, buddy);
    };
    DBNavigator4 = new DbNavigator(page);
    DBNavigator4->setObjectName(QStringLiteral("DBNavigator4"));
    DBNavigator4->SetDataSource(&MastData->OdlSrc);
    // This navigator only inserts, deletes, posts or cancels template records; it has no browsing
    // buttons.
    DBNavigator4->SetVisibleButtons(
        {NavigateBtn::Insert, NavigateBtn::Delete, NavigateBtn::Post, NavigateBtn::Cancel});
    g->addWidget(DBNavigator4, 0, 6, Qt::AlignLeft);
    TemplateProduct = odlEdit("DBEdit40", "IDP");
    g->addWidget(label(u"Produkt:", u"Product", TemplateProduct), 0, 0);
    g->addWidget(TemplateProduct, 0, 1);
    TemplateStart = odlEdit("DBEdit41", "Start");
    TemplateEnd = odlEdit("DBEdit42", "Slut");
    g->addWidget(label(u"Startfas:", u"Start phase", TemplateStart), 0, 2);
    g->addWidget(TemplateStart, 0, 3);
    g->addWidget(label(u"Slutfas:", u"End phase", TemplateEnd), 0, 4);
    g->addWidget(TemplateEnd, 0, 5);

    // The template's phase rows get the move captions; the batch page passes none.
    g->addLayout(PhaseRowsLayout(page, TemplatePhaseStart, TemplatePhaseEnd, TemplateHouseRow, 50,
                                 &TemplateMoveCaptions),
                 1, 0, 1, 6);

    // The lighting rows; hidden for crops grown without lighting.
    static const char *const fields[6] = {"Bel1b", "Bel1s", "Bel2b", "Bel2s", "Bel3b", "Bel3s"};
    // The same six names serve both as database columns and as the edits' object names.
    Panel20 = LightingPanel(page, "Panel20", {&MastData->OdlSrc, fields, fields, TemplateLighting},
                            {u"Start i fas:", u"Start in phase"},
                            {u"Slut före fas:", u"End before phase"}, "Prog. %1");
    g->addWidget(Panel20, 2, 0, 1, 6);

    // What a batch made from the template takes from it.
    auto *values = new QGridLayout;
    QLabel *batch = label(u"Kulturomgång", u"Crop batch", nullptr);
    batch->setObjectName(QStringLiteral("Label83"));
    values->addWidget(batch, 0, 0, 1, 3);
    TemplateOutcome = odlEdit("TemplateOutcome", "Utfall");
    Label129 = new QLabel(page);
    Label129->setBuddy(TemplateOutcome);
    Label130 = new QLabel(page);
    AmountRow(*values, 1, Label129, TemplateOutcome, Label130);
    TemplatePlants = odlEdit("TemplatePlants", "Plantor");
    TemplateRoyalty = odlEdit("TemplateRoyalty", "Royalty");
    TemplateSundry = odlEdit("TemplateSundry", "OmgDiv");
    const std::pair<DbEdit *, int> costs[] = {
        {TemplatePlants, 12}, {TemplateRoyalty, 13}, {TemplateSundry, 30}};
    int r = 2;
    for (const auto &[edit, heading] : costs) {
        auto *caption = new QLabel(page);
        caption->setBuddy(edit);
        costLabels_.Headings.push_back({caption, heading});
        auto *unit = new QLabel(page);
        costLabels_.Units.push_back(unit);
        AmountRow(*values, r++, caption, edit, unit);
    }
    TemplateMarketMin = odlEdit("TemplateMarketMin", "MarknMin");
    TemplateMarketMax = odlEdit("TemplateMarketMax", "MarknMax");
    // Market minimum and maximum have no unit label, so AmountRow leaves their third cell empty.
    AmountRow(*values, r++, label(u"Markn.min:", u"Market min.", TemplateMarketMin),
              TemplateMarketMin, nullptr);
    AmountRow(*values, r++, label(u"Markn.max:", u"Market max.", TemplateMarketMax),
              TemplateMarketMax, nullptr);
    auto *flags = new QHBoxLayout;
    DBCheckBox4 = FieldCheckBox(page, &MastData->OdlSrc, "DBCheckBox4", "EgnaPlant",
                                u"Egna plantor:", u"Own plants");
    DBCheckBox5 = FieldCheckBox(page, &MastData->OdlSrc, "DBCheckBox5", "IntSell",
                                u"Internförsäljn.", u"Internal sale");
    flags->addWidget(DBCheckBox4);
    flags->addWidget(DBCheckBox5);
    flags->addStretch();
    values->addLayout(flags, r, 0, 1, 3);
    values->setColumnStretch(3, 1);
    // The values block sits to the right of the phase and lighting rows, in columns 6 and 7 across
    // grid rows 1 and 2.
    g->addLayout(values, 1, 6, 2, 2);

    DBGrid5 = new DbGrid(page);
    DBGrid5->setObjectName(QStringLiteral("DBGrid5"));
    DBGrid5->SetDataSource(&OdlRSrc);
    // The mark "s" beside the description: the crop yields at that row.
    std::vector<DbGridColumn> columns{Col("RadNr", u"Rad", 30, true), Col("Mom", u"", 100, true),
                                      Col("Sell", u"", 20, true)};
    // Three read-only columns come first, then Frm, Tom and Vec for each of 13 steps: 42 columns
    // in all. Each added column is 42 pixels wide, editable, and titled by its field name.
    for (int i = 1; i <= 13; ++i) {
        const QString n = QString::number(i);
        for (const char *part : {"Frm", "Tom", "Vec"}) {
            DbGridColumn c;
            c.FieldName = QString::fromLatin1(part) + n;
            c.Title = QString::fromLatin1(part) + n;
            c.Width = 42;
            columns.push_back(c);
        }
    }
    DBGrid5->SetColumns(columns);
    // Locks the first three columns: row number, description and mark.
    DBGrid5->SetLockedCols(3);
    // The rows take the page's whole width, the navigator's column included.
    g->addWidget(DBGrid5, 3, 0, 1, 8);
    g->setRowStretch(3, 1);
    Button13 = new QPushButton(page);
    Button13->setObjectName(QStringLiteral("Button13"));
    texts_.push_back({Button13, u"Kolla mall mot omgångar", u"Check pattern against batches"});
    g->addWidget(Button13, 4, 0, 1, 2);
    g->setColumnStretch(7, 1);
    return page;
}

QWidget *TKultForm::BuildBatchesPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    DBGrid3 = new DbGrid(page);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->SetDataSource(&MastData->OmgSrc);
    // The time points are changed on the page "Omgång", where their checks
    // run; the house rows take only houses of the plan.
    std::vector<DbGridColumn> columns = {
        Col("OmgNr", u"Rad", 36, true),    Col("Rnum", u"Nr", 40, true),
        Col("ID", u"ID", 90, true),        Col("IDP", u"Produkt", 70, true),
        Col("Antal", u"Antal", 70),        Col("TmSStart", u"Start", 70, true),
        Col("HusVal0", u"Ytor 1", 110),    Col("TmSDel1", u"Flytt 1", 70, true),
        Col("HusVal1", u"Ytor 2", 110),    Col("TmSDel2", u"Flytt 2", 70, true),
        Col("HusVal2", u"Ytor 3", 110),    Col("TmSSlut", u"Slut", 70, true)};
    // Each house column gets a check that runs on the typed text; a text with no problem returns
    // an empty string.
    for (const int c : kBatchGridHouseColumns)
        columns[static_cast<std::size_t>(c)].Check = [this, c](const QString &Text) {
            // The house row before a move column is phase 1; each move
            // column starts the phase of the house row after it.
            const bool english = GlobSettings.EngelskText;
            // Unknown houses are reported first; the phase check runs only when every house is
            // known.
            QString problem = UnknownHousesProblem(Text, english);
            if (problem.isEmpty())
                problem = MissingPhaseProblem((c - kBatchGridHouseColumns[0]) / 2 + 1, Text,
                                              MovePointsOfBatch(MastData->TbOmg),
                                              DBGrid3->Column(c - 1).Title, english);
            // A problem is prefixed with the column's title, as in "Ytor 2: …". Titles are read
            // when the check runs, so English titles set later by SetLanguage are the ones used.
            return problem.isEmpty() ? problem
                                     : DBGrid3->Column(c).Title + QStringLiteral(": ") + problem;
        };
    // The checks must be in the vector before it is moved into the grid.
    DBGrid3->SetColumns(std::move(columns));
    DBNavigator2 = new DbNavigator(page);
    DBNavigator2->setObjectName(QStringLiteral("DBNavigator2"));
    DBNavigator2->SetDataSource(&MastData->OmgSrc);
    auto *h = new QHBoxLayout;
    h->addWidget(DBNavigator2);
    h->addWidget(BatchCommandButtons(1));
    h->addWidget(FilterRow(1), 1);
    v->addLayout(h);
    v->addWidget(DBGrid3, 1);
    return page;
}

QWidget *TKultForm::BuildBatchPage()
{
    auto *page = new QWidget;
    auto *g = new QGridLayout(page);
    const auto omgEdit = [&](const char *name, const char *field) {
        return FieldEdit(page, &MastData->OmgSrc, name, field, 110);
    };
    const auto label = [&](const char16_t *sv, const char16_t *en, QWidget *buddy) {
        return TextLabel(page, sv, en, buddy);
    };
    DBNavigator3 = new DbNavigator(page);
    DBNavigator3->setObjectName(QStringLiteral("DBNavigator3"));
    DBNavigator3->SetDataSource(&MastData->OmgSrc);
    // The single-batch navigator browses, posts and cancels, but has no insert or delete.
    DBNavigator3->SetVisibleButtons({NavigateBtn::First, NavigateBtn::Prior, NavigateBtn::Next,
                                     NavigateBtn::Last, NavigateBtn::Post, NavigateBtn::Cancel});
    auto *top = new QHBoxLayout;
    top->addWidget(DBNavigator3);
    top->addWidget(BatchCommandButtons(2));
    top->addWidget(FilterRow(2), 1);
    JustLabel = new QLabel(page);
    JustLabel->setObjectName(QStringLiteral("JustLabel"));
    // JustLabel shows its text in red at the end of the button row.
    JustLabel->setStyleSheet(QStringLiteral("color: red"));
    top->addWidget(JustLabel);
    g->addLayout(top, 0, 0, 1, 9);

    // Columns: caption, field, unit; three times.
    DBEdit16 = omgEdit("DBEdit16", "TmSStart");
    DBEdit18 = omgEdit("DBEdit18", "TmSSlut");
    auto *number = omgEdit("DBEdit26", "OmgNr");
    number->setReadOnly(true);
    // The batch number is shown only: it is read-only and never focused.
    number->setFocusPolicy(Qt::NoFocus);
    g->addWidget(label(u"Omg.&Start", u"Batch &start", DBEdit16), 1, 0);
    g->addWidget(DBEdit16, 1, 1);
    g->addWidget(label(u"Omg.Sl&ut", u"Batch &end", DBEdit18), 1, 3);
    g->addWidget(DBEdit18, 1, 4);
    g->addWidget(label(u"Nr", u"No", number), 1, 6);
    g->addWidget(number, 1, 7);

    auto *product = omgEdit("DBEdit28", "IDP");
    DBEdit19 = omgEdit("DBEdit19", "Antal");
    Label43 = new QLabel(page);
    Label43->setObjectName(QStringLiteral("Label43"));
    Label43->setBuddy(DBEdit19);
    Label57 = new QLabel(page);
    Label57->setObjectName(QStringLiteral("Label57"));
    DBEdit30 = omgEdit("DBEdit30", "Utfall");
    Label73 = new QLabel(page);
    Label73->setObjectName(QStringLiteral("Label73"));
    Label73->setBuddy(DBEdit30);
    Label48 = new QLabel(page);
    Label48->setObjectName(QStringLiteral("Label48"));
    g->addWidget(label(u"Produkt:", u"Product", product), 2, 0);
    g->addWidget(product, 2, 1);
    // Count and outcome share grid row 2, starting at columns 3 and 6, each laid out as caption,
    // field and unit.
    AmountRow(*g, 2, Label43, DBEdit19, Label57, 3);
    AmountRow(*g, 2, Label73, DBEdit30, Label48, 6);

    DBEdit27 = omgEdit("DBEdit27", "Plantor");
    DBEdit33 = omgEdit("DBEdit33", "Royalty");
    DBEdit34 = omgEdit("DBEdit34", "OmgDiv");
    const std::tuple<DbEdit *, int, bool> costs[] = {
        {DBEdit27, 12, false}, {DBEdit33, 13, false}, {DBEdit34, 30, true}};
    int c = 0;
    for (const auto &[edit, heading, sales] : costs) {
        auto *caption = new QLabel(page);
        caption->setBuddy(edit);
        costLabels_.Headings.push_back({caption, heading});
        auto *unit = new QLabel(page);
        (sales ? costLabels_.SalesUnits : costLabels_.Units).push_back(unit);
        AmountRow(*g, 3, caption, edit, unit, c);
        c += 3;
    }

    auto *picture = DBEdit29 = omgEdit("DBEdit29", "Bild");
    picture->setMaximumWidth(200);
    g->addWidget(label(u"Bild:", u"Foto", picture), 4, 0);
    g->addWidget(picture, 4, 1, 1, 2);
    DBCheckBox2 = FieldCheckBox(page, &MastData->OmgSrc, "DBCheckBox2", "EgnaPlant",
                                u"Egna plantor:", u"Own plants");
    DBCheckBox3 = FieldCheckBox(page, &MastData->OmgSrc, "DBCheckBox3", "IntSell",
                                u"Internförsäljn.", u"Internal sale");
    g->addWidget(DBCheckBox2, 4, 3, 1, 3);
    g->addWidget(DBCheckBox3, 4, 6, 1, 3);

    // No move captions are passed here, so column 1 of these phase rows stays empty.
    g->addLayout(PhaseRowsLayout(page, BatchPhaseStart, BatchPhaseEnd, BatchHouseRow, 60), 5, 0, 1,
                 5);

    // The lighting periods; hidden for crops grown without lighting.
    static const char *const fields[6] = {"TmSBel1b", "TmSBel1s", "TmSBel2b",
                                          "TmSBel2s", "TmSBel3b", "TmSBel3s"};
    static const char *const names[6] = {"DBEdit20", "DBEdit21", "DBEdit22",
                                         "DBEdit23", "DBEdit24", "DBEdit25"};
    // Unlike the template's, these lighting edits have object names DBEdit20..25 that differ from
    // their TmSBel fields.
    Panel21 = LightingPanel(page, "Panel21", {&MastData->OmgSrc, fields, names, BatchLighting},
                            {u"Start:", u"Start"}, {u"Slut:", u"End"}, "Period %1");
    g->addWidget(Panel21, 5, 5, 1, 4);

    DBGrid4 = new DbGrid(page);
    DBGrid4->setObjectName(QStringLiteral("DBGrid4"));
    DBGrid4->SetDataSource(&OmgRSrc);
    DBGrid4->ConfirmDelete = false; // deletes no row (the batch-row rules)
    auto bild = Col("Bild", u"", 160);
    bild.EditButton = true;
    DBGrid4->SetColumns({Col("RadNr", u"Rad", 30, true), Col("Mom", u"Moment", 110, true),
                         Col("TmSTPkt", u"Tidpunkt", 80), Col("Sell", u"", 30, true), bild,
                         Col("Kommentar", u"Kommentar", 260)});
    // The row grid spans all ten columns and takes the page's spare height.
    g->addWidget(DBGrid4, 6, 0, 1, 10);
    g->setRowStretch(6, 1);
    g->addWidget(PriceAndPictureButtons(page, 0), 7, 0, 1, 10);
    g->setColumnStretch(9, 1);
    return page;
}

QWidget *TKultForm::BuildTextPage()
{
    auto *page = new QWidget;
    auto *g = new QGridLayout(page);
    // Filter row index 3 keeps its Swedish captions (see FilterRow).
    g->addWidget(FilterRow(3), 0, 0, 1, 3);
    // The batch's time points, also here beside its texts.
    auto *times = new QHBoxLayout;
    // These edit the same start and end fields as the batch page, through the same OmgSrc.
    DBEdit2 = FieldEdit(page, &MastData->OmgSrc, "DBEdit2", "TmSStart", 110);
    TextEnd = FieldEdit(page, &MastData->OmgSrc, "TextEnd", "TmSSlut", 110);
    times->addWidget(TextLabel(page, u"Omg.Start", u"Batch start", DBEdit2));
    times->addWidget(DBEdit2);
    times->addWidget(TextLabel(page, u"Omg.Slut", u"Batch end", TextEnd));
    times->addWidget(TextEnd);
    times->addStretch();
    // The time row goes in grid row 5, below the buttons in row 4.
    g->addLayout(times, 5, 0, 1, 3);
    // Three comment memos side by side, one each for the crop, the batch and the current batch
    // row. Each is bound to the Kommentar field of its source.
    const std::tuple<const char16_t *, const char16_t *, DataSource *> memos[] = {
        {u"Kultur", u"Crop", &MastData->KltSrc},
        {u"Omgång", u"Batch", &MastData->OmgSrc},
        {u"Omgångsrad", u"Batch row", &OmgRSrc}};
    int c = 0;
    for (const auto &[sv, en, source] : memos) {
        auto *memo = new DbMemo(page);
        memo->SetDataSource(source);
        memo->SetDataField(QStringLiteral("Kommentar"));
        memo->setTabChangesFocus(true);
        auto *l = new QLabel(page);
        l->setBuddy(memo);
        texts_.push_back({l, sv, en});
        g->addWidget(l, 1, c);
        g->addWidget(memo, 2, c);
        ++c;
    }
    DBGrid7 = new DbGrid(page);
    DBGrid7->setObjectName(QStringLiteral("DBGrid7"));
    DBGrid7->SetDataSource(&OmgRSrc);
    DBGrid7->ConfirmDelete = false; // deletes no row (the batch-row rules)
    auto bild = Col("Bild", u"", 160);
    bild.EditButton = true;
    // The same row columns as on the batch page, minus the comment, which the third memo above
    // shows.
    DBGrid7->SetColumns({Col("RadNr", u"Rad", 30, true), Col("Mom", u"Moment", 110, true),
                         Col("TmSTPkt", u"Tidpunkt", 80), Col("Sell", u"", 30, true), bild});
    g->addWidget(DBGrid7, 3, 0, 1, 3);
    g->setRowStretch(3, 1);
    g->addWidget(PriceAndPictureButtons(page, 1), 4, 0, 1, 3);
    return page;
}

DbEdit *TKultForm::FieldEdit(QWidget *page, DataSource *source, const char *name, const char *field,
                             int width)
{
    auto *e = new DbEdit(page);
    e->setObjectName(QString::fromLatin1(name));
    e->SetDataSource(source);
    e->SetDataField(QString::fromLatin1(field));
    // A width of 0 or less sets no maximum.
    if (width > 0)
        e->setMaximumWidth(width);
    return e;
}

QLabel *TKultForm::TextLabel(QWidget *page, const char16_t *Swedish, const char16_t *English,
                             QWidget *buddy)
{
    auto *l = new QLabel(page);
    l->setBuddy(buddy);
    // SetLanguage writes the text; buddy may be null for plain captions.
    texts_.push_back({l, Swedish, English});
    return l;
}

void TKultForm::AmountRow(QGridLayout &Layout, int Row, QLabel *Caption, QWidget *Field,
                          QLabel *Unit, int Column)
{
    Layout.addWidget(Caption, Row, Column);
    Layout.addWidget(Field, Row, Column + 1);
    // A null unit leaves the third cell empty.
    if (Unit)
        Layout.addWidget(Unit, Row, Column + 2);
}

DbCheckBox *TKultForm::FieldCheckBox(QWidget *page, DataSource *source, const char *name,
                                     const char *field, const char16_t *Swedish,
                                     const char16_t *English)
{
    auto *box = new DbCheckBox(page);
    box->setObjectName(QString::fromLatin1(name));
    box->SetDataSource(source);
    box->SetDataField(QString::fromLatin1(field));
    texts_.push_back({box, Swedish, English});
    return box;
}

QWidget *TKultForm::LightingPanel(QWidget *page, const char *name, const LightingFields &Fields,
                                  const TextPair &Begin, const TextPair &End,
                                  const char *RowCaption)
{
    auto *panel = new QWidget(page);
    panel->setObjectName(QString::fromLatin1(name));
    auto *light = new QGridLayout(panel);
    light->setContentsMargins(0, 0, 0, 0);
    // Column 0 holds the heading and the row captions, and columns 1 and 2 hold the Begin and End
    // fields.
    light->addWidget(TextLabel(panel, u"Belysning och CO2", u"Lighting and CO2", nullptr), 0, 0);
    light->addWidget(TextLabel(panel, Begin.first, Begin.second, nullptr), 0, 1);
    light->addWidget(TextLabel(panel, End.first, End.second, nullptr), 0, 2);
    // Each new edit is written back through Fields.Edits, so the caller's array holds it. i / 2
    // picks the phase row and i % 2 the column, so even indexes fall under the Begin caption and
    // odd ones under End.
    for (int i = 0; i < 6; ++i) {
        Fields.Edits[i] = FieldEdit(panel, Fields.Source, Fields.Names[i], Fields.Columns[i], 90);
        light->addWidget(Fields.Edits[i], 1 + i / 2, 1 + i % 2);
    }
    for (int p = 0; p < 3; ++p)
        light->addWidget(new QLabel(QString::fromLatin1(RowCaption).arg(p + 1), panel), 1 + p, 0);
    light->setColumnStretch(3, 1);
    return panel;
}

// Captions for phase rows 2 and 3 of the template: entry 0 goes on row 2 and entry 1 on row 3.
const std::array<TKultForm::TextPair, 2> TKultForm::TemplateMoveCaptions{
    TextPair{u"1:a flyttn", u"1:st move"}, TextPair{u"2:a flyttn", u"2:nd move"}};

QGridLayout *TKultForm::PhaseRowsLayout(QWidget *page, std::array<MaskEdit *, 3> &starts,
                                        std::array<MaskEdit *, 3> &ends,
                                        std::array<MaskEdit *, 3> &houses, int width,
                                        const std::array<TextPair, 2> *MoveCaptions)
{
    // Columns: phase number, move caption, start, end, houses.
    auto *phases = new QGridLayout;
    phases->addWidget(TextLabel(page, u"Fas", u"Phase", nullptr), 0, 0);
    phases->addWidget(TextLabel(page, u"Ytor", u"Areas", nullptr), 0, 4);
    for (int r = 0; r < 3; ++r) {
        starts[r] = new MaskEdit(page);
        ends[r] = new MaskEdit(page);
        houses[r] = new MaskEdit(page);
        starts[r]->setMaximumWidth(width);
        ends[r]->setMaximumWidth(width);
        // Only the move points (start of rows 2 and 3) and houses are typed.
        const std::array<MaskEdit *, 2> shownOnly{ends[r], r == 0 ? starts[r] : nullptr};
        for (MaskEdit *shown : shownOnly) {
            if (!shown)
                continue;
            shown->setReadOnly(true);
            shown->setFocusPolicy(Qt::NoFocus);
        }
        phases->addWidget(new QLabel(QString::number(r + 1), page), r + 1, 0);
        // Row 2 takes caption r - 1 = 0 and row 3 caption 1. The caption also serves as the start
        // field's buddy.
        if (MoveCaptions && r > 0) {
            const TextPair &caption = (*MoveCaptions)[static_cast<std::size_t>(r - 1)];
            phases->addWidget(TextLabel(page, caption.first, caption.second, starts[r]), r + 1, 1);
        }
        phases->addWidget(starts[r], r + 1, 2);
        phases->addWidget(ends[r], r + 1, 3);
        phases->addWidget(houses[r], r + 1, 4);
    }
    return phases;
}

// The task-type legend tells what a digit typed as a labour row's
// description becomes in this plan (WorkStepText): in English the steps of
// field crops in a plan of field vegetables and the pot-plant steps in any
// other, in Swedish "Skörd" for 9 in line production.
void TKultForm::ShowWorkStepLegend()
{
    static const char16_t *const sv[10] = {
        u"0 - Tom rad",       u"1 - Start",       u"2 - Glesning",     u"3 - Inkrukning",
        u"4 - Toppning",      u"5 - Uppbindning", u"6 - Hopflyttning", u"7 - Temperaturänd.",
        u"8 - KD-behandling", u"9 - Försäljning"};
    static const char16_t *const fieldCrops[10] = {
        u"0 - Empty line",    u"1 - Soil treatment", u"2 - Sowing",         u"3 - Irrigation",
        u"4 - Fertilization", u"5 - Hand hoeing",    u"6 - Tractor hoeing", u"7 - Weed spraying",
        u"8 - Pest control",  u"9 - Harvesting"};
    const bool english = GlobSettings.EngelskText;
    const bool fieldVegetables = Gnd.Produktionstyp == 4;
    for (int i = 0; i < 10; ++i) {
        QString text = QString::fromUtf16(english ? fieldCrops[i] : sv[i]);
        // Row 0 always keeps the table's text. In English, a field-vegetable plan uses the
        // field-crop table as it is, and any other plan takes steps 1..9 from WorkStepText. In
        // Swedish, only step 9 in line production is replaced.
        if (i > 0 && (english ? !fieldVegetables : i == 9 && Gnd.Linjeproduktion))
            text = QStringLiteral("%1 - %2").arg(i).arg(
                WorkStepText(QString::number(i), english, fieldVegetables, Gnd.Linjeproduktion));
        legend_[i]->setText(text);
    }
}

void TKultForm::SetLanguage()
{
    const bool english = GlobSettings.EngelskText;
    setWindowTitle(english ? QStringLiteral("Crops") : QStringLiteral("Kulturer"));
    for (const Text &t : texts_) {
        const QString text = QString::fromUtf16(english ? t.English : t.Swedish);
        // A hint entry sets the tooltip. Otherwise labels and buttons get the text, and any other
        // control type is left unchanged.
        if (t.Hint)
            t.Control->setToolTip(text);
        else if (auto *l = qobject_cast<QLabel *>(t.Control))
            l->setText(text);
        else if (auto *b = qobject_cast<QAbstractButton *>(t.Control))
            b->setText(text);
    }
    // Titles follow the tab order set in the constructor; the English list keeps "Planering".
    static const char16_t *const pagesSv[9] = {u"Planering",  u"Kullturmoment", u"Odlingsb.kost.",
                                               u"Förs.kost.", u"Belysning",     u"Odlingsmall",
                                               u"Omgångar",   u"Omgång",        u"Text"};
    static const char16_t *const pagesEn[9] = {u"Planering",   u"Labour tasks", u"Growing costs",
                                               u"Sales costs", u"Lighting",     u"Patterns",
                                               u"Batches",     u"Batch",        u"Text"};
    for (int i = 0; i < 9; ++i)
        Pages->setTabText(i, QString::fromUtf16(english ? pagesEn[i] : pagesSv[i]));
    static const char16_t *const typesSv[7] = {
        u"Krukväxt",         u"Växthusgrönsak",  u"Snittblomma",      u"Frilandsgrönsak",
        u"Skogspl. täckrot", u"Skogspl. barrot", u"Stickl. från mpl."};
    static const char16_t *const typesEn[7] = {
        u"Pot plant",    u"Greenhouse vegetable", u"Cut flower",      u"Field crop",
        u"Woody potted", u"Woody bare root",      u"Cuttings from mp"};
    // Item texts are set by index and match the seven items added in BuildCropPanel.
    for (int i = 0; i < 7; ++i)
        ComboBox3->setItemText(i, QString::fromUtf16(english ? typesEn[i] : typesSv[i]));
    if (english) {
        // Only these DBGrid2 columns get English titles: 0..5, 9 and 12..14. The RutArb and
        // temperature columns keep the titles given in BuildWorkRowPage.
        const std::pair<int, const char *> work[] = {
            {0, "Row"},         {1, "Description"}, {2, "Type"},       {3, "plants/m²"},
            {4, "Hours"},       {5, "Crop care"},   {9, "Loss %"},
            {12, "Rel. yield"}, {13, "% 1st qu."},  {14, "Harvest (kg/h)"}};
        for (const auto &[c, t] : work)
            DBGrid2->SetColumnTitle(c, QString::fromUtf8(t));
        // DBGrid3 indexes follow BuildBatchesPage: 4 is Antal, 6, 8 and 10 are the house columns,
        // and 7, 9 and 11 are the move and end points.
        const std::pair<int, const char *> batches[] = {
            {4, "Size"},   {6, "Areas 1"},  {7, "Move 1"}, {8, "Areas 2"},
            {9, "Move 2"}, {10, "Areas 3"}, {11, "End"}};
        for (const auto &[c, t] : batches)
            DBGrid3->SetColumnTitle(c, QString::fromLatin1(t));
    }
    // Each time column gets a tooltip that names its current title and the page where it is
    // changed.
    for (const int c : kBatchGridTimeColumns)
        DBGrid3->SetColumnHint(
            c, english ? QStringLiteral("%1 is changed on the page Batch.").arg(DBGrid3->Column(c).Title)
                       : QStringLiteral("%1 ändras på sidan Omgång.").arg(DBGrid3->Column(c).Title));
    if (english) {
        // Column 4 of DBGrid4 is the picture column; DBGrid5's first two are the row number and
        // the description.
        DBGrid4->SetColumnTitle(1, QStringLiteral("Description"));
        DBGrid4->SetColumnTitle(2, QStringLiteral("Time"));
        DBGrid4->SetColumnTitle(4, QStringLiteral("Foto"));
        DBGrid5->SetColumnTitle(0, QStringLiteral("Row"));
        DBGrid5->SetColumnTitle(1, QStringLiteral("Description"));
    }
    // This runs after the retitling, so widths fit the new titles. FitTitles only widens, so
    // widths never shrink on a later language change.
    for (DbGrid *grid : {DBGrid8, DBGrid2, DBGrid1, DBGrid5, DBGrid3, DBGrid4, DBGrid7})
        FitTitles(*grid);
    // Captions of a pot plant until a crop shows its own type.
    ShowWorkRows(WorkRowLayoutFor(1, english));
}

} // namespace brumeo
