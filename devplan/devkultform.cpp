/*
 * Builds the crop planning window over a TDevData module, in one of two layouts chosen by whether
 * the module does line production. TMarvoKultForm and TLpKultForm differ only in the module they
 * pass and their object name. The constructor places a header of crop fields, lane fields and
 * command buttons above a set of tabbed pages. Each page binds data-aware grids, edits and
 * navigators to the module's data sources, and the buttons and menu items call helper functions
 * for the commands. Many widgets are created without text; SetLanguage supplies captions, tab
 * titles and the grid menu, so it must run after every page exists. The form registers itself with
 * the module as its planning-form questions and withdraws on destruction.
 */
#include "devplan/devkultform.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "crops/templatecheckcommand.h"
#include "devplan/batchrangecommands.h"
#include "devplan/data/croplists.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/data/devtimematrix.h"
#include "devplan/devkultformcrops.h"
#include "devplan/devtablecommands.h"
#include "devplan/rules/planninggrid.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/flowlayout.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/openedits.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/popupmenu.h"
#include "print/core/utskrifter.h"
#include "print/lineprod/marvotextutskrift.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace brumeo {

// One instance each of the line-production form and the LP form; each builds its layout from the
// data module its constructor passes.
FormInstance<TMarvoKultForm> MarvoKultForm;
FormInstance<TLpKultForm> LpKultForm;

namespace {

// A column title (empty: the field's name) in the program's language. The
// crop data window gives these titles of the same columns (of a batch, its
// rows, its crop's work rows) in English, and the planning windows take
// the same; every other title reads the same in both languages.
QString PlanTitle(const char *Field, const char *Title)
{
    // Maps Swedish titles (or, for an empty title, field names) to their English text. Several
    // Swedish words share one English title, and a title missing here reads the same in both
    // languages.
    static const std::pair<const char *, const char *> english[] = {
        {"Rad", "Row"},
        {"Antal", "Size"},
        {"Slut", "End"},
        {"Ytor 1", "Areas 1"},
        {"Flytt 1", "Move 1"},
        {"Ytor 2", "Areas 2"},
        {"Flytt 2", "Move 2"},
        {"Ytor 3", "Areas 3"},
        {"Moment", "Description"},
        {"Beskrivning", "Description"},
        {"Mom", "Description"},
        {"Tidpunkt", "Time"},
        {"Bild", "Foto"},
        {"Timmar", "Hours"},
        {"Passn.", "Crop care"},
        {"Svinn", "Loss %"},
        {"Skord", "Rel. yield"},
        {"1:or", "% 1st qu."},
        {"SkPrest", "Harvest (kg/h)"},
    };
    // In Swedish the given title is returned as is, even when empty. In English an empty title is
    // looked up by its field name, so PlanCol("Antal", "") reads "Size" and PlanCol("Slutdat",
    // "Slut") reads "End". PlanCol("Startdag", "dag") finds nothing and keeps "dag".
    const QString title = QString::fromUtf8(Title);
    if (!GlobSettings.EngelskText)
        return title;
    const QString shown = title.isEmpty() ? QString::fromLatin1(Field) : title;
    for (const auto &[sv, en] : english)
        if (shown == QString::fromUtf8(sv))
            return QString::fromLatin1(en);
    // With no match the title comes back as given, still empty for an empty title.
    return title;
}

// Builds one grid column whose title goes through PlanTitle; Color defaults to an invalid QColor,
// which is passed through as is.
DbGridColumn PlanCol(const char *Field, const char *Title, int Width, bool ReadOnly = false,
                     QColor Color = QColor())
{
    DbGridColumn c;
    c.FieldName = QString::fromLatin1(Field);
    c.Title = PlanTitle(Field, Title);
    c.Width = Width;
    c.ReadOnly = ReadOnly;
    c.Color = Color;
    return c;
}

// A batch identifier (short start and end joined) shown whole in a grid's
// font, beside its cell margins.
int BatchIdWidth(const QWidget &Grid)
{
    // The sample text's advance in the grid's own font, plus 12 pixels for the cell margins, so
    // the width follows the font size instead of a fixed count.
    return Grid.fontMetrics().horizontalAdvance(QStringLiteral("00000·00000")) + 12;
}

// Column colours used below: kInactiveCaptionText marks fixed or calculated columns on the
// planning and development-time grids, kMoneyGreen the batch list and crop rows, and kArchive the
// archived quantity.
const QColor kInactiveCaptionText(212, 208, 200);
const QColor kMoneyGreen(192, 220, 192);
const QColor kArchive(240, 250, 255);

// A button with only an object name; its caption comes later, for many of them from SetLanguage.
QPushButton *Button(QWidget *Parent, const char *Name)
{
    auto *b = new QPushButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    return b;
}

// A data-aware edit bound to Field of Source and named after the field, a name several callers
// then replace. Width 0 leaves the maximum width alone.
DbEdit *FieldEdit(QWidget *Parent, DataSource *Source, const char *Field, int Width = 0)
{
    auto *e = new DbEdit(Parent);
    e->setObjectName(QString::fromLatin1(Field));
    e->SetDataSource(Source);
    e->SetDataField(QString::fromLatin1(Field));
    if (Width > 0)
        e->setMaximumWidth(Width);
    return e;
}

// The label takes the program language when it is created, and SetLanguage does not revisit these
// captions.
QLabel *Caption(QWidget *Parent, const char *Swedish, const char *English)
{
    return new QLabel(ProgramText(Swedish, English), Parent);
}

// Three phase rows of start, end and houses; only the move weeks (the
// starts of rows 2 and 3) can be typed in when Typed.
QGroupBox *PhaseRowBox(QWidget *Parent, std::array<MaskEdit *, 3> &Start,
                     std::array<MaskEdit *, 3> &End, std::array<MaskEdit *, 3> &Houses,
                     const char *Prefix, bool Typed)
{
    // Fills the three arrays through the references, so the caller keeps the editors for showing
    // and reading phases. Names are Prefix plus the part and the row counted from 1, e.g.
    // "MallStart2". With Typed false the whole box is display only, and the house editors get no
    // hint.
    auto *box = new QGroupBox(ProgramText("Faser", "Phases"), Parent);
    auto *grid = new QGridLayout(box);
    grid->addWidget(Caption(box, "Från", "From"), 0, 1);
    grid->addWidget(Caption(box, "Till", "To"), 0, 2);
    grid->addWidget(Caption(box, "Hus", "Houses"), 0, 3);
    for (int r = 0; r < 3; ++r) {
        const auto i = static_cast<std::size_t>(r);
        Start[i] = new MaskEdit(box);
        End[i] = new MaskEdit(box);
        Houses[i] = new MaskEdit(box);
        Start[i]->setObjectName(QStringLiteral("%1Start%2").arg(QLatin1String(Prefix)).arg(r + 1));
        End[i]->setObjectName(QStringLiteral("%1End%2").arg(QLatin1String(Prefix)).arg(r + 1));
        Houses[i]->setObjectName(
            QStringLiteral("%1Houses%2").arg(QLatin1String(Prefix)).arg(r + 1));
        Start[i]->setReadOnly(!Typed || r == 0);
        End[i]->setReadOnly(true);
        // House IDs apart by blanks, as the hint says.
        Houses[i]->setReadOnly(!Typed);
        if (Typed)
            Houses[i]->setToolTip(ProgramText("Husens ID åtskilda med mellanslag",
                                              "The houses' IDs separated by blanks"));
        Start[i]->setMaximumWidth(70);
        End[i]->setMaximumWidth(70);
        grid->addWidget(new QLabel(QString::number(r + 1), box), r + 1, 0);
        grid->addWidget(Start[i], r + 1, 1);
        grid->addWidget(End[i], r + 1, 2);
        grid->addWidget(Houses[i], r + 1, 3);
    }
    return box;
}

// A command button with its caption and its hint (Swedish, English; no
// hint when empty).
QPushButton *RangeButton(QWidget *Parent, const char *Name, const char *Caption,
                         const char *CaptionEnglish, const char *Hint = "",
                         const char *HintEnglish = "")
{
    // The hint is tested by its first character: an empty hint leaves the button without a
    // tooltip, and HintEnglish is then not read.
    auto *b = new QPushButton(ProgramText(Caption, CaptionEnglish), Parent);
    b->setObjectName(QString::fromLatin1(Name));
    if (*Hint)
        b->setToolTip(ProgramText(Hint, HintEnglish));
    return b;
}

// "Skriv in produkt/markn.min/BELYSNING på omgångar": the template's values
// written on the crop's batches.
QHBoxLayout *BatchUpdateButtons(TDevKultForm &Form, QWidget *Page)
{
    // Used on both layouts of the crop page. The lambdas hold the form by reference; because the
    // form is the connection context, the connections end when the form is destroyed.
    auto *row = new QHBoxLayout;
    auto *product = RangeButton(Page, "Button38", "Skriv in produkt på omgångar",
                                "Enter product on batches");
    auto *market = RangeButton(Page, "Button2", "Skriv in markn.min på omgångar",
                               "Enter market min on batches");
    auto *light = RangeButton(Page, "Button12", "Skriv in BELYSNING på omgångar",
                              "Enter LIGHTING on batches");
    QObject::connect(product, &QPushButton::clicked, &Form, [&Form] { SetBatchProduct(Form); });
    QObject::connect(market, &QPushButton::clicked, &Form, [&Form] { SetBatchMarketLimits(Form); });
    QObject::connect(light, &QPushButton::clicked, &Form, [&Form] { SetBatchLighting(Form); });
    for (QPushButton *b : {product, market, light})
        row->addWidget(b);
    row->addStretch(1);
    return row;
}

// Appends three buttons to Row and returns them in order, named Prefix plus "Alla", "Aktuella" and
// "Framtida" (e.g. "PlanFilterAktuella"). SetLanguage gives them their text and skips a row whose
// first entry is null.
std::array<QPushButton *, 3> FilterRow(QWidget *Parent, QHBoxLayout *Row, const char *Prefix)
{
    std::array<QPushButton *, 3> buttons{};
    const char *names[] = {"Alla", "Aktuella", "Framtida"};
    for (int i = 0; i < 3; ++i) {
        buttons[static_cast<std::size_t>(i)] =
            Button(Parent, (QByteArray(Prefix) + names[i]).constData());
        Row->addWidget(buttons[static_cast<std::size_t>(i)]);
    }
    return buttons;
}

} // namespace

// Data is bound in the initialiser list because every build step asks LineProduction(), which
// reads it.
TDevKultForm::TDevKultForm(TDevData &DataModule, QWidget *parent) : Form(parent), Data(DataModule)
{
    // As the crop window, a planning window is closed by its close button,
    // never by an Escape meant for what is being typed.
    SetEscapeCloses(false);
    // The window's contents scroll when it is made smaller than they need,
    // so that every control stays within reach; the rows of buttons wrap
    // first. The status line stays in sight below them.
    auto *outer = new QVBoxLayout(this);
    // With a resizable widget the scroll area fits its contents to its own size while they fit,
    // and scrolls only when the window is smaller than they need.
    Contents = new QScrollArea(this);
    Contents->setObjectName(QStringLiteral("Contents"));
    Contents->setWidgetResizable(true);
    Contents->setFrameShape(QFrame::NoFrame);
    // The scroll area never holds the focus itself: a click on a tab or on
    // an empty spot would leave it there, where typed keys go nowhere while
    // the grower sees the grid's cursor.
    Contents->setFocusPolicy(Qt::NoFocus);
    auto *inner = new QWidget(Contents);
    auto *top = new QVBoxLayout(inner);
    top->setContentsMargins(0, 0, 0, 0);
    // The header is created with the form as parent and moved into the scrolling contents by
    // addWidget, so it scrolls with the pages.
    auto *header = new QWidget(this);
    BuildHeader(header);
    top->addWidget(header);
    PageControl1 = new PageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Line production gets six pages: crop data, development times, planning, batches, the lane
    // view's batch and comments.
    if (LineProduction()) {
        CropPage = BuildCropPage();
        DevPage = BuildDevPage();
        PlanningPage = BuildPlanningPage();
        BatchesPage = BuildBatchesPage();
        BatchPage = BuildBatchPage(true);
        CommentPage = BuildCommentPage();
        // Tabs are added without titles; SetLanguage names them.
        for (QWidget *page : {CropPage, DevPage, PlanningPage, BatchesPage, BatchPage, CommentPage})
            PageControl1->addTab(page, QString());
    } else {
        // On the LP form, BuildCropPage also builds LpDataPage, so that page can be listed after
        // CropPage below. The development-time tab is an empty widget. The LP form also gets two
        // batch pages (crop batch and lane-view batch), a sowing page and a template page.
        CropPage = BuildCropPage();
        DevPage = new QWidget(this);
        PlanningPage = BuildPlanningPage();
        BatchesPage = BuildBatchesPage();
        BatchPage = BuildBatchPage(false);
        LaneBatchPage = BuildBatchPage(true);
        SowingPage = BuildSowingPage();
        CommentPage = BuildCommentPage();
        TemplatePage = BuildTemplatePage();
        for (QWidget *page : {CropPage, LpDataPage, DevPage, PlanningPage, BatchesPage, BatchPage,
                              LaneBatchPage, SowingPage, CommentPage, TemplatePage})
            PageControl1->addTab(page, QString());
    }
    top->addWidget(PageControl1, 1);
    Contents->setWidget(inner);
    outer->addWidget(Contents, 1);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    outer->addWidget(StatusBar1);
    // The planning page is the one shown when the window opens.
    PageControl1->SetActivePage(PlanningPage);
    // The connection steps need every widget built. SetLanguage then gives captions, tab titles
    // and the grid menu to the widgets created without text.
    ConnectModule();
    ConnectCharts();
    ConnectLpCommands();
    BuildLanePopups();
    SetLanguage();
    // Registering last means the module's rules only reach a fully built form. The destructor
    // withdraws it, so the module is left with no form instead of a destroyed one.
    Data.SetForm(this);
    resize(1180, 820);
}

TDevKultForm::~TDevKultForm()
{
    // Runs in the destructor body, before the child widgets are deleted.
    Data.SetForm(nullptr);
}

// The layout choice comes from the data module everywhere, not from the derived class.
bool TDevKultForm::LineProduction() const
{
    return Data.IsLineProduction();
}

// Four grid rows, each spanning three columns: the crop navigator, the crop's fields, the lane's
// time points with their buttons, and the command buttons.
void TDevKultForm::BuildHeader(QWidget *Panel)
{
    auto *grid = new QGridLayout(Panel);
    grid->setContentsMargins(0, 0, 0, 0);
    DBNavigator1 = new DbNavigator(Panel);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->SetDataSource(&Data.KltSrc);
    // Only line production can insert a crop from this navigator; both forms can delete, post and
    // cancel.
    std::set<NavigateBtn> buttons{NavigateBtn::First, NavigateBtn::Prior, NavigateBtn::Next,
                                  NavigateBtn::Last,  NavigateBtn::Delete, NavigateBtn::Post,
                                  NavigateBtn::Cancel};
    if (LineProduction())
        buttons.insert(NavigateBtn::Insert);
    DBNavigator1->SetVisibleButtons(buttons);
    grid->addWidget(DBNavigator1, 0, 0, 1, 3);

    auto *crop = new QHBoxLayout;
    DBEdit1 = FieldEdit(Panel, &Data.KltSrc, "IDK", 110);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    KulturTyp = FieldEdit(Panel, &Data.KltSrc, "KulturTyp", 40);
    KrukTyp = FieldEdit(Panel, &Data.KltSrc, "KrukTyp", 70);
    Namn = FieldEdit(Panel, &Data.KltSrc, "Namn");
    crop->addWidget(Caption(Panel, "Kultur", "Crop"));
    crop->addWidget(DBEdit1);
    crop->addWidget(Caption(Panel, "Typ", "Type"));
    crop->addWidget(KulturTyp);
    crop->addWidget(Caption(Panel, "Kruka", "Pot"));
    crop->addWidget(KrukTyp);
    // The crop code sits in the header only on the LP form; line production shows it on the crop
    // page beside pots per tray.
    if (!LineProduction()) {
        MGKod = FieldEdit(Panel, &Data.KltSrc, "MGKod", 70);
        crop->addWidget(Caption(Panel, "Kod", "Code"));
        crop->addWidget(MGKod);
    }
    crop->addWidget(Namn, 1);
    // Line production adds the number per gutter and the crop list choice; the LP form shows the
    // area-reduction flag instead.
    if (LineProduction()) {
        DBEdit37 = FieldEdit(Panel, &Data.KltSrc, "HalPerRanna", 50);
        DBEdit37->setObjectName(QStringLiteral("DBEdit37"));
        crop->addWidget(Caption(Panel, "Antal per ränna", "Number per gutter"));
        crop->addWidget(DBEdit37);
        ComboBox1 = new QComboBox(Panel);
        ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
        ComboBox1->addItems(CropListNames());
        crop->addWidget(Caption(Panel, "Lista", "List"));
        crop->addWidget(ComboBox1);
    } else {
        ArealMinskn = new DbCheckBox(Panel);
        ArealMinskn->setObjectName(QStringLiteral("ArealMinskn"));
        ArealMinskn->SetDataSource(&Data.KltSrc);
        ArealMinskn->SetDataField(QStringLiteral("ArealMinskn"));
        ArealMinskn->setText(ProgramText("Arealminskn. vid Försäljn.", "Area reduction at sale"));
        crop->addWidget(ArealMinskn);
    }
    grid->addLayout(crop, 1, 0, 1, 3);

    auto *lane = new QHBoxLayout;
    // Each lane time point is a combo bound to the master data's HusGSrc, so these fields belong
    // to the lane record, not to the crop.
    const auto lanePoint = [&](DbComboBox *&Box, const char *Name, const char *Field,
                               const char *Swedish, const char *English) {
        Box = new DbComboBox(Panel);
        Box->setObjectName(QString::fromLatin1(Name));
        Box->SetDataSource(&MastData->HusGSrc);
        Box->SetDataField(QString::fromLatin1(Field));
        Box->setMinimumWidth(95);
        lane->addWidget(Caption(Panel, Swedish, English));
        lane->addWidget(Box);
    };
    lanePoint(DBComboBox2, "DBComboBox2", "LpLockTPkt", "LP-optimering från",
              "LP optimization from");
    // Line production adds the end of the LP optimisation. The LP form gets three buttons in its
    // place, of which SetLanguage captions only Button30.
    if (LineProduction())
        lanePoint(DBComboBox4, "DBComboBox4", "LpLockFrom", "till", "to");
    else {
        Button28 = Button(Panel, "Button28");
        Button29 = Button(Panel, "Button29");
        Button30 = Button(Panel, "Button30");
        for (QPushButton *b : {Button28, Button29, Button30})
            lane->addWidget(b);
    }
    // The planning-done point and the calendar button Button36 follow on both forms; Button7
    // exists only in line production.
    lanePoint(DBComboBox3, "DBComboBox3", "PlanTill", "Planering klar tom", "Planning done until");
    Button36 = Button(Panel, "Button36");
    lane->addWidget(Button36);
    if (LineProduction()) {
        Button7 = Button(Panel, "Button7");
        lane->addWidget(Button7);
    }
    lane->addStretch(1);
    grid->addLayout(Wrapping(lane), 2, 0, 1, 3);

    auto *commands = new QHBoxLayout;
    // "Kör LP": the LP model of the plan written and solved.
    auto *runLp = new QPushButton(ProgramText("Kör LP", "Run LP"), Panel);
    // Run LP comes first, and AddLpButtons inserts its buttons right after it, at the position the
    // current count gives. The crop-file and copy buttons follow.
    runLp->setObjectName(QStringLiteral("Button15"));
    connect(runLp, &QPushButton::clicked, this, [this] { MakeLPMatrix(); });
    commands->addWidget(runLp);
    AddLpButtons(commands, commands->count());
    AddCropFileButtons(*this, Panel, commands);
    AddCopyButton(*this, Panel, commands);
    // The LP form puts its two sowing-list prints at the front. Both are inserted at index 0, so
    // "Sowing list" ends up before "Sowing plan, all", ahead of Run LP.
    if (LineProduction()) {
        Button10 = Button(Panel, "Button10");
        commands->addWidget(Button10);
    } else {
        auto *list = new QPushButton(ProgramText("Sålista", "Sowing list"), Panel);
        auto *all = new QPushButton(ProgramText("Såplan-alla", "Sowing plan, all"), Panel);
        connect(list, &QPushButton::clicked, this, [this] { PrintSowingList(false); });
        connect(all, &QPushButton::clicked, this, [this] { PrintSowingList(true); });
        commands->insertWidget(0, all);
        commands->insertWidget(0, list);
    }
    SpeedButton6 = Button(Panel, "SpeedButton6");
    commands->addWidget(SpeedButton6);
    commands->addStretch(1);
    grid->addLayout(Wrapping(commands), 3, 0, 1, 3);
}

// The lane view: a navigator on HusOmgSrc, tool buttons, and DBGrid7 showing the lane's batches,
// with PopupMenu1 as its context menu.
QWidget *TDevKultForm::BuildPlanningPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet8"));
    auto *box = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    DBNavigator8 = new DbNavigator(page);
    DBNavigator8->setObjectName(QStringLiteral("DBNavigator8"));
    DBNavigator8->SetDataSource(&Data.HusOmgSrc);
    row->addWidget(DBNavigator8);
    // Only line production has the All/Current/Future filters on this page; SetLanguage skips
    // PlanFilter when its first button is null.
    if (LineProduction())
        PlanFilter = FilterRow(page, row, "PlanFilter");
    Button17 = Button(page, "Button17");
    row->addWidget(Button17);
    if (LineProduction()) {
        Button4 = Button(page, "Button4");
        row->addWidget(Button4);
    } else {
        Button22 = Button(page, "Button22");
        row->addWidget(Button22);
    }
    SpeedButton9 = Button(page, "SpeedButton9");
    row->addWidget(SpeedButton9);
    // The lane charts; "alla" (line production) adds the harvest and
    // prognosis charts, which are all the LP form's charts show.
    SpeedButton8 = Button(page, "SpeedButton8");
    // SpeedButton4 (all charts) exists only in line production, so SetLanguage tests it before
    // use.
    SpeedButton11 = Button(page, "SpeedButton11");
    row->addWidget(SpeedButton8);
    row->addWidget(SpeedButton11);
    if (LineProduction()) {
        SpeedButton4 = Button(page, "SpeedButton4");
        row->addWidget(SpeedButton4);
    }
    SpeedButton7 = Button(page, "SpeedButton7");
    row->addWidget(SpeedButton7);
    AddBatchListButton(*this, page, row);
    // The batch series and the range deletion on the lane view's batch.
    auto *copy = RangeButton(page, "SpeedButton16", "K", "K", "Kopiera omgång", "Copy batch");
    // Both commands act on TBHusOmg, the table behind this page's grid, whereas the batches page
    // gives the same helpers TbOmg.
    auto *del = RangeButton(page, "SpeedButton15", "Del", "Del", "Radera omgångar", "Delete batches");
    connect(copy, &QPushButton::clicked, this, [this] { CopyLaneBatchSeries(*this, Data.TBHusOmg); });
    connect(del, &QPushButton::clicked, this, [this] { DeleteLaneBatchRange(*this, Data.TBHusOmg); });
    row->addWidget(copy);
    row->addWidget(del);
    // Only the LP form has a button here for changing the planting; line production has it in the
    // grid menu.
    if (!LineProduction()) {
        auto *plant = RangeButton(page, "Button18", "Ändra plantering", "Change planting");
        connect(plant, &QPushButton::clicked, this, [this] { ChangeBatchPlanting(*this); });
        row->addWidget(plant);
    }
    row->addStretch(1);
    box->addLayout(Wrapping(row));

    DBGrid7 = new DbGrid(page);
    DBGrid7->setObjectName(QStringLiteral("DBGrid7"));
    const bool lm = LineProduction();
    // The order of this list is the order of the kPlan… indexes the code below uses to reach
    // columns, so inserting a column means renumbering them.
    std::vector<DbGridColumn> cols = {
        PlanCol("Rad", "", 29, true, kInactiveCaptionText),
        PlanCol("Rnum", "", 40, true),
        PlanCol("IDK", "", 83, false, kInactiveCaptionText),
        PlanCol("ID", "", 80, true, kInactiveCaptionText),
        PlanCol("Startdat", "Start", 0, true, kInactiveCaptionText),
        PlanCol("Startdag", "dag", 64, true, kInactiveCaptionText),
        PlanCol("Antal", "", 55),
        PlanCol("Brickor", "Bri", 40, false, Qt::green),
        PlanCol("LPAntal", "", 55, true),
        PlanCol("LPBrickor", "LPBr", 40, false, Qt::magenta),
        PlanCol("Slutdat", "Slut", 64, false, kInactiveCaptionText),
        PlanCol("Slutdag", "dag", 64, false, kInactiveCaptionText),
        PlanCol("MarknMin", "", 60),
        PlanCol("MinBrickor", "MinBr", 40, false, Qt::yellow),
        PlanCol("MarknMax", "", 60),
        PlanCol("MaxBrickor", "MaxBr", 40, false, Qt::yellow),
        PlanCol("OrgAntal", "Arkiv", 40, false, kArchive),
        PlanCol("MallTid", "Mall", 30),
    };
    // Line production appends three template and time columns after the indexed ones and hides the
    // row number. The LP form hides the dates, day counts, tray columns and template time.
    if (lm) {
        cols.push_back(PlanCol("UtvTid", "Utv", 30));
        cols.push_back(PlanCol("BkTid", "Bk", 30));
        cols.push_back(PlanCol("BkMall", "", 30));
        cols[kPlanRnum].Visible = false;
    } else {
        for (int c : {kPlanStartdat, kPlanStartdag, kPlanBrickor, kPlanLPBrickor, kPlanSlutdat,
                      kPlanSlutdag, kPlanMinBrickor, kPlanMaxBrickor, kPlanMallTid})
            cols[static_cast<std::size_t>(c)].Visible = false;
    }
    // The tray columns are calculated: typing goes to the quantities.
    for (int c : {kPlanBrickor, kPlanLPBrickor, kPlanMinBrickor, kPlanMaxBrickor, kPlanSlutdat,
                  kPlanSlutdag})
        cols[static_cast<std::size_t>(c)].ReadOnly = true;
    // The identifier column is widened, never narrowed, to fit a whole identifier in this grid's
    // font.
    cols[kPlanID].Width = std::max(cols[kPlanID].Width, BatchIdWidth(*DBGrid7));
    DBGrid7->SetColumns(cols);
    DBGrid7->SetDataSource(&Data.HusOmgSrc);
    box->addWidget(DBGrid7, 1);

    // PopupMenu1 is attached here but left empty; SetLanguage fills it.
    PopupMenu1 = new PopupMenu(this);
    PopupMenu1->AttachTo(DBGrid7);
    return page;
}

// The crop's batches on OmgSrc on both forms, with range commands on TbOmg and a price-group
// change. Only the quantity, the market limits and the LP number are editable in the grid.
QWidget *TDevKultForm::BuildBatchesPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet5"));
    auto *box = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    DBNavigator2 = new DbNavigator(page);
    DBNavigator2->setObjectName(QStringLiteral("DBNavigator2"));
    DBNavigator2->SetDataSource(&Data.OmgSrc);
    row->addWidget(DBNavigator2);
    // Unlike the planning page, the batches page has its filters on both forms.
    ListFilter = FilterRow(page, row, "ListFilter");
    SpeedButton5 = Button(page, "SpeedButton5");
    row->addWidget(SpeedButton5);
    AddBatchListButton(*this, page, row);
    // The batch series, the range deletion and the range updates on the
    // crop's batches.
    auto *copy = RangeButton(page, "SpeedButton12", "K", "K", "Kopiera omgång", "Copy batch");
    auto *del = RangeButton(page, "SpeedButton13", "Del", "Del", "Radera omgångar", "Delete batches");
    auto *price = RangeButton(page, "Button11", "Ändra prisgrupp", "Change price group");
    connect(copy, &QPushButton::clicked, this, [this] { CopyLaneBatchSeries(*this, Data.TbOmg); });
    connect(del, &QPushButton::clicked, this, [this] { DeleteLaneBatchRange(*this, Data.TbOmg); });
    connect(price, &QPushButton::clicked, this, [this] { ChangeBatchPriceGroup(*this); });
    for (QPushButton *b : {copy, del, price})
        row->addWidget(b);
    if (!LineProduction()) {
        auto *plant = RangeButton(page, "Button13", "Ändra plantering", "Change planting");
        connect(plant, &QPushButton::clicked, this, [this] { ChangeBatchPlanting(*this); });
        row->addWidget(plant);
    }
    row->addStretch(1);
    box->addLayout(Wrapping(row));
    DBGrid3 = new DbGrid(page);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    // Titles such as Ytor 1, Flytt 1 and Slut go through PlanTitle, so in English they read Areas
    // 1, Move 1 and End. All the phase columns are read-only.
    DBGrid3->SetColumns({
        PlanCol("Rad", "", 29, true, kMoneyGreen),
        PlanCol("Rnum", "", 40, true, kMoneyGreen),
        PlanCol("ID", "", std::max(80, BatchIdWidth(*DBGrid3)), true, kMoneyGreen),
        PlanCol("Antal", "", 45),
        PlanCol("Brickor", "Bri", 40, true),
        PlanCol("MarknMin", "", 60),
        PlanCol("MarknMax", "", 60),
        PlanCol("TmSStart", "Start", 0, true, kMoneyGreen),
        PlanCol("HusVal0", "Ytor 1", 0, true, kMoneyGreen),
        PlanCol("TmSDel1", "Flytt 1", 0, true, kMoneyGreen),
        PlanCol("HusVal1", "Ytor 2", 0, true, kMoneyGreen),
        PlanCol("TmSDel2", "Flytt 2", 0, true, kMoneyGreen),
        PlanCol("HusVal2", "Ytor 3", 0, true, kMoneyGreen),
        PlanCol("TmSSlut", "Slut", 0, true, kMoneyGreen),
        PlanCol("IDP", "", 80, true, kMoneyGreen),
        PlanCol("LPAntal", "", 0),
    });
    DBGrid3->SetDataSource(&Data.OmgSrc);
    box->addWidget(DBGrid3, 1);
    return page;
}

// Builds the crop's work-row grid and then either the template fields, phases, gutter house and
// pots per tray (line production) or a separate LP data page (LP form). It returns the crop page
// in both cases and leaves the LP data page in LpDataPage.
QWidget *TDevKultForm::BuildCropPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet1"));
    // CropPage is set here as well as by the caller, because the LP form's branch reuses page for
    // the LP data page and must still return the crop page.
    CropPage = page;
    auto *box = new QVBoxLayout(page);
    DBGrid2 = new DbGrid(page);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    const bool lm = LineProduction();
    std::vector<DbGridColumn> cols = {
        PlanCol("RadNr", "Rad", 28, true, kMoneyGreen),
        PlanCol("Mom", "Beskrivning", 100, true, kMoneyGreen),
        PlanCol("Yta", "st/m2", 40),
        PlanCol("Timmar", "", 45, true, kMoneyGreen),
        PlanCol("Passning", "Passn.", 40, true, kMoneyGreen),
        PlanCol("Svinn", "", 45, !lm, lm ? QColor() : kMoneyGreen),
        PlanCol("NatTemp", "Natt", 45, true, kMoneyGreen),
        PlanCol("DagTemp", "", 45, true),
        PlanCol("ArealTyp", "", 45),
        PlanCol("Skord", "", 45, true, kMoneyGreen),
        PlanCol("Ettor", "1:or", 45, true, kMoneyGreen),
        PlanCol("SkPrest", "", 45, true, kMoneyGreen),
    };
    // Fixed indexes into the list above: 7 is DagTemp, always hidden, and 5 is Svinn, shown and
    // editable only in line production.
    cols[7].Visible = false;
    cols[5].Visible = lm;
    DBGrid2->SetColumns(cols);
    DBGrid2->SetDataSource(&Data.ArbRadSrc);
    // Its work rows are deleted with the crop, never here: Ctrl+Delete asks
    // nothing.
    DBGrid2->ConfirmDelete = false;
    box->addWidget(DBGrid2, 1);
    // From here page and box refer to the LP data page; the crop page is finished.
    if (!lm) {
        LpDataPage = new QWidget(this);
        LpDataPage->setObjectName(QStringLiteral("TabSheet7"));
        page = LpDataPage;
        box = new QVBoxLayout(page);
        auto *row = new QHBoxLayout;
        row->addWidget(Caption(page, "Markn.min. när nya omgångar skapas:",
                               "Market min. of new batches:"));
        row->addWidget(FieldEdit(page, &Data.OdlSrc, "MarknMin", 80));
        row->addWidget(Caption(page, "Markn.max när nya omgångar skapas:",
                               "Market max. of new batches:"));
        row->addWidget(FieldEdit(page, &Data.OdlSrc, "MarknMax", 80));
        // MarketMinLabel and UnitLabels[0] are also created on the development-time page, which
        // only line production builds, so each form creates them once.
        MarketMinLabel = new QLabel(page);
        MarketMinLabel->setObjectName(QStringLiteral("LpProposal"));
        row->addWidget(MarketMinLabel);
        UnitLabels[0] = new QLabel(page);
        row->addWidget(UnitLabels[0]);
        row->addWidget(Caption(page, "Produkt:", "Product:"));
        row->addWidget(FieldEdit(page, &Data.OdlSrc, "IDP", 80));
        row->addStretch(1);
        box->addLayout(Wrapping(row));
        box->addLayout(Wrapping(BatchUpdateButtons(*this, page)));
        box->addStretch(1);
        return CropPage;
    }
    // Captions go in row 0 and edits in row 1, one column per template field of OdlSrc.
    auto *tmpl = new QGridLayout;
    const char *fields[][3] = {{"Plantor", "Plantor:", "Plants:"},
                               {"IDP", "Produkt:", "Product:"},
                               {"Utfall", "Utfall:", "Outcome:"},
                               {"MarknMin", "Markn.min:", "Market min:"},
                               {"MarknMax", "Markn.max:", "Market max:"},
                               {"Start", "Start", "Start"},
                               {"Slut", "Slut", "End"},
                               {"Royalty", "Royalty:", "Royalty:"}};
    int col = 0;
    for (const auto &f : fields) {
        tmpl->addWidget(Caption(page, f[1], f[2]), 0, col);
        tmpl->addWidget(FieldEdit(page, &Data.OdlSrc, f[0], 90), 1, col);
        ++col;
    }
    box->addLayout(tmpl);
    auto *lower = new QHBoxLayout;
    // The template phase editors: the template page builds the same arrays, but only the LP form
    // builds that page, so each form fills them once.
    lower->addWidget(PhaseRowBox(page, MallPhaseStart, MallPhaseEnd, MallHouseRow, "Mall", true));
    auto *gutter = new QGroupBox(ProgramText("Hus för rännor", "Houses for gutters"), page);
    auto *g = new QGridLayout(gutter);
    // The house holding the crop's gutters is chosen through the crop's HusID. Edit1 and Edit2 are
    // labels, not edits, so the gutter count and net area are display only.
    DBComboBox1 = new DbComboBox(gutter);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->SetDataSource(&Data.KltSrc);
    DBComboBox1->SetDataField(QStringLiteral("HusID"));
    // The messages about a crop without its lane name this house by other
    // words: the hint and the group carry them.
    const QString laneHint = ProgramText(
        "Kulturens bana: huset med kulturens rännor (banbeteckning i LP-data)",
        "The crop's lane: the house with the crop's gutters (lane designation in the LP data)");
    DBComboBox1->setToolTip(laneHint);
    gutter->setToolTip(laneHint);
    Edit1 = new QLabel(gutter);
    Edit2 = new QLabel(gutter);
    g->addWidget(DBComboBox1, 0, 0, 1, 2);
    g->addWidget(Caption(gutter, "Antal rännor i huset", "Gutters in the house"), 1, 0);
    g->addWidget(Edit1, 1, 1);
    g->addWidget(Caption(gutter, "Nettoyta", "Net area"), 2, 0);
    g->addWidget(Edit2, 2, 1);
    lower->addWidget(gutter);
    auto *perTray = new QVBoxLayout;
    perTray->addWidget(
        Caption(page, "Antal krukor per såbrätt", "Pots per sowing tray"));
    DBEdit10 = FieldEdit(page, &Data.KltSrc, "AntPerBratt", 60);
    DBEdit10->setObjectName(QStringLiteral("DBEdit10"));
    // The hint gives two usual pot counts per tray.
    DBEdit10->setToolTip(QStringLiteral("(35 eller 54)"));
    perTray->addWidget(DBEdit10);
    perTray->addWidget(Caption(page, "Kod", "Code"));
    perTray->addWidget(FieldEdit(page, &Data.KltSrc, "MGKod", 60));
    perTray->addStretch(1);
    lower->addLayout(perTray);
    lower->addStretch(1);
    box->addLayout(lower);
    box->addLayout(Wrapping(BatchUpdateButtons(*this, page)));
    return page;
}

// Built only for line production: the development-time record's bounds and gutter times, the
// crop's deviation and increase fields, and the table of development-time rows on UtvTidRadSrc
// with its tools.
QWidget *TDevKultForm::BuildDevPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto *box = new QVBoxLayout(page);
    auto *head = new QGridLayout;
    // Fields of UtvTidSrc go in rows 0 and 1; an empty caption leaves a blank label over its edit.
    const char *fields[][3] = {{"BrickorIHus", "Brickor/hus", "Trays/house"},
                               {"SimLPLowBound", "LP Lower bound", "LP lower bound"},
                               {"KalkLPLowBound", "", ""},
                               {"KalkSommOkn", "", ""},
                               {"KalkLPUpBound", "LP Upper bound", "LP upper bound"},
                               {"MinRannTid", "Tid i rännor", "Time in gutters"},
                               {"MaxRannTid", "dagar", "days"}};
    int col = 0;
    for (const auto &f : fields) {
        head->addWidget(Caption(page, f[1], f[2]), 0, col);
        head->addWidget(FieldEdit(page, &Data.UtvTidSrc, f[0], 70), 1, col);
        ++col;
    }
    const char *cropFields[][3] = {{"UtvStdAvik", "Std. dev.", "Std. dev."},
                                   {"Snabbast", "Snabbaste omgång", "Fastest batch"},
                                   {"SommarOkn", "Sommarökning (%)", "Summer increase (%)"},
                                   {"StraffPris", "Max antalsökning vid LP", "Max increase by LP"}};
    // Crop fields go in rows 2 and 3; col is left at 4 afterwards, so Button21 and
    // MaxIncreaseLabel sit right of the last crop field.
    col = 0;
    for (const auto &f : cropFields) {
        head->addWidget(Caption(page, f[1], f[2]), 2, col);
        head->addWidget(FieldEdit(page, &Data.KltSrc, f[0], 70), 3, col);
        ++col;
    }
    Button21 = Button(page, "Button21");
    head->addWidget(Button21, 3, col++);
    MaxIncreaseLabel = new QLabel(page);
    MaxIncreaseLabel->setObjectName(QStringLiteral("Label72"));
    head->addWidget(MaxIncreaseLabel, 3, col++);
    UnitLabels[0] = new QLabel(page);
    head->addWidget(UnitLabels[0], 3, col);
    head->addWidget(Caption(page, "Markn.min. nya omgångar:", "Market min. new batches:"), 4, 0);
    head->addWidget(FieldEdit(page, &Data.OdlSrc, "MarknMin", 70), 4, 1);
    Button32 = Button(page, "Button32");
    head->addWidget(Button32, 4, 2);
    // MarketMinLabel spans two columns, which leaves UnitLabels[1] in column 5.
    MarketMinLabel = new QLabel(page);
    MarketMinLabel->setObjectName(QStringLiteral("Label73"));
    head->addWidget(MarketMinLabel, 4, 3, 1, 2);
    UnitLabels[1] = new QLabel(page);
    head->addWidget(UnitLabels[1], 4, 5);
    box->addLayout(head);

    auto *row = new QHBoxLayout;
    DBNavigator4 = new DbNavigator(page);
    DBNavigator4->setObjectName(QStringLiteral("DBNavigator4"));
    DBNavigator4->SetDataSource(&Data.UtvTidRadSrc);
    row->addWidget(DBNavigator4);
    DevInsertWeekLabel = new QLabel(page);
    DevInsertWeekLabel->setObjectName(QStringLiteral("DevInsertWeekLabel"));
    row->addWidget(DevInsertWeekLabel);
    Button24 = Button(page, "Button24");
    Button23 = Button(page, "Button23");
    row->addWidget(Button24);
    row->addWidget(Button23);
    if (LineProduction()) {
        BitBtn1 = Button(page, "BitBtn1");
        BitBtn1->setText(ProgramText("LP indata", "LP input"));
        connect(BitBtn1, &QPushButton::clicked, this, Reported([this] { PrintLpInput(); }));
        row->addWidget(BitBtn1);
    }
    // Two tools whose commands are not described yet say so.
    const char *later[][2] = {{"Beräkna odlingsmall", "Calculate template"},
                              {"Sätt utv.tider", "Set dev. times"}};
    // Each button reports its own caption when clicked, in the language the caption had when the
    // button was built.
    for (const auto &caption : later) {
        auto *b = new QPushButton(ProgramText(caption[0], caption[1]), page);
        connect(b, &QPushButton::clicked, this, [this, b] { ShowNotAvailable(b->text()); });
        row->addWidget(b);
    }
    SpeedButton19 = Button(page, "SpeedButton19");
    row->addWidget(SpeedButton19);
    SpeedButton2 = Button(page, "SpeedButton2");
    row->addWidget(SpeedButton2);
    // The tools of the table as a whole and its file.
    auto *copyRows = RangeButton(page, "SpeedButton14", "Kop", "Copy",
                                 "Kopiera utvecklingstidsrader", "Copy development time rows");
    auto *delRows = RangeButton(page, "SpeedButton3", "Del", "Del", "Radera början av tabell",
                                "Delete the start of the table");
    auto *write = RangeButton(page, "Button5", "Skriv till fil", "Write to file");
    auto *read = RangeButton(page, "Button6", "Läs från fil", "Read from file");
    connect(copyRows, &QPushButton::clicked, this, [this] { CopyDevTableRows(*this); });
    connect(delRows, &QPushButton::clicked, this, [this] { DeleteDevTableStart(*this); });
    connect(write, &QPushButton::clicked, this, [this] { WriteUtvFile(*this); });
    connect(read, &QPushButton::clicked, this, [this] { ReadUtvFile(*this); });
    for (QPushButton *b : {copyRows, delRows, write, read})
        row->addWidget(b);
    row->addStretch(1);
    box->addLayout(Wrapping(row));
    DBGrid1 = new DbGrid(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Editable columns: the development time, the planting, their outcomes, TidIGro and the note.
    // The time point, the weeks, the BK and gutter times and the harvest day are read-only and
    // greyed.
    DBGrid1->SetColumns({
        PlanCol("TmSTPkt", "", 0, true, kInactiveCaptionText),
        PlanCol("UtvTid", "", 0),
        PlanCol("UtvTidUtfall", "", 0),
        PlanCol("UtvInnanRannor", "Plantering", 0),
        PlanCol("PlanteringUtfall", "", 0),
        PlanCol("StartVecka", "Start vecka", 0, true, kInactiveCaptionText),
        PlanCol("TidIGro", "", 0),
        PlanCol("UtstVecka", "Utst vecka", 0, true, kInactiveCaptionText),
        PlanCol("TidIBK", "", 0, true, kInactiveCaptionText),
        PlanCol("PlantVecka", "Pl vecka", 0, true, kInactiveCaptionText),
        PlanCol("TidIRannor", "", 0, true, kInactiveCaptionText),
        PlanCol("SkordeDag", "SkD", 0, true, kInactiveCaptionText),
        PlanCol("Anm", "", 200),
    });
    DBGrid1->SetDataSource(&Data.UtvTidRadSrc);
    box->addWidget(DBGrid1, 1);
    return page;
}

// One batch's fields, its phase rows and its work-row grid. LaneView selects the lane view's batch
// (HusOmg tables) instead of the crop's (Omg tables). Line production builds only the lane page;
// the LP form builds both.
QWidget *TDevKultForm::BuildBatchPage(bool LaneView)
{
    auto *page = new QWidget(this);
    page->setObjectName(LaneView ? QStringLiteral("TabSheet4") : QStringLiteral("TabSheet6"));
    // Line production's page follows the lane view through its own sources.
    const bool ownSources = LaneView && LineProduction();
    // Line production's lane page binds its own BatchPageSrc and BatchRowsPageSrc to the lane
    // tables; the other pages use the module's shared sources.
    if (ownSources) {
        BatchPageSrc.SetDataSet(&Data.TBHusOmg);
        BatchRowsPageSrc.SetDataSet(&Data.TbHusOmgR);
    }
    // Example: the LP form's lane page (LaneView true, not line production) uses HusOmgSrc, and
    // its crop batch page uses OmgSrc.
    DataSource *source = ownSources ? &BatchPageSrc : LaneView ? &Data.HusOmgSrc : &Data.OmgSrc;
    auto *box = new QVBoxLayout(page);
    auto *fields = new QGridLayout;
    // Two rows: the batch's times, quantities and product; its mother
    // material and plants per pot and what the last LP solution and
    // gross-margin calculation left on it, with its two flags.
    const char *names[][3] = {{"TmSStart", "Start", "Start"},
                              {"TmSSlut", "Slut", "End"},
                              {"OmgNr", "Omgång", "Batch"},
                              {"Rnum", "Rnum", "Rnum"},
                              {"Antal", "", ""}, // its unit follows the crop
                              {"Utfall", "% att sälja", "% to sell"},
                              {"IDP", "Produkt", "Product"},
                              {"MarknMin", "Markn.min", "Market min"},
                              {"MarknMax", "Markn.max", "Market max"},
                              {"LPAntal", "LP-antal", "LP number"},
                              {"ModerMat", "Modermaterial", "Mother material"},
                              {"AntalSticklingar", "Plantor per kruka", "Plants per pot"},
                              {"Reduced_cost", "Reducerad kostnad", "Reduced cost"},
                              {"Intakt", "Intäkt", "Revenue"},
                              {"TB", "Täckningsbidrag", "Contribution margin"}};
    int col = 0;
    for (const auto &f : names) {
        // There are fifteen fields. The first ten fill grid rows 0 and 1; the rest fill rows 2 and
        // 3 from column 0. For example, Reduced_cost, the thirteenth, lands in column 2 of row 2.
        const int row = col < 10 ? 0 : 2;
        QLabel *caption = Caption(page, f[1], f[2]);
        fields->addWidget(caption, row, col % 10);
        // The Antal caption is kept so its text can name the crop's unit; the field list gives it
        // no caption of its own.
        if (QLatin1String(f[0]) == QLatin1String("Antal"))
            (LaneView ? LaneQuantityUnit : CropQuantityUnit) = caption;
        DbEdit *e = FieldEdit(page, source, f[0], 90);
        // Edits are named by view and field, e.g. "LaneAntal" or "CropTmSStart", so the same field
        // on two pages keeps distinct names.
        e->setObjectName(QStringLiteral("%1%2").arg(LaneView ? "Lane" : "Crop",
                                                     QLatin1String(f[0])));
        fields->addWidget(e, row + 1, col % 10);
        // BatchStart is the start edit of the page where batches are typed: the lane page in line
        // production, the crop batch page on the LP form.
        if (col == 0 && LaneView == LineProduction())
            BatchStart = e;
        ++col;
    }
    // The two flags go in row 3 from column 5, beside the five edits of the second field row.
    col = 5;
    const char *flags[][3] = {{"EgnaPlant", "Egna plantor", "Own plants"},
                              {"IntSell", "Internförsäljn.", "Internal sale"}};
    for (const auto &f : flags) {
        auto *check = new DbCheckBox(page);
        check->setObjectName(QStringLiteral("%1%2").arg(LaneView ? "Lane" : "Crop",
                                                         QLatin1String(f[0])));
        check->SetDataSource(source);
        check->SetDataField(QString::fromLatin1(f[0]));
        check->setText(ProgramText(f[1], f[2]));
        fields->addWidget(check, 3, col++);
    }
    box->addLayout(fields);
    // In line production the page shows the lane view's batch and takes
    // its move weeks; the LP form's page of the lane view only shows them.
    const bool typed = LaneView == LineProduction();
    // The LP form's lane page shows the lane phases read-only in the Lane arrays. Each other batch
    // page fills PhaseStart, PhaseEnd and HouseRow, and for each of them LaneView matches the
    // mode, so those editors are typed.
    if (LaneView && !LineProduction())
        box->addWidget(PhaseRowBox(page, LanePhaseStart, LanePhaseEnd, LaneHouseRow, "Lane", false));
    else
        box->addWidget(PhaseRowBox(page, PhaseStart, PhaseEnd, HouseRow, "Omg", typed));
    auto *rows = new DbGrid(page);
    rows->setObjectName(LaneView ? QStringLiteral("DBGrid6") : QStringLiteral("DBGrid4"));
    rows->SetColumns({PlanCol("RadNr", "Rad", 30, true), PlanCol("Mom", "Moment", 120, true),
                      PlanCol("TmSTPkt", "Tidpunkt", 80), PlanCol("Sell", "", 30, true),
                      PlanCol("Bild", "", 80, true)});
    // The row grid follows the same choice of source as the fields and is kept as DBGrid6 or
    // DBGrid4 by view.
    rows->SetDataSource(ownSources ? &BatchRowsPageSrc
                        : LaneView ? &Data.HusOmgRSrc
                                   : &Data.OmgRSrc);
    rows->ConfirmDelete = false; // deletes no row (the data rules)
    (LaneView ? DBGrid6 : DBGrid4) = rows;
    box->addWidget(rows, 1);
    return page;
}

// Built only for the LP form: the growing template on OdlSrc, its phase rows, its work rows and
// their season intervals.
QWidget *TDevKultForm::BuildTemplatePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet10"));
    auto *box = new QVBoxLayout(page);
    auto *nav = new DbNavigator(page);
    nav->setObjectName(QStringLiteral("TemplateNavigator"));
    nav->SetDataSource(&Data.OdlSrc);
    // The navigator edits the current template without moving between templates: it has insert,
    // delete, post and cancel only.
    nav->SetVisibleButtons(
        {NavigateBtn::Insert, NavigateBtn::Delete, NavigateBtn::Post, NavigateBtn::Cancel});
    auto *row = new QHBoxLayout;
    row->addWidget(nav);
    auto *check = RangeButton(page, "Button37", "Kolla mall mot omgångar",
                              "Check pattern against batches");
    // The check is given the crop and template tables themselves, not the form.
    connect(check, &QPushButton::clicked, this,
            [this] { CheckTemplateAgainstBatches(Data.TbKlt, Data.TbOdl); });
    row->addWidget(check);
    row->addStretch(1);
    box->addLayout(Wrapping(row));
    box->addWidget(PhaseRowBox(page, MallPhaseStart, MallPhaseEnd, MallHouseRow, "Mall", true));
    auto *grids = new QHBoxLayout;
    auto *rows = new DbGrid(page);
    rows->setObjectName(QStringLiteral("DBGrid9"));
    rows->SetColumns({PlanCol("RadNr", "Rad", 30, true), PlanCol("Mom", "", 120, true),
                      PlanCol("Sell", "S", 20, true)});
    rows->SetDataSource(&Data.OdlRSrc);
    rows->setMaximumWidth(230);
    grids->addWidget(rows);
    // The rows' 40 season intervals: first and last season and the length.
    DBGrid10 = new DbGrid(page);
    DBGrid10->setObjectName(QStringLiteral("DBGrid10"));
    std::vector<DbGridColumn> intervals;
    // Columns are built field by field as Frm1, Tom1, Vec1, Frm2 and so on to Vec40: 120 columns
    // of width 36, with no title set.
    for (int k = 1; k <= 40; ++k)
        for (const char *part : {"Frm", "Tom", "Vec"}) {
            DbGridColumn c;
            c.FieldName = QLatin1String(part) + QString::number(k);
            c.Width = 36;
            intervals.push_back(c);
        }
    DBGrid10->SetColumns(intervals);
    DBGrid10->SetDataSource(&Data.OdlRSrc);
    grids->addWidget(DBGrid10, 1);
    box->addLayout(grids, 1);
    return page;
}

// Memos for the crop, the lane batch and the lane side by side, then the batch's work rows with
// their text, and one memo on the current work row.
QWidget *TDevKultForm::BuildCommentPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet9"));
    auto *grid = new QGridLayout(page);
    // memo creates a DbMemo on Source's Field. Only DBMemo1 and DBMemo4 are kept in members; the
    // other two exist only in the layout.
    const auto memo = [&](DataSource *Source, const char *Field, const char *Name) {
        auto *m = new DbMemo(page);
        m->setObjectName(QString::fromLatin1(Name));
        m->SetDataSource(Source);
        m->SetDataField(QString::fromLatin1(Field));
        return m;
    };
    DBMemo1 = memo(&Data.KltSrc, "Kommentar", "DBMemo1");
    // The lane's comment comes from the master data's HusGSrc, like the lane time points in the
    // header.
    DBMemo4 = memo(&MastData->HusGSrc, "Kommentar", "DBMemo4");
    grid->addWidget(Caption(page, "Kultur", "Crop"), 0, 0);
    grid->addWidget(DBMemo1, 1, 0);
    grid->addWidget(Caption(page, "Omgång", "Batch"), 0, 1);
    grid->addWidget(memo(&Data.HusOmgSrc, "Kommentar", "DBMemo2"), 1, 1);
    grid->addWidget(Caption(page, "Bana", "Lane"), 0, 2);
    grid->addWidget(DBMemo4, 1, 2);
    if (LineProduction()) {
        BitBtn3 = Button(page, "BitBtn3");
        BitBtn3->setText(ProgramText("Skriv ut", "Print"));
        BitBtn3->setToolTip(
            ProgramText("Skriv alla texter på kulturen", "Print all texts of the crop"));
        // Open edits are settled first so the print includes what is being typed. If settling
        // fails, or Utskrifter is null, nothing is printed.
        connect(BitBtn3, &QPushButton::clicked, this, [] {
            if (!SettleOpenEdits())
                return;
            if (Utskrifter)
                MarvoTextUtskrift(*Utskrifter, 0, true);
        });
        grid->addWidget(BitBtn3, 2, 0);
    } else {
        auto *row = new QHBoxLayout;
        // On the LP form the comment page has filter buttons instead of the print button.
        CommentFilter = FilterRow(page, row, "CommentFilter");
        row->addStretch(1);
        grid->addLayout(row, 2, 0, 1, 3);
    }
    // The grid and DBMemo3 share HusOmgRSrc, so the memo shows the comment of the row the grid
    // stands on.
    DBGrid8 = new DbGrid(page);
    DBGrid8->setObjectName(QStringLiteral("DBGrid8"));
    DBGrid8->SetColumns({PlanCol("RadNr", "Rad", 30, true), PlanCol("Mom", "Moment", 120, true),
                         PlanCol("TmSTPkt", "Tidpunkt", 80), PlanCol("Text", "", 200)});
    DBGrid8->SetDataSource(&Data.HusOmgRSrc);
    DBGrid8->ConfirmDelete = false; // deletes no row (the data rules)
    grid->addWidget(DBGrid8, 3, 0, 1, 3);
    grid->addWidget(memo(&Data.HusOmgRSrc, "Kommentar", "DBMemo3"), 4, 0, 1, 3);
    return page;
}

// Built only for the LP form: the crop's batches on OmgSrc with quantity, trays, LP number,
// archived number, start and end; only the quantity is editable.
QWidget *TDevKultForm::BuildSowingPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet3"));
    auto *box = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    auto *nav = new DbNavigator(page);
    nav->setObjectName(QStringLiteral("DBNavigator5"));
    nav->SetDataSource(&Data.OmgSrc);
    row->addWidget(nav);
    SowingFilter = FilterRow(page, row, "SowingFilter");
    AddBatchListButton(*this, page, row);
    row->addStretch(1);
    box->addLayout(Wrapping(row));
    DBGrid5 = new DbGrid(page);
    DBGrid5->setObjectName(QStringLiteral("DBGrid5"));
    DBGrid5->SetColumns({PlanCol("Rad", "", 29, true), PlanCol("Rnum", "", 40, true),
                         PlanCol("ID", "", 89, true), PlanCol("Antal", "", 55),
                         PlanCol("Brickor", "", 40, true), PlanCol("LPAntal", "", 55, true),
                         PlanCol("OrgAntal", "", 55, true), PlanCol("TmSStart", "Start", 0, true),
                         PlanCol("TmSSlut", "Slut", 0, true)});
    DBGrid5->SetDataSource(&Data.OmgSrc);
    box->addWidget(DBGrid5, 1);
    return page;
}

// Gives each widget created without text its caption, names the tabs and rebuilds PopupMenu1 from
// scratch. Labels made by Caption during building keep the language they were made in.
void TDevKultForm::SetLanguage()
{
    const bool lm = LineProduction();
    // Line production's window title is Swedish in either language.
    setWindowTitle(lm ? QStringLiteral("Produktionsplanering för Marvo        -        Brickor matas in")
                      : ProgramText("Kulturdata för LP-planering", "Crop data for LP planning"));
    // tab skips a null page, which is how the other mode's pages are passed over.
    const auto tab = [this](QWidget *Page, const char *Swedish, const char *English) {
        if (Page)
            PageControl1->setTabText(PageControl1->indexOf(Page), ProgramText(Swedish, English));
    };
    if (lm) {
        tab(CropPage, "Kulturdata", "Crop data");
        tab(PlanningPage, "Planering", "Planning");
    } else {
        tab(CropPage, "Kulturmoment", "Crop steps");
        tab(LpDataPage, "Kulturbundna LP-data", "Crop LP data");
        tab(PlanningPage, "LP-planering", "LP planning");
        tab(LaneBatchPage, "Omgång enl LP-flik", "Batch of LP page");
        tab(SowingPage, "Såddjustering", "Sowing adjustment");
        tab(TemplatePage, "Odlingsmall", "Growing template");
    }
    tab(DevPage, "Utvecklingstider", "Development times");
    tab(BatchesPage, "Omgångar", "Batches");
    tab(BatchPage, "Omgång", "Batch");
    tab(CommentPage, "Kommentarer", "Comments");
    // A filter row is recognised by its first button, so rows not built for this mode are skipped.
    for (auto *filters : {&PlanFilter, &ListFilter, &SowingFilter, &CommentFilter}) {
        if (!(*filters)[0])
            continue;
        (*filters)[0]->setText(ProgramText("Alla", "All"));
        (*filters)[1]->setText(ProgramText("Aktuella", "Current"));
        (*filters)[2]->setText(ProgramText("Framtida", "Future"));
    }
    // Button17, SpeedButton8, SpeedButton11, SpeedButton7, SpeedButton9, SpeedButton5,
    // SpeedButton6 and Button36 exist on both forms and are used without a check; buttons of one
    // mode only are tested first.
    Button17->setText(ProgramText("Visa avvikande", "Show deviating"));
    SpeedButton8->setText(ProgramText("Översikt", "Overview"));
    SpeedButton8->setToolTip(ProgramText("Visa Översiktsdiagram", "Show overview chart"));
    SpeedButton11->setText(ProgramText("Detalj", "Detail"));
    SpeedButton11->setToolTip(ProgramText("Visa Detaljdiagram", "Show detail chart"));
    if (SpeedButton4) {
        SpeedButton4->setText(ProgramText("alla", "all"));
        SpeedButton4->setToolTip(ProgramText("Visa Översiktsdiagram", "Show overview chart"));
    }
    SpeedButton7->setText(lm ? ProgramText("X diagram", "X chart") : QStringLiteral("X"));
    if (SpeedButton19)
        SpeedButton19->setText(ProgramText("Utv", "Dev"));
    if (SpeedButton2) {
        SpeedButton2->setText(ProgramText("LP-diagram", "LP chart"));
        SpeedButton2->setToolTip(ProgramText("Visa LP-inställningsdiagram", "Show LP set-up chart"));
    }
    if (Button7)
        Button7->setText(QStringLiteral("1BK"));
    if (Button4) {
        Button4->setText(ProgramText("Visa LP", "Show LP"));
        Button4->setToolTip(ProgramText("Mata in Brickor eller Plantor", "Enter trays or plants"));
    }
    if (Button22)
        Button22->setText(ProgramText("Första ej planerade", "First not planned"));
    for (QPushButton *b : {SpeedButton9, SpeedButton5})
        b->setText(QStringLiteral("Fl"));
    if (Button10) {
        Button10->setText(QStringLiteral("Fl"));
        Button10->setToolTip(ProgramText("Flytta kultur", "Move crop"));
    }
    SpeedButton6->setText(QStringLiteral("..."));
    SpeedButton6->setToolTip(ProgramText("Visa alla kulturer", "Show all crops"));
    Button36->setText(ProgramText("Kalender", "Calendar"));
    if (Button30)
        Button30->setText(ProgramText("Markerad omgång", "Marked batch"));
    // Button24 stands for its whole group, since Button23, Button21 and Button32 are created with
    // it on the development-time page.
    if (Button24) {
        Button24->setText(ProgramText("Alla", "All"));
        Button23->setText(ProgramText("Aktuella", "Current"));
        Button21->setText(ProgramText("Ändra", "Change"));
        Button32->setText(ProgramText("Ändra", "Change"));
    }
    // The menu is cleared first so a later call replaces its items instead of adding to them.
    PopupMenu1->clear();
    const auto item = [this](const char *Swedish, const char *English, auto Handler,
                             const QKeySequence &Keys = QKeySequence()) {
        QAction *a = PopupMenu1->addAction(ProgramText(Swedish, English));
        a->setShortcut(Keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, Handler);
        return a;
    };
    if (lm) {
        QMenu *quick = PopupMenu1->addMenu(QStringLiteral("---------Snabbkommandon"));
        // The keys themselves are taken by the planning grid.
        QAction *ins = quick->addAction(ProgramText("Infoga omgång", "Insert batch") +
                                        QStringLiteral("\tCtrl+I"));
        QAction *del = quick->addAction(ProgramText("Radera omgång", "Delete batch") +
                                        QStringLiteral("\tCtrl+D"));
        connect(ins, &QAction::triggered, this, [this] { InsertFromGrid(); });
        connect(del, &QAction::triggered, this, [this] { DeleteFromGrid(); });
        item("Sortera kronologiskt", "Sort chronologically", [this] { SortLane(false); });
        item("Sortera kulturvis", "Sort by crop", [this] { SortLane(true); });
    }
    item("Plan klar tom aktuell rad", "Planned until current row", [this] {
        // Nothing happens on a closed or empty lane table. Otherwise the lane's PlanTill point
        // becomes the current batch's start, passed as text.
        if (!Data.TBHusOmg.Active() || Data.TBHusOmg.IsEmpty())
            return;
        SetLanePoint("PlanTill", Data.TBHusOmg.FieldByName(QStringLiteral("TmSStart")).AsString());
    });
    if (lm)
        item("Beräkna normalantal", "Calculate normal number",
             [this] { ShowInfo(0, NormalTraysText(Data)); });
    if (lm) {
        item("Skördeöversikt", "Harvest overview", [this] { PrintLaneOverview(true); });
        item("Såddöversikt", "Sowing overview", [this] { PrintLaneOverview(false); });
    }
    AddLaneMenuItems(*this);
    // The development-time grid's menu, shared with the lane commands.
    if (DBGrid1) {
        // The development-time grid's menu is looked up by name so it is created and attached only
        // once. It is built only when DBGrid1 exists, which is only in line production.
        auto *rows = findChild<PopupMenu *>(QStringLiteral("PopupUtvecklingstid"));
        if (!rows) {
            rows = new PopupMenu(this);
            rows->setObjectName(QStringLiteral("PopupUtvecklingstid"));
            rows->AttachTo(DBGrid1);
        }
        connect(rows->addAction(ProgramText("Synkronisera med omgångar", "Synchronise with batches")),
                &QAction::triggered, this, [this] { SyncBatchesWithDevRow(*this); });
    }
    if (lm) {
        // Line production's batch tools (planting, crop code, realigning one or all batches,
        // recounting day counts) are menu items; the LP form has only the single-batch
        // realignment.
        item("Ändra Plantering", "Change planting", [this] { ChangeBatchPlanting(*this); });
        item("Skifta kulturkod", "Change crop code", [this] { ChangeBatchCropCode(*this); });
        item("Justera aktuell omgång enl. utv.tid", "Adjust current batch by dev. time",
             [this] { RealignCurrentBatch(*this); });
        item("Justera alla omgångar enl. utv.tid", "Adjust all batches by dev. time",
             [this] { RealignAllLaneBatches(*this); });
        item("Omräkning av kulturtid (Onödig?)", "Recount crop time (Unnecessary?)",
             [this] { RecountBatchDayCounts(*this); });
    } else {
        item("Justera enl. utv.tid", "Adjust by dev. time", [this] { RealignCurrentBatch(*this); });
    }
    // Run LP is in the menu on both forms; only the LP form's menu has Copy, which only beeps.
    item("Kör LP", "Run LP", [this] { MakeLPMatrix(); });
    if (!lm)
        item("Copy", "Copy", [] { QApplication::beep(); });
    // The LP items come last, after each mode's own items.
    AddLpPopupItems();
}

// Shows the not-available text for Text as information.
void TDevKultForm::ShowNotAvailable(const QString &Text)
{
    ShowInfo(0, NotAvailableYetText(Text));
}

// The line-production form over MarvoData; the base constructor builds from that module, so
// MarvoData must exist before this form is created.
TMarvoKultForm::TMarvoKultForm(QWidget *parent) : TDevKultForm(*MarvoData, parent)
{
    setObjectName(QStringLiteral("MarvoKultForm"));
}

// The LP form over LpData; as with the other form, the module must exist before construction,
// since every build step reads it.
TLpKultForm::TLpKultForm(QWidget *parent) : TDevKultForm(*LpData, parent)
{
    setObjectName(QStringLiteral("LpKultForm"));
}

} // namespace brumeo
