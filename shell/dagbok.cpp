/*
 * Builds and runs the diary window over a DiaryBook whose three tables feed three data sources:
 * the entries, the plant-protection log and the fertiliser-water log. The constructor lays out the
 * period bar, the log page with two grids and three memo pages, then ties the sources' and grids'
 * events to the window's handlers. Showing opens the book once and goes to today's entry; hiding
 * settles the book before closing it, or shows the window again when a row cannot be stored. The
 * period list, the current-period button and the navigator's insert all go through the book's
 * GoToPeriod followed by ShowPeriod, which brings the list and the title back in line with the
 * entry.
 */
#include "shell/dagbok.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "platform/db/silentabort.h"
#include "platform/text/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/monthcalendar.h"
#include "platform/ui/openedits.h"
#include "platform/ui/pagecontrol.h"
#include "print/choicedialogs.h"
#include "print/core/periodchoice.h"
#include "print/core/utskrifter.h"
#include "print/printoutentries.h"
#include "shell/calendarform.h"
#include "shell/mainform.h"
#include "shell/menuchecks.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TDagbok> Dagbok;
// Static, so the last chosen period outlives each window instance for the rest of the program run.
QString TDagbok::chosenPeriod_;

namespace {

QString Text(const char *swedish, const char *english)
{
    return ProgramText(swedish, english);
}

// Makes a memo bound to one field of source; Tab moves the focus on instead of typing a tab into
// the text.
DbMemo *Memo(DataSource &source, const char *field, QWidget *parent)
{
    auto *memo = new DbMemo(parent);
    memo->setObjectName(QString::fromLatin1(field));
    memo->SetDataSource(&source);
    memo->SetDataField(QString::fromLatin1(field));
    memo->setTabChangesFocus(true);
    return memo;
}

DbGridColumn DiaryColumn(const char *field, const QString &title, int width = 0)
{
    DbGridColumn c;
    c.FieldName = QString::fromLatin1(field);
    c.Title = title;
    c.Width = width;
    return c;
}

QHBoxLayout *TitleRow(QLabel *title, QWidget *navigator)
{
    auto *row = new QHBoxLayout;
    row->addWidget(title);
    row->addWidget(navigator);
    row->addStretch();
    return row;
}

// The grids' first columns: the row number, never edited.
constexpr int kRadColumn = 0;
// The day column, where the cursor is moved whenever it would land on the row number.
constexpr int kDagColumn = 1;

} // namespace

TDagbok::TDagbok(Connection &Conn, QWidget *parent) : Form(parent), book_(Conn)
{
    setObjectName(QStringLiteral("Dagbok"));
    setWindowTitle(Text("Dagbok", "Diary"));
    DiarySrc.SetDataSet(&book_.TbDagbok);
    SprutSrc.SetDataSet(&book_.TbSprutbok);
    VattenSrc.SetDataSet(&book_.TbVattenbok);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(BuildPeriodBar());

    Pages = new PageControl(this);
    layout->addWidget(Pages, 1);
    TabLogs = new QWidget;
    Pages->addTab(TabLogs, Text("Växtskydd och va&tten", "Plant protection and wa&ter"));
    auto *logs = new QVBoxLayout(TabLogs);
    auto *sprutTitle = new QLabel(
        Text("Växtskydd och retar&dering", "Plant protection and growt&h regulation"), TabLogs);
    // LogGrid also makes SprutNav, which is why the title row that uses it is built after this
    // call.
    SprutGrid = LogGrid(SprutSrc, SprutNav, TabLogs);
    logs->addLayout(TitleRow(sprutTitle, SprutNav));
    SprutGrid->setObjectName(QStringLiteral("SprutGrid"));
    SprutGrid->SetColumns({DiaryColumn("RadNr", Text("Rad", "Row"), 40),
                           DiaryColumn("Datum", Text("Dag", "Day"), 70),
                           DiaryColumn("Motiv", Text("Motiv", "Reason"), 140),
                           DiaryColumn("Problem", Text("Problem", "Problem"), 140),
                           DiaryColumn("Preparat", Text("Preparat", "Product"), 140),
                           DiaryColumn("PrepMgd", Text("PrepMgd", "Amount"), 90),
                           DiaryColumn("Konc", Text("Konc", "Conc."), 70),
                           DiaryColumn("Yta", Text("Yta", "Area"), 70),
                           DiaryColumn("Metod", Text("Metod", "Method"), 70),
                           DiaryColumn("KultHus", Text("KultHus", "Crop/house"), 110)});
    // Locked so that typing in the grid cannot change the row number; OnColEnter also steps over
    // it.
    SprutGrid->SetColumnReadOnly(kRadColumn, true);
    SprutGrid->setToolTip(Text("Dubbelklicka för kalender", "Double-click for the calendar"));
    sprutTitle->setBuddy(SprutGrid);
    logs->addWidget(SprutGrid, 2);
    auto *commentRow = new QHBoxLayout;
    auto *commentLabel = new QLabel(Text("Ko&mmentar:", "Co&mment:"), TabLogs);
    SprutKommentar = Memo(SprutSrc, "Kommentar", TabLogs);
    SprutKommentar->setMaximumHeight(70);
    commentLabel->setBuddy(SprutKommentar);
    commentRow->addWidget(commentLabel);
    commentRow->addWidget(SprutKommentar, 1);
    logs->addLayout(commentRow);
    auto *vattenTitle =
        new QLabel(Text("Utgående &gödselvatten", "Outgoing &fertiliser water"), TabLogs);
    VattenGrid = LogGrid(VattenSrc, VattenNav, TabLogs);
    logs->addLayout(TitleRow(vattenTitle, VattenNav));
    VattenGrid->setObjectName(QStringLiteral("VattenGrid"));
    VattenGrid->SetColumns(
        {DiaryColumn("RadNr", Text("Rad", "Row"), 40), DiaryColumn("Datum", Text("Dag", "Day"), 70),
         DiaryColumn("Hus", Text("Hus", "House"), 140), DiaryColumn("pH", QStringLiteral("pH"), 60),
         DiaryColumn("Lt", Text("Lt", "Litres"), 70),
         DiaryColumn("Kommentar", Text("Kommentar", "Comment"), 360)});
    VattenGrid->SetColumnReadOnly(kRadColumn, true);
    vattenTitle->setBuddy(VattenGrid);
    logs->addWidget(VattenGrid, 1);

    // Builds one tab holding a single memo on one of the entry's fields, storing the page and the
    // memo in the members passed by reference.
    const auto memoPage = [this](QWidget *&page, const char *sw, const char *en, DbMemo *&memo,
                                 const char *field) {
        page = new QWidget;
        Pages->addTab(page, Text(sw, en));
        auto *box = new QVBoxLayout(page);
        memo = Memo(DiarySrc, field, page);
        box->addWidget(memo);
    };
    memoPage(TabOdling, "&Odling", "&Growing", Odling, "Odling");
    memoPage(TabPersonal, "P&ersonal", "&Staff", Personal, "Personal");
    memoPage(TabPrivat, "P&rivat", "P&rivate", Privat, "Privat");

    // A page chosen by its key takes the focus to its first control.
    Pages->OnChange = [this](QWidget *page) {
        // The log page focuses the plant-protection grid; each remaining page its memo.
        QWidget *first = page == TabLogs       ? static_cast<QWidget *>(SprutGrid)
                         : page == TabOdling   ? Odling
                         : page == TabPersonal ? Personal
                                               : Privat;
        // Only when the window is active, so a page change made while another window has the focus
        // does not pull it here.
        if (isActiveWindow())
            first->setFocus();
    };
    // A new log row is begun at its day, in its own grid: the navigators'
    // buttons take no focus, so the keys typed after a click on a log's "+"
    // would otherwise go to the control that had the focus before, the
    // other log's row or the period list.
    for (auto [source, grid] : {std::pair{&SprutSrc, SprutGrid}, std::pair{&VattenSrc, VattenGrid}})
        source->OnStateChange = [this, grid = grid](DataSource &src) {
            // Only the move into Insert matters; edits and posts of existing rows leave the cursor
            // where it is.
            if (src.DataSet()->State() != DatasetState::Insert)
                return;
            // The cursor starts in the day column, skipping the read-only row number.
            grid->SetSelectedIndex(kDagColumn);
            if (isActiveWindow() && !grid->hasFocus())
                grid->setFocus();
        };
    SprutGrid->OnDblClick = [this](DbGrid &) { SprutGridDblClick(); };
    // Calls that name a field are passed over, so only calls without one refresh the period list
    // and the title.
    DiarySrc.OnDataChange = [this](DataSource &, Field *field) {
        if (!field)
            ShowPeriod();
    };
    resize(1000, 700);
}

TDagbok::~TDagbok()
{
    // The focus leaves the grids while the window is taken down.
    for (DbGrid *grid : {SprutGrid, VattenGrid}) {
        grid->OnEnter = nullptr;
        grid->OnColEnter = nullptr;
    }
    // These handlers reach into this window's members; clearing them keeps events raised during
    // teardown from reaching a window being destroyed.
    DiarySrc.OnDataChange = nullptr;
    SprutSrc.OnStateChange = nullptr;
    VattenSrc.OnStateChange = nullptr;
}

QHBoxLayout *TDagbok::BuildPeriodBar()
{
    auto *bar = new QHBoxLayout;

    auto *periodLabel = new QLabel(Text("&Period", "&Period"), this);
    PeriodList = new QComboBox(this);
    PeriodList->setObjectName(QStringLiteral("PeriodList"));
    PeriodList->setEditable(true);
    // NoInsert: text typed into the list picks a period but is never added as an item.
    PeriodList->setInsertPolicy(QComboBox::NoInsert);
    PeriodList->setMaxVisibleItems(20);
    PeriodList->setMinimumContentsLength(9);
    PeriodList->setToolTip(Text("Högerklicka för kalender", "Right-click for the calendar"));
    // Both the combo and its line edit ask for a custom menu, since a right-click on the text part
    // goes to the line edit; each request then opens the calendar.
    PeriodList->setContextMenuPolicy(Qt::CustomContextMenu);
    PeriodList->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    // Filtered on both widgets, as key presses and focus loss reach the line edit rather than the
    // combo while typing.
    PeriodList->installEventFilter(this);
    PeriodList->lineEdit()->installEventFilter(this);
    periodLabel->setBuddy(PeriodList);
    for (QWidget *w :
         {static_cast<QWidget *>(PeriodList), static_cast<QWidget *>(PeriodList->lineEdit())})
        connect(w, &QWidget::customContextMenuRequested, this,
                Reported([this](const QPoint &) { PeriodListRightClick(); }));
    // activated fires only on a user's choice, not on setCurrentIndex, so refilling the list and
    // ShowPeriod's own updates do not move the diary.
    connect(PeriodList, &QComboBox::activated, this,
            Reported([this](int index) { PeriodListChoose(PeriodList->itemText(index)); }));

    DiaryNav = new DbNavigator(this);
    DiaryNav->setObjectName(QStringLiteral("DiaryNav"));
    DiaryNav->SetVisibleButtons({NavigateBtn::First, NavigateBtn::Prior, NavigateBtn::Next,
                                 NavigateBtn::Last, NavigateBtn::Insert, NavigateBtn::Delete,
                                 NavigateBtn::Post, NavigateBtn::Cancel});
    DiaryNav->SetDataSource(&DiarySrc);
    // A new entry is today's: the navigator goes to it, creating it when
    // missing, instead of opening a second entry for a period.
    DiaryNav->BeforeAction = [this](DbNavigator &, NavigateBtn button) {
        if (button != NavigateBtn::Insert)
            return;
        CurrentButtonClick();
        // Throwing stops the navigator's own insert once the move to the current period has been
        // made.
        throw SilentAbort{};
    };

    SprayButton = new QPushButton(Text("&Växtskydd", "Plant prot&ection"), this);
    WeekButton = new QPushButton(Text("Vecko&blad", "&Week sheet"), this);
    // Its caption is the plan's current period, set in FormShow, and a click goes to the period
    // that text names.
    CurrentButton = new QPushButton(this);
    CurrentButton->setObjectName(QStringLiteral("CurrentButton"));
    CurrentButton->setToolTip(Text("Gå till aktuell period", "Go to the current period"));
    CalendarButton = new QPushButton(Text("&Kalender", "&Calendar"), this);
    connect(SprayButton, &QPushButton::clicked, this, Reported([this] { SprayButtonClick(); }));
    connect(WeekButton, &QPushButton::clicked, this, Reported([this] { WeekButtonClick(); }));
    connect(CurrentButton, &QPushButton::clicked, this, Reported([this] { CurrentButtonClick(); }));
    connect(CalendarButton, &QPushButton::clicked, this,
            Reported([this] { CalendarButtonClick(); }));

    bar->addWidget(periodLabel);
    bar->addWidget(PeriodList);
    bar->addWidget(DiaryNav);
    bar->addWidget(SprayButton);
    bar->addWidget(WeekButton);
    bar->addWidget(CurrentButton);
    bar->addWidget(CalendarButton);
    bar->addStretch();
    return bar;
}

DbGrid *TDagbok::LogGrid(DataSource &source, DbNavigator *&navigator, QWidget *page)
{
    auto *grid = new DbGrid(page);
    grid->SetDataSource(&source);
    navigator = new DbNavigator(page);
    // Only insert, delete and post; moving between rows is left to the grid itself.
    navigator->SetVisibleButtons({NavigateBtn::Insert, NavigateBtn::Delete, NavigateBtn::Post});
    navigator->SetDataSource(&source);
    grid->OnEnter = [this](DbGrid &g) { EnterLogGrid(g); };
    // Entering the row-number column by keys or mouse moves the cursor on to the day.
    grid->OnColEnter = [](DbGrid &g) {
        if (g.SelectedIndex() == kRadColumn)
            g.SetSelectedIndex(kDagColumn);
    };
    return grid;
}

// ---- Showing -------------------------------------------------------------------

void TDagbok::FormShow()
{
    // Back with a row it kept open, the diary stays where it was.
    if (!book_.Active()) {
        book_.Open();
        FillPeriodList();
        // Trimmed so the caption holds the period text alone, since CurrentButtonClick hands this
        // caption to GoToPeriod as it stands.
        CurrentButton->setText(PlanViewPeriodText().trimmed());
        book_.ShowToday();
    }
    // Runs on every showing, so the list and the title match the entry even when the book stayed
    // open.
    ShowPeriod();
}

void TDagbok::FormHide()
{
    // What was typed is posted before the datasets close with the window. A
    // row the user keeps without its day cannot be stored yet: the diary
    // comes back with it instead of dropping it.
    bool settled = false;
    // settled is set only when Settle returns; while it stays false the book is kept open.
    RunReported([this, &settled] { settled = book_.Settle(); });
    if (!settled) {
        // Shown again from the event loop, after the hide in progress has finished; the book stays
        // open, so FormShow leaves the entry as it was.
        QTimer::singleShot(0, this, [this] { show(); });
        return;
    }
    RunReported([this] { book_.Close(); });
}

std::vector<Dataset *> TDagbok::EditedDatasets()
{
    return {&book_.TbDagbok, &book_.TbSprutbok, &book_.TbVattenbok};
}

bool TDagbok::FormCloseQuery()
{
    // A close is refused while the book cannot settle, the same test FormHide makes.
    return book_.Settle();
}

void TDagbok::FillPeriodList()
{
    // Blocked so the list's own change signals stay quiet while it is emptied and refilled.
    const QSignalBlocker quiet(PeriodList);
    PeriodList->clear();
    PeriodList->addItems(AxisPeriodTexts());
}

void TDagbok::ShowPeriod()
{
    const QString period = book_.Period();
    {
        const QSignalBlocker quiet(PeriodList);
        // findText gives -1 for a period missing from the list, which leaves no item selected; the
        // edit text is set afterwards so the period shows either way.
        PeriodList->setCurrentIndex(PeriodList->findText(period));
        PeriodList->setEditText(period);
    }
    setWindowTitle(DiaryCaption(period, Gnd.PeriodsPerYear));
}

bool TDagbok::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PeriodList || watched == PeriodList->lineEdit()) {
        // Stepping through the closed list would create an entry for every
        // period passed: the keys open the list instead.
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool step = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down
                              || key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
            // Alt with the arrows, and keys pressed with the list already open, keep their normal
            // meaning.
            if (step && !(key->modifiers() & Qt::AltModifier) && !PeriodList->view()->isVisible()) {
                PeriodList->showPopup();
                // Returning true swallows the key, so the closed combo never steps to a
                // neighbouring period.
                return true;
            }
        }
        // A typed text that names no period gives way to the entry's.
        if (event->type() == QEvent::FocusOut && !PeriodList->view()->isVisible())
            ShowPeriod();
    }
    return Form::eventFilter(watched, event);
}

void TDagbok::EnterLogGrid(DbGrid &grid)
{
    // Log rows belong to a stored entry.
    if (book_.TbDagbok.Active() && book_.TbDagbok.State() == DatasetState::Insert)
        book_.TbDagbok.Post();
    // Focus entering on the row-number column is moved to the day, as OnColEnter does for column
    // moves.
    if (grid.SelectedIndex() == kRadColumn)
        grid.SetSelectedIndex(kDagColumn);
}

// ---- Periods --------------------------------------------------------------------

void TDagbok::PeriodListChoose(const QString &Period)
{
    // chosenPeriod_ changes only when the move succeeded; ShowPeriod runs either way, putting back
    // the entry's period after a text that named none.
    if (book_.GoToPeriod(Period))
        chosenPeriod_ = Period.trimmed();
    ShowPeriod();
}

void TDagbok::CurrentButtonClick()
{
    // The result is not checked: if the move fails, ShowPeriod shows the entry that is still
    // current.
    book_.GoToPeriod(CurrentButton->text());
    ShowPeriod();
}

void TDagbok::PeriodListRightClick()
{
    QDate day = Today();
    PickDate(day);
}

void TDagbok::CalendarButtonClick()
{
    if (!ValjKalenderForm)
        return;
    // The calendar opens on today; the button's caption then shows the calendar's date as
    // year-month-day without leading zeros, for example 2024-3-7.
    ValjKalenderForm->VPCalendar1->SetDate(Today());
    ValjKalenderForm->show();
    ValjKalenderForm->raise();
    ValjKalenderForm->activateWindow();
    const QDate day = ValjKalenderForm->VPCalendar1->Date();
    CalendarButton->setText(
        QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day()));
}

void TDagbok::SprutGridDblClick()
{
    Dataset &log = book_.TbSprutbok;
    // Nothing to date without an open log or before the diary has an entry.
    if (!log.Active() || book_.TbDagbok.IsEmpty())
        return;
    QDate day;
    if (!log.IsEmpty()) {
        // Datum is read as six digits yyMMdd; Qt places a two-digit year in 1900-1999, so 240315
        // gives 1924-03-15, which the next lines move by 100 years to 2024-03-15.
        day = QDate::fromString(log.FieldByName(QStringLiteral("Datum")).AsString().trimmed(),
                                QStringLiteral("yyMMdd"));
        if (day.isValid() && day.year() < 2000)
            day = day.addYears(100);
    }
    // An empty log, or a Datum that does not parse, starts the calendar at today.
    if (!day.isValid())
        day = Today();
    if (!PickDate(day))
        return;
    // Edit is called only from Browse; a row already in Insert or Edit takes the day as it is.
    if (log.State() == DatasetState::Browse)
        log.Edit();
    log.FieldByName(QStringLiteral("Datum")).SetAsString(LogDayText(day));
}

// ---- Printouts -----------------------------------------------------------------

void TDagbok::SprayButtonClick()
{
    Print(Printout::SprayAndWaterBook,
          Text("Växtskydd och näring", "Plant protection and nutrition"), false);
}

void TDagbok::WeekButtonClick()
{
    Print(Printout::WeekSheet, Text("Veckoblad", "Week sheet"), true);
}

void TDagbok::Print(Printout which, const QString &title, bool askArea)
{
    // Any open edit that cannot be settled stops the printout before anything is asked.
    if (!SettleOpenEdits())
        return;
    // The printout reads the diary from the database: what is typed goes
    // there first.
    if (!book_.Settle())
        return;
    PrintoutStart &start = StartOf(which);
    // Cleared before the area question so that no earlier printout's flags carry over.
    Gnd.UtskriftFlags.clear();
    if (askArea && !AreaQuestion())
        return;
    // DagbokValForm is offered the diary's period; a cancel ends the printout.
    const TDagbokValForm::Result chosen = DagbokValForm->Choose(title, book_.Period());
    if (!chosen.ok)
        return;
    PrintoutCall call;
    call.Mode = 0;
    call.PrSetup = true;
    // Only the first eight characters of the chosen period become both the first and the last
    // period, so the printout covers that one period.
    call.VBeg = call.VEnd = chosen.Period.left(8);
    Utskrifter->RunPrintout([&] { start.entry(*Utskrifter, call); });
}

} // namespace brumeo
