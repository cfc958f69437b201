/*
 * Shows one product of the line-production module with its week rows, and runs the weekly
 * computations and the paste of a sales prognosis. The product fields and navigator work on
 * ProdSrc, the grid and the week text on VeckoProdSrc. Each command first settles open edits and
 * requires a current product, then calls a routine of weekproduction.h on the plan's connection,
 * reopens the week rows and returns to the week the cursor stood on. WeekRowRules signals drive
 * the not-computed label and the status line, and the Slow/Fast button flips the rules' fast
 * entry.
 */
#include "devplan/prognosis/veckoprodform.h"

#include "core/db/maindatamodule.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/prognosis/calc/weekproduction.h"
#include "devplan/prognosis/calc/weekrowrules.h"
#include "devplan/prognosis/hamtabanprod.h"
#include "devplan/prognosis/valjmarvoprod.h"
#include "devplan/prognosis/valtosalj.h"
#include "platform/text/rounding.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/openedits.h"
#include "platform/ui/uppercasecode.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TVeckoProdForm> VeckoProdForm;

namespace {

// The buddy lets the label's mnemonic move focus to its control.
QLabel *FieldLabel(QWidget *Parent, const QString &Text, QWidget *Buddy)
{
    auto *label = new QLabel(Text, Parent);
    label->setBuddy(Buddy);
    return label;
}

} // namespace

TVeckoProdForm::TVeckoProdForm(TMarvoData &Data, WeekRowRules &Rules, QWidget *parent)
    : Form(parent), data_(Data), rules_(Rules)
{
    setObjectName(QStringLiteral("VeckoProdForm"));
    setWindowTitle(QStringLiteral("Prognos och produktion per vecka"));
    auto *outer = new QVBoxLayout(this);

    // The product.
    auto *top = new QHBoxLayout;
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Välj produkt"));
    ProdNavigator = new DbNavigator(this);
    ProdNavigator->setObjectName(QStringLiteral("ProdNavigator"));
    // Only moving and cancelling are offered, so products are not inserted, deleted or posted from
    // this navigator.
    ProdNavigator->SetVisibleButtons({NavigateBtn::First, NavigateBtn::Prior, NavigateBtn::Next,
                                      NavigateBtn::Last, NavigateBtn::Cancel});
    ProdNavigator->SetDataSource(&data_.ProdSrc);
    NotComputedLabel = new QLabel(QStringLiteral("Produktion EJ beräknad"), this);
    NotComputedLabel->setObjectName(QStringLiteral("NotComputedLabel"));
    NotComputedLabel->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    top->addWidget(SpeedButton1);
    top->addWidget(ProdNavigator);
    top->addWidget(NotComputedLabel);
    top->addStretch();
    outer->addLayout(top);

    auto *fields = new QGridLayout;
    const auto edit = [this](DbEdit *&Edit, const char *Name, const char *Field) {
        Edit = new DbEdit(this);
        Edit->setObjectName(QString::fromLatin1(Name));
        Edit->SetDataSource(&data_.ProdSrc);
        Edit->SetDataField(QString::fromLatin1(Field));
    };
    edit(EditProduktKod, "EditProduktKod", "ProduktKod");
    EditProduktKod->setValidator(new UpperCaseCode(EditProduktKod));
    edit(EditProduktNamn, "EditProduktNamn", "ProduktNamn");
    edit(EditEnhet, "EditEnhet", "Enhet");
    edit(EditAntPerLada, "EditAntPerLada", "AntPerLada");
    MemoBeskrivning = new DbMemo(this);
    MemoBeskrivning->setObjectName(QStringLiteral("MemoBeskrivning"));
    // Tab leaves the memo instead of typing a tab character.
    MemoBeskrivning->setTabChangesFocus(true);
    MemoBeskrivning->setMaximumHeight(44);
    MemoBeskrivning->SetDataSource(&data_.ProdSrc);
    MemoBeskrivning->SetDataField(QStringLiteral("Beskrivning"));
    fields->addWidget(FieldLabel(this, QStringLiteral("Produkt"), EditProduktKod), 0, 0);
    fields->addWidget(EditProduktKod, 0, 1);
    fields->addWidget(FieldLabel(this, QStringLiteral("Namn"), EditProduktNamn), 0, 2);
    fields->addWidget(EditProduktNamn, 0, 3);
    fields->addWidget(FieldLabel(this, QStringLiteral("Enhet"), EditEnhet), 0, 4);
    fields->addWidget(EditEnhet, 0, 5);
    fields->addWidget(FieldLabel(this, QStringLiteral("Antal per låda"), EditAntPerLada), 0, 6);
    fields->addWidget(EditAntPerLada, 0, 7);
    fields->addWidget(FieldLabel(this, QStringLiteral("Beskrivning"), MemoBeskrivning), 1, 0);
    fields->addWidget(MemoBeskrivning, 1, 1, 1, 7);
    fields->setColumnStretch(3, 1);
    outer->addLayout(fields);

    // The commands.
    auto *buttons = new QHBoxLayout;
    const std::pair<QPushButton **, const char *> commands[] = {
        {&Button1, "Gör rader"},
        {&Button2, "Beräkna produktion"},
        {&Button3, "Hämta banprod."},
        {&Button4, "Räkna banor"},
        {&BitBtn1, "Slow"}};
    // The counter names the command buttons Button1 to Button4; BitBtn1 is skipped, so the paste
    // buttons later continue at Button5.
    int n = 1;
    for (const auto &[button, caption] : commands) {
        *button = new QPushButton(QString::fromUtf8(caption), this);
        (*button)->setObjectName(button == &BitBtn1 ? QStringLiteral("BitBtn1")
                                                    : QStringLiteral("Button%1").arg(n++));
        buttons->addWidget(*button);
    }
    BitBtn1->setToolTip(QStringLiteral("Alternativ när nya prisrader skapas"));
    buttons->addStretch();
    outer->addLayout(buttons);

    // The week rows, the row's text and the paste.
    auto *middle = new QHBoxLayout;
    auto *weeks = new QVBoxLayout;
    WeekNavigator = new DbNavigator(this);
    WeekNavigator->setObjectName(QStringLiteral("WeekNavigator"));
    WeekNavigator->SetDataSource(&data_.VeckoProdSrc);
    auto *navigation = new QHBoxLayout;
    navigation->addWidget(WeekNavigator);
    // With no action behind them they are shown disabled, so that a click
    // is not taken for a command that did nothing.
    const std::pair<QToolButton **, const char *> idle[] = {
        {&SpeedButton2, "Del"}, {&SpeedButton3, "Kop"}};
    for (const auto &[button, caption] : idle) {
        *button = new QToolButton(this);
        (*button)->setText(QString::fromLatin1(caption));
        (*button)->setEnabled(false);
        navigation->addWidget(*button);
    }
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setToolTip(QStringLiteral("Radera flera prisrader"));
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setToolTip(QStringLiteral("Kopiera priser"));
    navigation->addStretch();
    weeks->addLayout(navigation);
    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&data_.VeckoProdSrc);
    std::vector<DbGridColumn> columns;
    const std::pair<const char *, const char16_t *> titles[] = {
        {"TmSVecka", u"Vecka"}, {"SaljProg", u"SäljProg"}, {"ProdProg", u"ProdProg"},
        {"Saldo", u"Saldo"},    {"BanProd", u"BanProd"},   {"Banor", u"Banor"},
        {"BanBehov", u"BanBehov"}, {"Anm", u"Anm"},        {"Kommentar", u"Text"}};
    for (const auto &[field, title] : titles) {
        DbGridColumn c;
        c.FieldName = QString::fromLatin1(field);
        c.Title = QString::fromUtf16(title);
        // Saldo and BanBehov are calculated fields, so their columns cannot be edited.
        c.ReadOnly = c.FieldName == QLatin1String("Saldo") ||
                     c.FieldName == QLatin1String("BanBehov");
        columns.push_back(c);
    }
    DBGrid1->SetColumns(std::move(columns));
    // The handler returns true for keys it has consumed; false leaves the key to the grid.
    DBGrid1->OnKeyDown = [this](DbGrid &, QKeyEvent &event) { return gridKeyDown(event); };
    // Leaving the grid clears the week that WeekRowStarted put in the status line.
    DBGrid1->OnExit = [this](DbGrid &) { showStatus(QString()); };
    DBGrid1->OnCellColors = [](DbGrid &grid, int row, int column, bool selected,
                               DbGridCellColors &colors) {
        // Selected cells keep the grid's own colours; only the Saldo column is coloured.
        if (selected || grid.Column(column).FieldName != QLatin1String("Saldo"))
            return;
        const QVariant saldo = grid.CellValue(row, QStringLiteral("Saldo"));
        // A negative balance such as 1000 - 1200 = -200 shows red, a null or non-negative one
        // black.
        colors.foreground = !saldo.isNull() && saldo.toDouble() < 0 ? Qt::red : Qt::black;
    };
    weeks->addWidget(DBGrid1, 1);
    auto *textLabel = new QLabel(QStringLiteral("Text på veckan"), this);
    MemoKommentar = new DbMemo(this);
    MemoKommentar->setObjectName(QStringLiteral("MemoKommentar"));
    MemoKommentar->setTabChangesFocus(true);
    MemoKommentar->setMaximumHeight(60);
    MemoKommentar->SetDataSource(&data_.VeckoProdSrc);
    MemoKommentar->SetDataField(QStringLiteral("Kommentar"));
    textLabel->setBuddy(MemoKommentar);
    weeks->addWidget(textLabel);
    weeks->addWidget(MemoKommentar);
    middle->addLayout(weeks, 1);

    auto *paste = new QVBoxLayout;
    auto *pasteLabel = new QLabel(QStringLiteral("Urklipp"), this);
    Urklipp = new QPlainTextEdit(this);
    Urklipp->setObjectName(QStringLiteral("Urklipp"));
    Urklipp->setTabChangesFocus(true);
    Urklipp->setMaximumWidth(180);
    pasteLabel->setBuddy(Urklipp);
    paste->addWidget(pasteLabel);
    paste->addWidget(Urklipp, 1);
    Button5 = new QPushButton(QStringLiteral("till tabell"), this);
    Button6 = new QPushButton(QStringLiteral("Radera"), this);
    Button7 = new QPushButton(QStringLiteral("Stryk mellanslag"), this);
    for (QPushButton *b : {Button5, Button6, Button7}) {
        // n is 5 here, so these become Button5, Button6 and Button7, matching their click
        // handlers.
        b->setObjectName(QStringLiteral("Button%1").arg(n++));
        paste->addWidget(b);
    }
    middle->addLayout(paste);
    outer->addLayout(middle, 1);

    StatusLine = new QLabel(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(StatusLine);

    const std::pair<QAbstractButton *, void (TVeckoProdForm::*)()> handlers[] = {
        {Button1, &TVeckoProdForm::Button1Click}, {Button2, &TVeckoProdForm::Button2Click},
        {Button3, &TVeckoProdForm::Button3Click}, {Button4, &TVeckoProdForm::Button4Click},
        {Button5, &TVeckoProdForm::Button5Click}, {Button6, &TVeckoProdForm::Button6Click},
        {Button7, &TVeckoProdForm::Button7Click}, {BitBtn1, &TVeckoProdForm::BitBtn1Click},
        {SpeedButton1, &TVeckoProdForm::SpeedButton1Click}};
    for (const auto &[button, handler] : handlers)
        connect(button, &QAbstractButton::clicked, this,
                Reported([this, handler = handler] { (this->*handler)(); }));
    // The label's visibility follows the rules' signal directly on each product scroll.
    connect(&rules_, &WeekRowRules::ProductionNotComputed, NotComputedLabel, &QLabel::setVisible);
    connect(&rules_, &WeekRowRules::WeekRowStarted, this,
            [this](const QString &Week) { showStatus(Week); });
    resize(1000, 640);
}

std::vector<Dataset *> TVeckoProdForm::EditedDatasets()
{
    return {&data_.TBVeckoProd, &data_.TbProd};
}

void TVeckoProdForm::OpenDatasets()
{
    // Only closed datasets are opened, so showing the window again keeps both cursors where they
    // were.
    if (!data_.TbProd.Active())
        data_.TbProd.Open();
    if (!data_.TBVeckoProd.Active())
        data_.TBVeckoProd.Open();
}

void TVeckoProdForm::FormShow()
{
    OpenDatasets();
    // The flag lives on the rules, which outlive the window, so the caption is set from it on each
    // show.
    BitBtn1->setText(rules_.FastWeekRows ? QStringLiteral("Fast") : QStringLiteral("Slow"));
    FormActivate();
}

void TVeckoProdForm::FormActivate()
{
    const Dataset &prod = data_.TbProd;
    // Hidden for a closed or empty product table; shown only when the current product has
    // VeckoAktuell false.
    NotComputedLabel->setVisible(
        prod.Active() && !prod.IsEmpty() &&
        !prod.FieldByName(QStringLiteral("VeckoAktuell")).AsBoolean());
}

QString TVeckoProdForm::currentProduct() const
{
    const Dataset &prod = data_.TbProd;
    // Empty when the product table is closed or empty, which readyToCompute treats as nothing to
    // compute.
    if (!prod.Active() || prod.IsEmpty())
        return {};
    return prod.FieldByName(QStringLiteral("ProduktKod")).AsString().trimmed();
}

QString TVeckoProdForm::currentWeek() const
{
    const Dataset &rows = data_.TBVeckoProd;
    if (!rows.Active() || rows.IsEmpty())
        return {};
    return rows.FieldByName(QStringLiteral("TmSVecka")).AsString().trimmed();
}

void TVeckoProdForm::showStatus(const QString &Text)
{
    StatusLine->setText(Text);
    // Repainted at once so the text appears while a long computation still blocks the event loop.
    StatusLine->repaint();
}

bool TVeckoProdForm::readyToCompute()
{
    // The window's own rows are among the edits asked about: Cancel
    // stores none of them.
    if (!SettleOpenEdits())
        return false;
    // Both datasets are brought to browse mode before the computation writes the same tables on
    // the connection.
    data_.TBVeckoProd.CheckBrowseMode();
    data_.TbProd.CheckBrowseMode();
    return !currentProduct().isEmpty();
}

void TVeckoProdForm::showRows(const QString &Week)
{
    Dataset &rows = data_.TBVeckoProd;
    // Closing and reopening rereads the rows the computation wrote; Last comes first so the cursor
    // ends on the last row when no week is given or the week is not found.
    rows.Close();
    rows.Open();
    rows.Last();
    if (!Week.isEmpty())
        rows.Locate(QStringLiteral("TmSVecka"), Week);
    DBGrid1->viewport()->update();
}

void TVeckoProdForm::MakeVeckoProdLines()
{
    brumeo::MakeVeckoProdLines(data_.Conn(), currentProduct(),
                               [this](const QString &t) { showStatus(t); });
}

void TVeckoProdForm::Button1Click()
{
    if (!readyToCompute())
        return;
    // No week is remembered here, so after making rows the cursor stands on the last row.
    WaitCursor wait;
    MakeVeckoProdLines();
    showRows(QString());
}

void TVeckoProdForm::Button2Click()
{
    if (!readyToCompute())
        return;
    WaitCursor wait;
    // Read before the computation, because showRows closes the dataset and the position would be
    // lost.
    const QString week = currentWeek();
    CalcWeekProduction(data_.Conn(), currentProduct(), QString(),
                       [this](const QString &t) { showStatus(t); });
    // The batches' sold shares were written: the batch windows reread them.
    data_.Mast().BatchesWritten();
    // The computation set VeckoAktuell; the refresh rereads it and the label is hidden directly.
    data_.TbProd.Refresh();
    NotComputedLabel->hide();
    showRows(week);
    showStatus(QString());
}

void TVeckoProdForm::Button3Click()
{
    // Nothing happens when the lane picker does not exist.
    if (!readyToCompute() || !HamtaBanProd)
        return;
    const LaneChoice lane = HamtaBanProd->Choose(data_.Conn(), currentProduct());
    // Cancel or an empty lane computes nothing and keeps the rows as they are.
    if (!lane.ok || lane.Lane.isEmpty())
        return;
    WaitCursor wait;
    const QString week = currentWeek();
    CalcWeekProduction(data_.Conn(), currentProduct(), lane.Lane,
                       [this](const QString &t) { showStatus(t); });
    // A lane computation does not set VeckoAktuell, so the product is not refreshed and the label
    // stays as it was.
    data_.Mast().BatchesWritten();
    showRows(week);
    showStatus(QString());
}

void TVeckoProdForm::Button4Click()
{
    if (!readyToCompute())
        return;
    WaitCursor wait;
    const QString week = currentWeek();
    // Only Banor is written and no batch is changed, so the batch windows are not told to reread.
    CountLanes(data_.Conn(), currentProduct(), [this](const QString &t) { showStatus(t); });
    showRows(week);
    showStatus(QString());
}

void TVeckoProdForm::Button5Click()
{
    if (!readyToCompute() || !ValToSalj)
        return;
    const QString week = currentWeek();
    // The current row's week is offered as the first pasted week.
    const PasteWeekChoice first = ValToSalj->Choose(week);
    if (first.ok)
        PasteSalesProg(data_.Conn(), currentProduct(), first.Week,
                       Urklipp->toPlainText().split(QLatin1Char('\n')));
    // The rows are reread even after Cancel, which returns the cursor to the same week.
    showRows(week);
}

void TVeckoProdForm::Button6Click()
{
    Urklipp->clear();
}

void TVeckoProdForm::Button7Click()
{
    // Only the first blank of each line goes, so "1 234 567" becomes "1234 567" and needs a second
    // press to become "1234567".
    QStringList lines = Urklipp->toPlainText().split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = StripFirstBlank(line);
    Urklipp->setPlainText(lines.join(QLatin1Char('\n')));
}

void TVeckoProdForm::BitBtn1Click()
{
    rules_.FastWeekRows = !rules_.FastWeekRows;
    BitBtn1->setText(rules_.FastWeekRows ? QStringLiteral("Fast") : QStringLiteral("Slow"));
    // Focus goes back to the grid so the next insert key reaches the week rows.
    DBGrid1->setFocus();
}

void TVeckoProdForm::SpeedButton1Click()
{
    if (!ValjMarvoProd)
        return;
    // Shown non-modally; raise and activate bring an already open list to the front.
    ValjMarvoProd->show();
    ValjMarvoProd->raise();
    ValjMarvoProd->activateWindow();
}

bool TVeckoProdForm::gridKeyDown(QKeyEvent &Event)
{
    Dataset &rows = data_.TBVeckoProd;
    // A key the open cell editor passed on: Enter is the grid's, which
    // confirms the cell (the editor closes after the key).
    QWidget *focus = QApplication::focusWidget();
    // The cell editor is a child of the grid, so focus inside the grid but not on it means a cell
    // is being edited.
    const bool editorOpen = focus && focus != DBGrid1 && DBGrid1->isAncestorOf(focus);
    if (Event.key() == Qt::Key_Return || Event.key() == Qt::Key_Enter) {
        if (editorOpen)
            return false;
        if (rows.Editing())
            rows.Post();
        // Enter without an open editor posts the row and selects the SaljProg column, consuming
        // the key.
        DBGrid1->SetSelectedIndex(DBGrid1->ColumnOf(QStringLiteral("SaljProg")));
        return true;
    }
    // Only Shift+Down copies a value down, and only in SaljProg, BanProd and Banor.
    if (Event.key() != Qt::Key_Down || Event.modifiers() != Qt::ShiftModifier)
        return false;
    const Field *field = DBGrid1->SelectedField();
    if (!field || !rows.Active() || rows.IsEmpty())
        return false;
    const QString name = field->FieldName();
    if (name != QLatin1String("SaljProg") && name != QLatin1String("BanProd") &&
        name != QLatin1String("Banor"))
        return false;
    if (editorOpen)
        DBGrid1->setFocus(); // the editor hands its value to the row and closes
    // The value goes down into the next row, which stays open for editing.
    const QVariant value = name == QLatin1String("BanProd")
                               ? QVariant(field->AsFloat())
                               : QVariant(static_cast<qlonglong>(Round(field->AsFloat())));
    // The week is read after the editor has closed but before the post, so Locate can find the row
    // again.
    const QString week = currentWeek();
    if (rows.Editing())
        rows.Post();
    // Posting may have re-sorted the rows: go on from the row's own week.
    rows.Locate(QStringLiteral("TmSVecka"), week);
    const int before = rows.RecNo();
    rows.Next();
    // An unchanged record number after Next means the cursor was on the last row; the key is
    // consumed and nothing is copied.
    if (rows.RecNo() == before)
        return true; // the last row: there is no next one
    rows.Edit();
    // Pressing Shift+Down again posts this row and carries the same value one row further.
    rows.FieldByName(name).SetValue(value);
    return true;
}

} // namespace brumeo
