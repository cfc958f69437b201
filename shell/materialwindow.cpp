/*
 * Edits material articles and their purchases. Field editors are bound to MatArtSrc, a group
 * lookup reads TbMatGr, a stocktaking-day list is built from the time axis, and a purchase grid
 * sits over TbMatPris. ActiveSource and purchasesActive_ switch together when the grid gains or
 * loses focus, so the navigator and mode label follow either the article or its purchases. Key
 * preview lets PageUp, PageDown, Home and End in the code field step through articles, and a time
 * point that names no period keeps the cursor in its cell. Print hands over to
 * PrintMaterialArticle and the picker button to ValjMat.
 */
#include "shell/materialwindow.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/housechoice.h"
#include "core/planfile/globsettings.h"
#include "core/rules/materialrules.h"
#include "core/time/periodmessages.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/modeindicator.h"
#include "platform/ui/newrecordfocus.h"
#include "platform/ui/typeahead.h"
#include "platform/ui/uppercasecode.h"
#include "shell/mainform.h"
#include "shell/materialpicker.h"
#include "shell/materialprint.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TMatForm> MatForm;

namespace {

// Index of the TmSTPkt column; column 0, the article code, is read-only and skipped.
constexpr int kPointColumn = 1;

} // namespace

TMatForm::TMatForm(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("MatForm"));
    // Key preview passes keys to FormKeyDown, where the code field's paging keys become moves
    // between articles.
    SetKeyPreview(true);
    TMastData &m = *MastData;
    ActiveSource.SetDataSet(&m.TbMatArt);
    GroupSrc.SetDataSet(&m.TbMatGr);

    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    DBNavigator1 = new DbNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->SetVisibleButtons({NavigateBtn::First, NavigateBtn::Prior, NavigateBtn::Next,
                                     NavigateBtn::Last, NavigateBtn::Insert, NavigateBtn::Delete,
                                     NavigateBtn::Post, NavigateBtn::Cancel});
    DBNavigator1->SetDataSource(&ActiveSource);
    PickButton = new QToolButton(this);
    PickButton->setObjectName(QStringLiteral("PickButton"));
    PickButton->setText(QStringLiteral("..."));
    PickButton->setFocusPolicy(Qt::StrongFocus);
    ModeLabel = new QLabel(QStringLiteral("[Mode]"), this);
    ModeLabel->setObjectName(QStringLiteral("ModeLabel"));
    PrintButton = new QPushButton(this);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    top->addWidget(DBNavigator1);
    top->addWidget(PickButton);
    top->addWidget(ModeLabel);
    top->addStretch();
    top->addWidget(PrintButton);
    outer->addLayout(top);

    // Each edit is bound to one field of the current article.
    auto edit = [this, &m](DbEdit *&e, const char *name, const char *field) {
        e = new DbEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->SetDataSource(&m.MatArtSrc);
        e->SetDataField(QString::fromLatin1(field));
    };
    edit(CodeEdit, "CodeEdit", "Kod");
    edit(NameEdit, "NameEdit", "Namn");
    edit(SupplierEdit, "SupplierEdit", "Lev");
    edit(UnitEdit, "UnitEdit", "Enh");
    edit(ReorderEdit, "ReorderEdit", "BestPkt");
    edit(DeliveryEdit, "DeliveryEdit", "LeveransTid");
    edit(WasteEdit, "WasteEdit", "Svinn");
    edit(OpeningStockEdit, "OpeningStockEdit", "IngLager");
    CommentMemo = new DbMemo(this);
    CommentMemo->setObjectName(QStringLiteral("CommentMemo"));
    CommentMemo->SetDataSource(&m.MatArtSrc);
    CommentMemo->SetDataField(QStringLiteral("Kommentar"));
    CommentMemo->setTabChangesFocus(true);
    CommentMemo->setMaximumHeight(60);
    GroupCombo = new DbLookupComboBox(this);
    GroupCombo->setObjectName(QStringLiteral("GroupCombo"));
    GroupCombo->SetDataSource(&m.MatArtSrc);
    GroupCombo->SetDataField(QStringLiteral("GruppKod"));
    // The choices come from the group table through GroupSrc.
    GroupCombo->SetListSource(&GroupSrc, QStringLiteral("GruppKod"), QStringLiteral("GruppKod"));
    StockDayCombo = new DbComboBox(this);
    StockDayCombo->setObjectName(QStringLiteral("StockDayCombo"));
    StockDayCombo->SetDataSource(&m.MatArtSrc);
    // Its items come from FillStockDays on each activation.
    StockDayCombo->SetDataField(QStringLiteral("InvDag"));
    CodeEdit->setValidator(new UpperCaseCode(CodeEdit));

    auto *fields = new QGridLayout;
    codeNote_ = new QLabel(QStringLiteral("(max 16)"), this);
    // Each pair is a label to create and the control it labels; their order gives both the layout
    // rows and the tab order below.
    const std::pair<QLabel **, QWidget *> rows[] = {{&codeLabel_, CodeEdit},
                                                    {&nameLabel_, NameEdit},
                                                    {&supplierLabel_, SupplierEdit},
                                                    {&unitLabel_, UnitEdit},
                                                    {&commentLabel_, CommentMemo},
                                                    {&reorderLabel_, ReorderEdit},
                                                    {&deliveryLabel_, DeliveryEdit},
                                                    {&wasteLabel_, WasteEdit},
                                                    {&groupLabel_, GroupCombo},
                                                    {&stockDayLabel_, StockDayCombo},
                                                    {&openingStockLabel_, OpeningStockEdit}};
    int row = 0;
    // Pair i puts its label in row i, column 0 and its control in column 1; for example, the fifth
    // pair, the comment memo, lands in row 4.
    for (const auto &[label, control] : rows) {
        *label = new QLabel(this);
        (*label)->setBuddy(control);
        fields->addWidget(*label, row, 0);
        fields->addWidget(control, row, 1);
        ++row;
    }
    // The length note sits beside the code field in row 0.
    fields->addWidget(codeNote_, 0, 2);
    outer->addLayout(fields);
    // Tab goes down the fields in the order they stand, then into the
    // purchases: a comment, group or stocktaking day typed after Tab lands
    // in its own field, not in the numbers below it.
    for (std::size_t i = 1; i < std::size(rows); ++i)
        setTabOrder(rows[i - 1].second, rows[i].second);

    PurchaseGrid = new DbGrid(this);
    PurchaseGrid->setObjectName(QStringLiteral("PurchaseGrid"));
    std::vector<DbGridColumn> columns;
    for (const char *field : {"MatKod", "TmSTPkt", "Pris", "Mgd", "InvMgd"}) {
        DbGridColumn c;
        c.FieldName = QString::fromLatin1(field);
        // Only the first column, MatKod, is read-only, since columns is empty only when that
        // column is built.
        c.ReadOnly = columns.empty();
        columns.push_back(c);
    }
    outer->addWidget(PurchaseGrid, 1);
    // Continues the tab chain from the last field into the purchase grid.
    setTabOrder(OpeningStockEdit, PurchaseGrid);
    explanation_ = new QLabel(this);
    explanation_->setWordWrap(true);
    outer->addWidget(explanation_);

    Dataset &pris = m.TbMatPris;
    // TmSTPkt gets an edit mask, and Pris shows with two decimals, so 3.5 shows as 3.50.
    pris.DefineField(QStringLiteral("TmSTPkt")).EditMask = QStringLiteral("!0000-000;1;_");
    pris.DefineField(QStringLiteral("Pris")).DisplayFormat = QStringLiteral("#0.00");
    PurchaseSrc.SetDataSet(&pris);
    PurchaseGrid->SetDataSource(&PurchaseSrc);
    PurchaseGrid->SetColumns(std::move(columns));

    PurchaseGrid->OnEnter = [this](DbGrid &) { PurchaseGridEnter(); };
    PurchaseGrid->OnExit = [this](DbGrid &) { PurchaseGridExit(); };
    PurchaseGrid->OnColExit = [this](DbGrid &grid) {
        // Leaving any other column, or leaving a time point that PointColumnExit accepts, lets the
        // move go through.
        if (grid.SelectedIndex() != kPointColumn || PointColumnExit())
            return;
        // The time point is refused: what is typed after the key that left
        // it goes nowhere, neither into the cell moved to nor back here.
        TypedAhead::Refused();
        // Once the grid has finished its move: the warning, and the cursor
        // back in the time point.
        QTimer::singleShot(0, this, Reported([this] {
                               TypedAhead::Refused();
                               ShowWarning(UndefinedPeriodMessage());
                               PurchaseGrid->setFocus();
                               PurchaseGrid->SetSelectedIndex(kPointColumn);
                           }));
    };
    PurchaseGrid->OnColEnter = [](DbGrid &grid) {
        // The article code column is only shown; the time point takes its
        // place.
        if (grid.SelectedIndex() == 0)
            grid.SetSelectedIndex(kPointColumn);
    };
    // A new article is typed from its code: the keys after the "+" go
    // there, not into the field that had the focus before.
    DBNavigator1->OnClick = [this](DbNavigator &, NavigateBtn button) {
        // Only an article insert moves the focus; while the purchases are active, the new row is
        // typed in the grid.
        if (button == NavigateBtn::Insert && !purchasesActive_
            && MastData->TbMatArt.State() == DatasetState::Insert && NewRecordTakesFocus())
            CodeEdit->setFocus(Qt::OtherFocusReason);
    };
    // Returning true lets the focus leave the code field in every case; CodeExit only decides
    // whether to post.
    CodeEdit->OnExit = [this] {
        CodeExit();
        return true;
    };
    ActiveSource.OnStateChange = [this](DataSource &) { ShowModeText(); };
    connect(PickButton, &QToolButton::clicked, this, Reported([this] { PickClick(); }));
    connect(PrintButton, &QPushButton::clicked, this, Reported([this] { PrintClick(); }));
    SetLanguage();
    resize(600, 760);
}

void TMatForm::FormShow()
{
    TMastData &m = *MastData;
    // Each of the three tables is opened if closed: groups for the lookup, articles for the
    // fields, prices for the grid.
    for (Dataset *ds : {&m.TbMatGr, &m.TbMatArt, &m.TbMatPris}) {
        if (!ds->Active())
            ds->Open();
    }
    // Every show starts on the article, whatever was active before.
    purchasesActive_ = false;
    ActiveSource.SetDataSet(&m.TbMatArt);
    ShowModeText();
    CodeEdit->setFocus();
}

void TMatForm::FormActivate()
{
    SetLanguage();
    // Rebuilt on each activation from the current time axis.
    FillStockDays();
}

void TMatForm::FillStockDays()
{
    QStringList periods;
    // The time axis is read from index 1 through TimeAxisCount() inclusive; with a count of 3,
    // entries 1, 2 and 3 give three items.
    for (int i = 1; i <= TimeAxisCount(); ++i)
        periods << TimeAxis[static_cast<std::size_t>(i)].TmSW.trimmed();
    StockDayCombo->SetItems(periods);
}

bool TMatForm::FormCloseQuery()
{
    // Rows being inserted are left to the close of the datasets.
    for (Dataset *ds : {&MastData->TbMatPris, &MastData->TbMatArt}) {
        // Purchases are posted before the article, and only records in Edit state.
        if (ds->Active() && ds->State() == DatasetState::Edit)
            ds->Post();
    }
    return true;
}

bool TMatForm::FormKeyDown(QKeyEvent &event)
{
    // Only unmodified keys in the code field are handled here; false means the key is not handled
    // by the form.
    if (focusWidget() != CodeEdit || event.modifiers() != Qt::NoModifier)
        return false;
    return CodeKey(event.key());
}

bool TMatForm::CodeKey(int key)
{
    Dataset &art = MastData->TbMatArt;
    // With the article table closed no key is taken, so it reaches the edit.
    if (!art.Active())
        return false;
    switch (key) {
    case Qt::Key_PageUp:
        art.Prior();
        return true;
    case Qt::Key_PageDown:
        art.Next();
        return true;
    case Qt::Key_Home:
        art.First();
        return true;
    case Qt::Key_End:
        art.Last();
        return true;
    // Other keys are left to the code field.
    default:
        return false;
    }
}

void TMatForm::CodeExit()
{
    Dataset &art = MastData->TbMatArt;
    const QString before = MaterialRules.ArticleCodeAtEdit;
    // There is nothing to do outside Edit, or when no code was recorded at the start of the edit.
    if (art.State() != DatasetState::Edit || before.isEmpty())
        return;
    // The purchase rows follow the new code as soon as it is posted.
    if (art.FieldByName(QStringLiteral("Kod")).AsString().trimmed() != before)
        art.Post();
}

void TMatForm::PurchaseGridEnter()
{
    Dataset &art = MastData->TbMatArt;
    // A pending article edit is posted before the navigator moves to the purchases.
    if (art.Editing())
        art.Post();
    purchasesActive_ = true;
    ActiveSource.SetDataSet(&MastData->TbMatPris);
    // The cursor starts in the time point, the first typed column.
    PurchaseGrid->SetSelectedIndex(kPointColumn);
    ShowModeText();
}

void TMatForm::PurchaseGridExit()
{
    // Leaving the grid gives the navigator back to the articles.
    purchasesActive_ = false;
    ActiveSource.SetDataSet(&MastData->TbMatArt);
    ShowModeText();
}

bool TMatForm::PointColumnExit()
{
    Dataset &pris = MastData->TbMatPris;
    // Outside an edit there is nothing to check, so the move is allowed.
    if (!pris.Editing())
        return true;
    const Field &point = pris.FieldByName(QStringLiteral("TmSTPkt"));
    // A null time point is refused.
    if (point.IsNull())
        return false;
    const QString text = TrimDash(point.AsString());
    // If TrimDash leaves nothing, the point counts as blank and is accepted.
    if (text.isEmpty())
        return true;
    // Otherwise the text must name a period: PeriodTextToCode returning 0 refuses it, and any
    // other code accepts it.
    return PeriodTextToCode(text) != 0;
}

void TMatForm::ShowModeText()
{
    Dataset *ds = ActiveSource.DataSet();
    // The label names "Pris" while the purchases are active and "Produkt" otherwise, together with
    // the active table's state.
    ShowMode(*ModeLabel, purchasesActive_ ? QStringLiteral("Pris") : QStringLiteral("Produkt"),
             ds ? ds->State() : DatasetState::Inactive, DBNavigator1);
}

void TMatForm::PickClick()
{
    // show, raise and activateWindow bring the picker up even if it is already open behind this
    // window.
    ValjMat->show();
    ValjMat->raise();
    ValjMat->activateWindow();
}

void TMatForm::PrintClick()
{
    PrintMaterialArticle();
}

void TMatForm::SetLanguage()
{
    const bool english = GlobSettings.EngelskText;
    // Texts go through fromUtf8 so that the Swedish letters survive.
    const auto text = [english](const char *sv, const char *en) {
        return english ? QString::fromUtf8(en) : QString::fromUtf8(sv);
    };
    setWindowTitle(text("Material och materialpriser", "Material and material prices"));
    PrintButton->setText(text("&Utskrift", "&Print"));
    PickButton->setToolTip(text("Välj material", "Choose material"));
    // Each label's caption, with & marking the shortcut that jumps to its buddy field.
    const std::pair<QLabel *, QString> labels[] = {
        {codeLabel_, text("Material&Kod", "Material &code")},
        {nameLabel_, text("&Benämning", "&Name")},
        {supplierLabel_, text("&Leverantör", "&Supplier")},
        {unitLabel_, text("&Enhet", "&Unit")},
        {commentLabel_, text("K&ommentar", "C&omment")},
        {reorderLabel_, text("Best.&punkt", "&Reorder point")},
        {deliveryLabel_, text("Leverans&tid", "&Delivery time")},
        {wasteLabel_, text("S&vinn", "&Waste")},
        {groupLabel_, text("&Gruppkod", "&Group code")},
        {stockDayLabel_, text("Beräkning &fr.o.m. dag", "Calculation &from day")},
        {openingStockLabel_, text("&Ingående lager", "Opening &stock")},
    };
    for (const auto &[label, caption] : labels)
        label->setText(caption);
    // One title per purchase-grid column, in the order of its five fields.
    const QString titles[] = {text("Materialkod", "Material code"),
                              text("Tidpunkt", "Point of time"), text("Pris", "Price"),
                              text("Mängd", "Quantity"), text("Inventerat", "Counted")};
    for (int i = 0; i < 5; ++i)
        PurchaseGrid->SetColumnTitle(i, titles[i]);
    // The explanation is chosen by the same language flag; each \n starts a new line.
    explanation_->setText(
        english ? QStringLiteral(
            "Here you register the raw materials that go into material sets, which in turn can be "
            "entered\non the tabs of crop-bound and growing-bound costs under crop data.\nIn the "
            "table above, enter price and purchased quantity as the raw material is bought. "
            "This\nlets the program calculate both the cost of raw material and the quantity "
            "used.\nFill in the counted column only when stock has been taken. 0 means the stock "
            "is empty.")
                : QStringLiteral(
                    "Här registreras de råvaror som ska ingå i materialsatser, vilka i sin tur kan "
                    "läggas "
                    "in\npå flikarna kulturbundna- resp. odlingsbundan kostnader  under "
                    "kulturdata. \nI "
                    "tabellen ovan anges pris och inköpt mängd allteftersom råvaran köps in. "
                    "Detta\ngör "
                    "det möjligt för programmet att beräkna både råvarukostnad och förbrukad "
                    "mängd.\nInventeringskolumnen ska bara fyllas i när inventering gjorts. 0 "
                    "innebär "
                    "att lagret är tomt."));
}

} // namespace brumeo
