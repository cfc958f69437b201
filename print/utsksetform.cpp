#include "print/utsksetform.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/openedits.h"
#include "platform/ui/pagecontrol.h"
#include "print/batchprint.h"
#include "print/choicedialogs.h"
#include "print/core/utskrifter.h"
#include "print/printoutentries.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TUtskSetForm> UtskSetForm;

namespace {

DbGridColumn Col(const char *field, const QString &title, bool checkBox = false,
                 bool readOnly = false, bool visible = true, int width = 0)
{
    DbGridColumn c;
    c.FieldName = QString::fromLatin1(field);
    c.Title = title;
    c.CheckBox = checkBox;
    c.ReadOnly = readOnly;
    c.Visible = visible;
    c.Width = width;
    return c;
}

void PostEdit(DbGrid *grid)
{
    // A window left open over the close of its plan has nothing to post.
    Dataset *d = grid->DataSet();
    if (d && d->Active() && d->GetConnection() && d->GetConnection()->isOpen())
        d->CheckBrowseMode();
}

// Only the choice mark can be edited in the crop and product tables: the
// cursor is kept in its column.
void KeepInChoiceColumn(DbGrid *grid)
{
    auto toChoice = [](DbGrid &g) {
        const int col = g.ColumnOf(QStringLiteral("Vald"));
        if (col >= 0 && g.SelectedIndex() != col)
            g.SetSelectedIndex(col);
    };
    grid->OnEnter = toChoice;
    grid->OnColEnter = toChoice;
}

} // namespace

TUtskSetForm::TUtskSetForm(TUtskrifter &print, QWidget *parent) : Form(parent), print_(print)
{
    setObjectName(QStringLiteral("UtskSetForm"));
    setWindowTitle(ProgramText("Utskriftsinställningar", "Printout settings"));
    auto *layout = new QVBoxLayout(this);
    PageControl1 = new PageControl(this);
    layout->addWidget(PageControl1, 1);
    StatusBar1 = new QStatusBar(this);
    layout->addWidget(StatusBar1);

    // Page "Utskriftsval": the printouts and the batch print.
    TabUtskriftsval = new QWidget;
    auto *first = new QVBoxLayout(TabUtskriftsval);
    OvcDbTable1 = new DbGrid(TabUtskriftsval);
    OvcDbTable1->setObjectName(QStringLiteral("OvcDbTable1"));
    OvcDbTable1->SetDataSource(&print_.UtskSrc);
    OvcDbTable1->SetColumns({
        Col("Recnum", QString(), false, true, false),
        Col("Nr", QStringLiteral("Nr"), false, true, true, 40),
        Col("Namn", ProgramText("Utskrift", "Printout"), false, false, true, 260),
        Col("Alla", ProgramText("Alla", "All"), true, false, true, 60),
        Col("Kultur", ProgramText("Kultur", "Crop"), true, false, true, 60),
        Col("Liggande", ProgramText("Liggande", "Landscape"), true, false, true, 70),
        Col("SkrivUt", ProgramText("Skriv ut", "Print"), true, false, true, 60),
        Col("Innehall", ProgramText("Innehåll", "Contents"), true, false, true, 70),
        Col("Antal", ProgramText("Antal", "Copies"), false, false, true, 60),
        Col("Reserv1", QString(), true, false, false),
        Col("Reserv2", QString(), true, false, false),
    });
    OvcDbTable1->SetLockedCols(2); // the hidden key and the number
    OvcDbTable1->OnEnter = [](DbGrid &g) {
        g.SetSelectedIndex(g.ColumnOf(QStringLiteral("Namn")));
    };
    OvcDbTable1->OnExit = [](DbGrid &g) { PostEdit(&g); };
    OvcDbTable1->ConfirmDelete = false; // deletes no row (TUtskrifter's datasets)
    first->addWidget(OvcDbTable1, 1);
    Button1 = new QPushButton(ProgramText("&Skriv ut", "&Print"), TabUtskriftsval);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, Reported([this] { Button1Click(); }));
    auto *row = new QHBoxLayout;
    row->addWidget(Button1);
    row->addStretch();
    first->addLayout(row);
    PageControl1->addTab(TabUtskriftsval, ProgramText("Utskriftsval", "Printouts"));

    // Page "Val av kulturer och produkter".
    TabKulturer = new QWidget;
    auto *second = new QVBoxLayout(TabKulturer);
    second->addWidget(
        new QLabel(ProgramText("Val för begränsad utskrift av vissa kulturer eller produkter",
                               "Choice for printouts limited to some crops or products")));
    auto *tables = new QHBoxLayout;
    auto *crops = new QGroupBox(ProgramText("Kulturer", "Crops"));
    auto *cropsLayout = new QVBoxLayout(crops);
    OvcDbTable2 = new DbGrid(crops);
    OvcDbTable2->setObjectName(QStringLiteral("OvcDbTable2"));
    OvcDbTable2->SetDataSource(&print_.KltUtskSrc);
    OvcDbTable2->SetColumns({Col("IDK", ProgramText("Kultur", "Crop"), false, true, true, 110),
                             Col("Vald", ProgramText("Vald", "Chosen"), true, false, true, 50),
                             Col("Namn", ProgramText("Namn", "Name"), false, true, true, 180)});
    KeepInChoiceColumn(OvcDbTable2);
    OvcDbTable2->ConfirmDelete = false;
    OvcDbTable2->OnExit = [](DbGrid &g) { PostEdit(&g); };
    cropsLayout->addWidget(OvcDbTable2);
    auto *products = new QGroupBox(ProgramText("Produkter", "Products"));
    auto *productsLayout = new QVBoxLayout(products);
    OvcDbTable3 = new DbGrid(products);
    OvcDbTable3->setObjectName(QStringLiteral("OvcDbTable3"));
    OvcDbTable3->SetDataSource(&print_.ProdUtskSrc);
    OvcDbTable3->SetColumns(
        {Col("ProduktKod", ProgramText("Produkt", "Product"), false, true, true, 90),
         Col("Vald", ProgramText("Vald", "Chosen"), true, false, true, 50),
         Col("ProduktNamn", ProgramText("Namn", "Name"), false, true, true, 200)});
    KeepInChoiceColumn(OvcDbTable3);
    OvcDbTable3->ConfirmDelete = false;
    OvcDbTable3->OnExit = [](DbGrid &g) { PostEdit(&g); };
    productsLayout->addWidget(OvcDbTable3);
    tables->addWidget(crops);
    tables->addWidget(products);
    second->addLayout(tables, 1);
    auto *special = new QGroupBox(ProgramText("Specialutskrifter", "Special printouts"));
    auto *specialLayout = new QHBoxLayout(special);
    Button3 = new QPushButton(ProgramText("&Ytbehov", "&Area need"), special);
    Button3->setObjectName(QStringLiteral("Button3"));
    connect(Button3, &QPushButton::clicked, this, Reported([this] { Button3Click(); }));
    specialLayout->addWidget(Button3);
    specialLayout->addStretch();
    second->addWidget(special);
    PageControl1->addTab(
        TabKulturer, ProgramText("Val av kulturer och produkter", "Choice of crops and products"));

    resize(820, 560);
}

void TUtskSetForm::ShowSettings()
{
    print_.OpenSettings();
    show();
    if (!shownBefore_) {
        // The first showing starts with the crop choice.
        shownBefore_ = true;
        PageControl1->SetActivePage(TabKulturer);
        OvcDbTable2->setFocus();
    }
    raise();
    activateWindow();
}

void TUtskSetForm::PostPending()
{
    for (DbGrid *g : {OvcDbTable1, OvcDbTable2, OvcDbTable3})
        PostEdit(g);
}

std::vector<Dataset *> TUtskSetForm::EditedDatasets()
{
    return {&print_.TbUtsk, &print_.TbKltUtsk, &print_.TbProdUtsk};
}

void TUtskSetForm::FormShow()
{
    print_.KeepSettingsOpen(true);
}

void TUtskSetForm::FormHide()
{
    print_.KeepSettingsOpen(false);
}

void TUtskSetForm::FormClose()
{
    PostPending();
}

void TUtskSetForm::Button1Click()
{
    if (!SettleOpenEdits())
        return;
    PostPending();
    RunBatchPrint(print_, *UtskrValForm);
}

void TUtskSetForm::Button3Click()
{
    if (!SettleOpenEdits())
        return;
    PostPending();
    const TYtUtskForm::Result choice = YtUtskForm->Choose();
    if (!choice.ok)
        return;
    if (!UsedYtaEntry) {
        ShowInfo(0, ProgramText("Utskriften av använda ytor finns inte i programmet ännu.",
                                "The printout of used areas is not part of the program yet."));
    } else {
        print_.RunPrintout(
            [&] { UsedYtaEntry(print_, 0, true, choice.PrAlla, choice.PrProdukt, choice.PrOch); });
    }
    if (!print_.TbUtsk.Active())
        print_.TbUtsk.Open();
}

} // namespace brumeo
