#include "shell/pricewindow.h"

#include "core/db/maindatamodule.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/rules/productrules.h"
#include "platform/db/silentabort.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/modeindicator.h"
#include "platform/ui/newrecordfocus.h"
#include "platform/ui/uppercasecode.h"
#include "shell/productpicker.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace brumeo {

PriceWindow::PriceWindow(QWidget *parent, std::vector<DbGridColumn> valueColumns, bool multiSelect)
    : Form(parent)
{
    SetKeyPreview(true);
    TMastData &m = *MastData;
    ActiveSource.SetDataSet(&m.TbProd);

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
    PickButton->setToolTip(QStringLiteral("Välj produkt"));
    ModeLabel = new QLabel(QStringLiteral("[Mode]"), this);
    ModeLabel->setObjectName(QStringLiteral("ModeLabel"));
    SlowFastButton = new QPushButton(this);
    SlowFastButton->setObjectName(QStringLiteral("SlowFastButton"));
    SlowFastButton->setToolTip(QStringLiteral("Alternativ när nya prisrader skapas"));
    top->addWidget(DBNavigator1);
    top->addWidget(PickButton);
    top->addWidget(ModeLabel);
    top->addStretch();
    outer->addLayout(top);

    FieldsLayout = new QGridLayout;
    CodeEdit = new DbEdit(this);
    CodeEdit->setObjectName(QStringLiteral("CodeEdit"));
    UnitEdit = new DbEdit(this);
    UnitEdit->setObjectName(QStringLiteral("UnitEdit"));
    NameEdit = new DbEdit(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    DescriptionMemo = new DbMemo(this);
    DescriptionMemo->setObjectName(QStringLiteral("DescriptionMemo"));
    DescriptionMemo->setMaximumHeight(60);
    const std::pair<DbEdit *, const char *> edits[] = {
        {CodeEdit, "ProduktKod"}, {UnitEdit, "Enhet"}, {NameEdit, "ProduktNamn"}};
    for (const auto &[edit, field] : edits) {
        edit->SetDataSource(&m.ProdSrc);
        edit->SetDataField(QString::fromLatin1(field));
    }
    DescriptionMemo->SetDataSource(&m.ProdSrc);
    DescriptionMemo->SetDataField(QStringLiteral("Beskrivning"));
    outer->addLayout(FieldsLayout);

    ButtonRow = new QHBoxLayout;
    ButtonRow->addWidget(SlowFastButton);
    outer->addLayout(ButtonRow);

    PriceGrid = new DbGrid(this);
    PriceGrid->setObjectName(QStringLiteral("PriceGrid"));
    auto column = [](const char *field, const char *title, bool readOnly) {
        DbGridColumn c;
        c.FieldName = QString::fromLatin1(field);
        c.Title = QString::fromLatin1(title);
        c.ReadOnly = readOnly;
        return c;
    };
    std::vector<DbGridColumn> columns{column("ProduktKod", "ProduktKod", true),
                                      column("TmSPeriod", "Period", false)};
    columns.insert(columns.end(), valueColumns.begin(), valueColumns.end());
    PriceGrid->SetColumns(std::move(columns));
    PricesSrc.SetDataSet(&m.TbPris);
    PriceGrid->SetDataSource(&PricesSrc);
    PriceGrid->SetMultiSelect(multiSelect);
    // Price lines are typed period after period: Tab from the last line's
    // last price goes on to a new line, as Down does, and what is typed next
    // is its period.
    PriceGrid->TabAppends = true;
    outer->addWidget(PriceGrid, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    outer->addWidget(StatusBar1);

    CodeEdit->setValidator(new UpperCaseCode(CodeEdit));
    DescriptionMemo->setTabChangesFocus(true);
    Dataset &pris = m.TbPris;
    pris.DefineField(QStringLiteral("TmSPeriod")).EditMask = QStringLiteral("!####-###;1;_");
    for (const char *price : {"Pris1", "Pris2"})
        pris.DefineField(QString::fromLatin1(price)).DisplayFormat = QStringLiteral("#.00");

    PriceGrid->OnEnter = [this](DbGrid &) { PriceGridEnter(); };
    PriceGrid->OnExit = [this](DbGrid &) { PriceGridExit(); };
    PriceGrid->OnColEnter = [](DbGrid &grid) {
        // The product code column is only shown; the period takes its place.
        if (grid.SelectedIndex() == 0)
            grid.SetSelectedIndex(1);
    };
    // A line inserted from the navigator is typed from its period, whatever
    // column the last line ended in.
    DBNavigator1->OnClick = [this](DbNavigator &, NavigateBtn button) {
        if (button == NavigateBtn::Insert && pricesActive_)
            PriceGrid->SetSelectedIndex(1);
        // A new product is typed from its code: the keys after the "+" go
        // there, not into the field that had the focus before.
        else if (button == NavigateBtn::Insert && MastData->TbProd.State() == DatasetState::Insert
                 && NewRecordTakesFocus())
            CodeEdit->setFocus(Qt::OtherFocusReason);
        // A price line stored or dropped outside the grid hands the
        // navigator back to the product.
        FollowFocus();
    };
    // The focus moving to the product fields leaves the navigator on a
    // pending price line (the grid's own entry and exit handle the grid).
    focusFollowed_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (now && isAncestorOf(now) && now != PriceGrid && !PriceGrid->isAncestorOf(now))
                FollowFocus();
        });
    ActiveSource.OnStateChange = [this](DataSource &) { ShowModeText(); };
    connect(SlowFastButton, &QPushButton::clicked, this, Reported([this] { SlowFastClick(); }));
    connect(PickButton, &QToolButton::clicked, this, Reported([this] { PickClick(); }));
    ShowSlowFast();
}

PriceWindow::~PriceWindow()
{
    // No focus moved while the window is taken down reaches it.
    disconnect(focusFollowed_);
}

void PriceWindow::FormShow()
{
    // The next read of a product's price lines comes from the database.
    PriceCacheKey.clear();
    if (DataModule3)
        DataModule3->QueryPris.Close();
    TMastData &m = *MastData;
    if (!m.TbProd.Active())
        m.TbProd.Open();
    if (!m.TbPris.Active())
        m.TbPris.Open();
    ShowsDatasets({&m.TbProd, &m.TbPris});
    newPeriodShown_ = connect(&m, &TMastData::PriceRowPeriodSet, this, &PriceWindow::SetStatus);
    pricesActive_ = false;
    ActiveSource.SetDataSet(&m.TbProd);
    ShowSlowFast();
    ShowModeText();
}

void PriceWindow::FormActivate()
{
    ShowSlowFast();
}

void PriceWindow::FormHide()
{
    disconnect(newPeriodShown_);
}

bool PriceWindow::FormKeyDown(QKeyEvent &event)
{
    if (event.key() == Qt::Key_B && event.modifiers() == Qt::ControlModifier) {
        InsertPriceLine();
        return true;
    }
    return false;
}

void PriceWindow::PostPending()
{
    // A new line or product nothing was typed into goes, as a line does
    // when the focus leaves the grid: posted, its rules refused it without
    // a word and the close or command that posted it did nothing.
    for (Dataset *ds : {&MastData->TbPris, &MastData->TbProd}) {
        if (ds->Active() && ds->State() == DatasetState::Insert && !ds->NewRowTyped())
            ds->Cancel();
        if (ds->Active()
            && (ds->State() == DatasetState::Edit || ds->State() == DatasetState::Insert))
            ds->Post();
    }
}

void PriceWindow::PriceGridEnter()
{
    Dataset &prod = MastData->TbProd;
    if (prod.State() == DatasetState::Edit || prod.State() == DatasetState::Insert)
        prod.Post();
    pricesActive_ = true;
    ActiveSource.SetDataSet(&MastData->TbPris);
    PriceGrid->SetSelectedIndex(1);
    ShowModeText();
}

void PriceWindow::PriceGridExit()
{
    // A new line holding only what its insert filled in (the product, a
    // proposed period) goes as the focus leaves the grid: nothing was
    // entered for it. Left waiting, it kept the navigator on the lines, and
    // a product code typed then had it stored, or refused without a word,
    // keeping the code's field as Tab was pressed.
    Dataset &pris = MastData->TbPris;
    if (pris.Active() && pris.State() == DatasetState::Insert)
        RunReported([&pris] {
            if (!pris.NewRowTyped())
                pris.Cancel();
        });
    FollowFocus();
}

bool PriceWindow::PriceLinePending() const
{
    const Dataset &pris = MastData->TbPris;
    return pris.Active()
           && (pris.State() == DatasetState::Edit || pris.State() == DatasetState::Insert);
}

void PriceWindow::FollowFocus()
{
    const QWidget *focus = QApplication::focusWidget();
    const bool inGrid = focus && (focus == PriceGrid || PriceGrid->isAncestorOf(focus));
    const bool prices = inGrid || PriceLinePending();
    if (prices != pricesActive_) {
        pricesActive_ = prices;
        ActiveSource.SetDataSet(prices ? &MastData->TbPris : &MastData->TbProd);
    }
    ShowModeText();
}

void PriceWindow::ShowModeText()
{
    Dataset *ds = ActiveSource.DataSet();
    ShowMode(*ModeLabel, pricesActive_ ? QStringLiteral("Pris") : QStringLiteral("Produkt"),
             ds ? ds->State() : DatasetState::Inactive, DBNavigator1);
}

void PriceWindow::ShowSlowFast()
{
    SlowFastButton->setText(ProductRules.FastPriceRows ? QStringLiteral("Fast")
                                                       : QStringLiteral("Slow"));
}

void PriceWindow::SlowFastClick()
{
    ProductRules.FastPriceRows = !ProductRules.FastPriceRows;
    ShowSlowFast();
    PriceGrid->setFocus();
}

void PriceWindow::InsertPriceLine()
{
    Dataset &prod = MastData->TbProd;
    if (!prod.Active() || prod.IsEmpty())
        return;
    if (prod.State() == DatasetState::Edit || prod.State() == DatasetState::Insert)
        prod.Post();
    Dataset &pris = MastData->TbPris;
    if (pris.State() == DatasetState::Edit || pris.State() == DatasetState::Insert)
        pris.Post();
    pris.Insert();
    // The new line is typed in the grid, from its period.
    PriceGrid->setFocus();
    PriceGrid->SetSelectedIndex(1);
}

void PriceWindow::PickClick()
{
    ValjProd->show();
    ValjProd->raise();
    ValjProd->activateWindow();
}

void PriceWindow::SetStatus(const QString &text)
{
    StatusBar1->showMessage(text);
    StatusBar1->repaint();
}

QString PriceWindow::CurrentProduct() const
{
    const Dataset &prod = MastData->TbProd;
    if (!prod.Active() || prod.IsEmpty())
        return QString();
    return prod.FieldByName(QStringLiteral("ProduktKod")).AsString().trimmed();
}

QString PriceWindow::CurrentPricePeriod() const
{
    const Dataset &pris = MastData->TbPris;
    if (!pris.Active() || pris.IsEmpty())
        return QString();
    return pris.FieldByName(QStringLiteral("TmSPeriod")).AsString().trimmed();
}

void PriceWindow::RequeryPricesAt(const QString &Period)
{
    Dataset &pris = MastData->TbPris;
    pris.Requery();
    if (!Period.isEmpty())
        pris.Locate(QStringLiteral("TmSPeriod"), Period.trimmed());
}

} // namespace brumeo
