#include "shell/mainform.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/planfile/recentplans.h"
#include "core/time/climatefiles.h"
#include "core/time/periods.h"
#include "platform/text/formatsettings.h"
#include "platform/text/language.h"
#include "platform/ui/application.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/uilanguage.h"
#include "platform/ui/waitcursor.h"
#include "shell/aboutform.h"
#include "shell/climatefileform.h"
#include "shell/housesform.h"
#include "shell/menuchecks.h"
#include "shell/olddatadeletioncommands.h"
#include "shell/startup.h"
#include "shell/timeaxisdeletionform.h"
#include "shell/timeaxisform.h"
#include "shell/windowlist.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace brumeo {

TMainForm *MainForm = nullptr;
QString DbFile;

TRecentPlanMenuItem::TRecentPlanMenuItem(const QString &caption, const QString &path,
                                         QObject *parent)
    : QAction(caption, parent), Path(path)
{}

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    BuildWindow();
    FormCreate();
}

TMainForm::~TMainForm()
{
    SetStatusLineWidget(nullptr);
    delete WindowList;
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::BuildWindow()
{
    setObjectName(QStringLiteral("MainForm"));
    BuildMainMenu();
    // Wide enough for the whole menu bar, so no menu hides behind an
    // overflow button.
    resize(std::max(640, menuBar()->sizeHint().width() + 24), 406 + 60);

    StatusLine = new QStatusBar(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    setStatusBar(StatusLine);
    SetStatusLineWidget(StatusLine);

    auto *central = new QWidget(this);
    auto *grid = new QGridLayout;
    const auto addRow = [&](int row, const QString &caption, QLabel *&value, const QString &initial,
                            const char *name) {
        grid->addWidget(new QLabel(caption, central), row, 0);
        value = new QLabel(initial, central);
        value->setObjectName(QString::fromLatin1(name));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(value, row, 1);
    };
    addRow(0, QStringLiteral("Binärfil:"), labelGndF, QStringLiteral("No File"), "labelGndF");
    addRow(1, QStringLiteral("Databas:"), LabelMDB, QStringLiteral("No file"), "LabelMDB");
    addRow(2, QStringLiteral("Felmeddelande:"), LabelErr, QStringLiteral("No error"), "LabelErr");
    grid->setColumnStretch(1, 1);

    const auto button = [&](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, central);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    Button1 = button(QStringLiteral("Ytor ej kontrollerade"), "Button1");
    Button11 = button(QStringLiteral("Husgrupp"), "Button11");
    Button14 = button(QStringLiteral("Planering"), "Button14");
    Button7 = button(QStringLiteral("Produkter"), "Button7");
    Button15 = button(QStringLiteral("Utskrifter"), "Button15");
    Button16 = button(QStringLiteral("Prognos"), "Button16");
    Button2 = button(QStringLiteral("Tidtagning"), "Button2");
    Button1->hide();
    Button2->hide();
    // The commands of "Ytor ej kontrollerade", "Planering", "Produkter",
    // "Prognos" and "Utskrifter" are given at start-up with the windows they
    // open; they ask for a plan (and "Planering" for a lane) first.
    connect(Button11, &QPushButton::clicked, this, Reported([this] { Button11Click(); }));
    connect(Button2, &QPushButton::clicked, this, Reported([this] { Button2Click(); }));
    Button11->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Button1, Button11, Button14, Button7, Button15, Button16, Button2})
        buttons->addWidget(b);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(central);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addStretch();
    setCentralWidget(central);
}

void TMainForm::FormCreate()
{
    MainForm = this;
    StartDir = QDir::currentPath();
    WindowList = new TWindowList(TopMenu(kWindowMenu),
                                 static_cast<int>(TopMenu(kWindowMenu)->actions().size()));
    connect(&FormSignals::Instance(), &FormSignals::FormShown, this, &TMainForm::ShowForm);
    connect(&FormSignals::Instance(), &FormSignals::FormHidden, this, &TMainForm::HideForm);
    DisableAllMenus();
    GlobIniPath = QDir(StartDir).filePath(QString::fromLatin1(kGlobIniFileName));
    InitRecentPlans();
    SetLanguageTexts(GlobSettings.EngelskText);
    SetUiEnglish(GlobSettings.EngelskText);
    // Numbers follow the language of the run where the system sets no locale.
    SetFormatSettings(FormatSettings::FromSystemLocale(GlobSettings.EngelskText));
    if (GlobSettings.EngelskText) {
        Button1->setText(QStringLiteral("Areas not checked"));
        SetEnglishCaptions();
    }
    // No plan is open: no lane buttons or menu items.
    ShowPlanTypeItems();
    setWindowTitle(StartCaption());
}

QAction *TMainForm::MenuItem(const QString &name) const
{
    return findChild<QAction *>(name);
}

// ---- Window list ----------------------------------------------------------

void TMainForm::ShowForm(Form &form)
{
    if (WindowList->AddWindow(&form) == -1)
        WindowList->UpdateMainForm();
}

void TMainForm::HideForm(Form &form)
{
    WindowList->RemoveWindow(&form);
    WindowList->UpdateMainForm();
}

void TMainForm::MenuCloseAllWindowsClick()
{
    CloseWindows("Det finns ändringar som inte är sparade. Ska de sparas innan fönstren stängs?",
                 "There are changes that are not saved. Save them before the windows close?",
                 false);
}

// ---- Menu states ----------------------------------------------------------

namespace {

// Every item of a menu and of its submenus; an item without an action
// stays disabled.
void SetItemsEnabled(QMenu *menu, bool enabled)
{
    for (QAction *item : menu->actions()) {
        item->setEnabled(enabled && !TMainForm::NoActionItem(item));
        if (QMenu *sub = item->menu())
            SetItemsEnabled(sub, enabled);
    }
}

} // namespace

bool TMainForm::NoActionItem(const QAction *item)
{
    return item->property(kNoActionProperty).toBool();
}

void TMainForm::DisableAllMenus()
{
    // The items inside a disabled menu are disabled too, so that no
    // shortcut reaches a command that needs a plan.
    for (int i = 1; i < kMenuCount; ++i) {
        TopMenu(i)->menuAction()->setEnabled(false);
        SetItemsEnabled(TopMenu(i), false);
    }
    const QList<QAction *> fileItems = TopMenu(kFileMenu)->actions();
    for (int i = 2; i + 1 < fileItems.size(); ++i)
        fileItems[i]->setEnabled(false);
    TopMenu(kSystemMenu)->menuAction()->setEnabled(true);
    TopMenu(kSystemMenu)->actions().first()->setEnabled(true);
    TopMenu(kHelpMenu)->menuAction()->setEnabled(true);
    SetItemsEnabled(TopMenu(kHelpMenu), true);
}

void TMainForm::EnableAllMenus()
{
    for (int i = 1; i < kMenuCount; ++i)
        TopMenu(i)->menuAction()->setEnabled(true);
    repaint();
    for (int i = 0; i < kMenuCount; ++i)
        SetItemsEnabled(TopMenu(i), true);
}

void TMainForm::SetYtBtn()
{
    Button1->setVisible(Gnd.GN[kGNHouses].N > 0 && !IsCalcFlag(kAreaPlanDone));
    Button1->repaint();
    repaint();
    SetPrintMenus();
}

// ---- Recent plans ---------------------------------------------------------

void TMainForm::InitRecentPlans()
{
    const GlobSettingsReport report = ReadGlobSettings();
    if (!report.problems.isEmpty())
        ShowWarning(report.problems.join(QLatin1Char('\n')));
    IndexOfFirstRecentFile = static_cast<int>(TopMenu(kFileMenu)->actions().size()) - 2;
    BuildRecentPlanItems();
}

namespace {

void InsertAt(QMenu *menu, int index, QAction *item)
{
    const QList<QAction *> items = menu->actions();
    menu->insertAction(index < items.size() ? items[index] : nullptr, item);
}

} // namespace

void TMainForm::BuildRecentPlanItems()
{
    QMenu *file = TopMenu(kFileMenu);
    RecentList.assign(kRecentFileCount, nullptr);
    int i = IndexOfFirstRecentFile;
    if (!GlobSettings.RecentFiles[1].Name.empty()) {
        auto *separator = new QAction(file);
        separator->setSeparator(true);
        InsertAt(file, i, separator);
    }
    for (int a = 1; a <= kRecentFileCount; ++a) {
        const TRecentFile &entry = GlobSettings.RecentFiles[a];
        if (entry.Name.empty())
            continue;
        auto *item =
            new TRecentPlanMenuItem(QStringLiteral("&%1 %2").arg(a).arg(RecentFileName(entry)),
                                    RecentFilePath(entry), file);
        item->setObjectName(QStringLiteral("RecentPlan%1").arg(a));
        connect(item, &QAction::triggered, this,
                Reported([this, item] { OpenRecentFileClick(item); }));
        RecentList[a - 1] = item;
        ++i;
        InsertAt(file, i, item);
    }
}

void TMainForm::RemoveRecentPlanItems()
{
    QMenu *file = TopMenu(kFileMenu);
    const int n = static_cast<int>(file->actions().size()) - IndexOfFirstRecentFile - 2;
    for (int k = 0; k < n; ++k) {
        QAction *item = file->actions().at(IndexOfFirstRecentFile + 1);
        file->removeAction(item);
        item->deleteLater();
    }
    RecentList.assign(kRecentFileCount, nullptr);
}

void TMainForm::AddRecentPlan(const QString &Path)
{
    std::vector<TRecentFile> list{RecentFileOf(Path)};
    for (int a = 1; a <= kRecentFileCount; ++a) {
        TRecentFile &stored = GlobSettings.RecentFiles[a];
        const bool listed = std::any_of(list.begin(), list.end(), [&](const TRecentFile &e) {
            return RecentFilePath(e) == RecentFilePath(stored);
        });
        if (!stored.Name.empty() && !listed)
            list.push_back(stored);
        stored = TRecentFile{};
    }
    for (int a = 1; a <= kRecentFileCount && a <= static_cast<int>(list.size()); ++a)
        GlobSettings.RecentFiles[a] = list[a - 1];
    WriteGlobSettings();
}

// ---- Captions -------------------------------------------------------------

QString TMainForm::StartCaption()
{
    return QStringLiteral("Brumeo  %1").arg(QString::fromLatin1(kPlanVersion));
}

QString TMainForm::ClosedCaption()
{
    return QStringLiteral("Brumeo");
}

// ---- Other commands -------------------------------------------------------

void TMainForm::FilePrint()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.exec();
}

void TMainForm::FilePrintSetup()
{
    QPrinter printer;
    QPageSetupDialog dialog(&printer, this);
    dialog.exec();
}

void TMainForm::FileExit()
{
    close();
}

void TMainForm::Raderaomgngarsombrjarfrexxx1Click()
{
    EraseOldBatches1(MastData->ADOConn);
}

void TMainForm::Raderapriserfrexxx1Click()
{
    EraseOldPrices(MastData->ADOConn);
}

void TMainForm::Raderagamlaomgngar1Click()
{
    EraseOldBatches(MastData->ADOConn);
}

void TMainForm::Raderabudgetperioderfrexx1Click()
{
    EraseOldBudPer(MastData->ADOConn);
}

void TMainForm::ndratemperaturzon1Click()
{
    if (!ChTempForm)
        return;
    ChTempForm->show();
    ChTempForm->raise();
}

void TMainForm::Odlingsytor1Click()
{
    if (!Ytor)
        return;
    Ytor->show();
    Ytor->raise();
    SetYtBtn();
}

bool TMainForm::ReadPlanClimateFile()
{
    ResetClimateTable();
    // An older plan names its climate file in the same field; only the
    // file's form differs.
    const QString name = Gnd.Temperaturfil.str().trimmed();
    if (Gnd.Version.str().trimmed() < QStringLiteral("3.19"))
        return ReadClimatePtt(StartDir, name);
    double latitude = 0;
    double longitude = 0;
    return ReadClimateCsv(StartDir, name, latitude, longitude);
}

void TMainForm::Tidsaxel1Click()
{
    if (!TidForm)
        return;
    ReadPlanHeader();
    if (!ReadPlanClimateFile())
        return;
    MastData->TbTid.Open();
    TidForm->show();
    TidForm->raise();
}

void TMainForm::RaderatidsaxelClick()
{
    if (!TidDelForm)
        return;
    TidDelForm->ProposedPeriod = PeriodCodeToText(Gnd.PlanStart);
    // Shown alone the dialog only informs: nothing is deleted, so nothing
    // is asked (a question left by the time axis window would promise a
    // deletion).
    TidDelForm->Question.clear();
    TidDelForm->ShowModal();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // The program ends as if every window were closed by hand first: an
    // edit not yet posted is asked about, and Cancel (or a window that
    // refuses) keeps the program running.
    bool closes = false;
    RunReported([&] {
        closes = CloseWindows(
            "Det finns ändringar som inte är sparade. Ska de sparas innan programmet avslutas?",
            "There are changes that are not saved. Save them before the program ends?", true);
    });
    if (!closes || !CloseOtherWindows()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    QCoreApplication::quit();
}

bool TMainForm::CloseOtherWindows()
{
    // The windows that outlive a plan (system settings, about, calendar,
    // pictures) close here, each as the user would close it, before this
    // window is hidden: the end of the event loop would try them again,
    // and one refusing there (settings that cannot be stored) would leave
    // the program running behind a hidden main window, the plan locked. A
    // window gone from the screen without closing yet (a preview waiting
    // for the command of its own cancelled dialog to return) has closed as
    // far as the end goes.
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::ranges::all_of(windows, [this](QWidget *window) {
        return window == this || !window->isVisible() || window->close() || !window->isVisible();
    });
}

void TMainForm::HelpAbout()
{
    if (!AboutForm)
        return;
    AboutForm->adjustSize();
    AboutForm->move(frameGeometry().center() - AboutForm->rect().center());
    AboutForm->show();
    AboutForm->raise();
}

QString TMainForm::RunFileDialog(const FileDialogRequest &request)
{
    return brumeo::RunFileDialog(request, this);
}

} // namespace brumeo
