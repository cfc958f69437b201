// The main window's menu bar: every item with its Swedish and English
// caption and its command; the commands of items without one in the table
// are given at start-up.

#include "platform/ui/application.h"
#include "shell/mainform.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <stdexcept>
#include <vector>

namespace brumeo {

namespace {

using Handler = void (TMainForm::*)();

// depth 0: a menu of the bar; 1: an item of it; 2: an item of a submenu.
// An entry followed by deeper entries is a submenu. A name "-" is a
// separator. No English caption: the Swedish one is kept.
struct MenuEntry {
    // Menu level, 0 to 2. BuildMainMenu keeps one open menu for each level, so an entry lands in
    // the nearest menu or submenu above it in the table.
    int depth;
    // Object name given to the built menu, submenu or action; MenuItem, SetCommand and
    // SetEnglishCaptions find items by it. "-" makes a separator and nothing else.
    const char *name;
    // Caption set when the menu is built. Separators leave it null, and BuildMainMenu turns null
    // into an empty caption.
    const char16_t *swedish;
    // Replaces the Swedish caption only when SetEnglishCaptions runs. Null leaves the Swedish
    // text.
    const char16_t *english;
    // Used only for leaf items. Menus and submenus carry kNothing, but BuildMainMenu never
    // connects it, so a click on them only opens them.
    Handler handler; // null: given at start-up by SetCommand
    // Checked before handler: an item marked so gets no connection at all, even if a handler were
    // set.
    bool noAction = false;
};

// A menu of the bar or a submenu: it opens its items.
constexpr Handler kNothing = &TMainForm::DoNothing;
// An item without an action: shown disabled, so that a click is not taken
// for a command that did nothing.
constexpr bool kNoAction = true;

// Order matters: the depth-0 entries come in the same order as TMainForm::MenuIndex (13 menus,
// File to Help), because BuildMainMenu pushes them into topMenus_ in table order and TopMenu
// indexes that vector. Each submenu's children follow it directly.
const MenuEntry kMainMenu[] = {
    {0, "FileMenu", u"&File", nullptr, kNothing},
    {1, "FileNew", u"&New", nullptr, &TMainForm::FileNew},
    {1, "FileOpen", u"&Open...", nullptr, &TMainForm::FileOpen},
    {1, "CloseDBMenuChoice", u"&Close", nullptr, &TMainForm::CloseDBMenuChoiceClick},
    {1, "FileSaveAs", u"Save a &copy...", nullptr, &TMainForm::FileSaveAs},
    {1, "Backup", u"Backup av aktuell plan", nullptr, &TMainForm::BackupClick},
    {1, "BackuppA1", u"Backup på A:", nullptr, &TMainForm::BackuppA1Click},
    {1, "-", nullptr, nullptr, kNothing},
    {1, "FilePrint", u"&Print", nullptr, &TMainForm::FilePrint},
    {1, "FilePrintSetup", u"P&rint Setup...", nullptr, &TMainForm::FilePrintSetup},
    {1, "-", nullptr, nullptr, kNothing},
    {1, "FileExit", u"E&xit", nullptr, &TMainForm::FileExit},

    {0, "EditMenu", u"&Edit", nullptr, kNothing},
    {1, "EditUndo", u"&Undo", nullptr, nullptr, kNoAction},
    {1, "-", nullptr, nullptr, kNothing},
    {1, "EditCut", u"Cu&t", nullptr, nullptr, kNoAction},
    {1, "EditCopy", u"&Copy", nullptr, nullptr, kNoAction},
    {1, "EditPaste", u"&Paste", nullptr, nullptr, kNoAction},

    {0, "ForetagMenu", u"&Företag", u"&Firm", kNothing},
    {1, "Odlingsytor1", u"Odlingsytor", u"Growing areas", &TMainForm::Odlingsytor1Click},
    {1, "Husgrupper1", u"Husgrupper", u"Area groups", &TMainForm::Husgrupper1Click},
    {1, "Arbetstillgng1", u"Arbetstillgång", u"Labor", &TMainForm::Arbetstillgng1Click},
    {1, "Arbetsoenergipriser1", u"Arbets- o energipriser", u"Labor- and energy prices", nullptr},
    {1, "Gdselmmytenhet1", u"Gödsel mm / års-m2", u"Fertilizer etc. / year m2", nullptr},
    {1, "Tidsaxel1", u"Tidsaxel", u"Time axis", &TMainForm::Tidsaxel1Click},
    {1, "Arbetsmoment1", u"Arbetsmoment", u"Labor tasks", nullptr},
    {1, "Raderagamladata1", u"Radera gamla data", u"Erase old data", kNothing},
    {2, "Raderaomgngarsombrjarfrexxx1", u"Radera omgångar som börjar före xxx", nullptr,
     &TMainForm::Raderaomgngarsombrjarfrexxx1Click},
    {2, "Raderapriserfrexxx1", u"Radera priser före xxx", nullptr,
     &TMainForm::Raderapriserfrexxx1Click},
    {2, "Raderagamlaomgngar1", u"Radera omgångar som slutar före xxx", nullptr,
     &TMainForm::Raderagamlaomgngar1Click},
    {2, "Raderabudgetperioderfrexx1", u"Radera budgetperioder före xx", nullptr,
     &TMainForm::Raderabudgetperioderfrexx1Click},
    {1, "Grunddata1", u"Inställningar", u"Settings", &TMainForm::Grunddata1Click},

    {0, "ProduktMenu", u"&Produkt", u"&Product", kNothing},
    {1, "Prisform41", u"Försäljningspriser", u"Sales prices", nullptr},
    {1, "Prisform3", u"Produkter och arbete", u"Products and labor", nullptr},
    {1, "Veckoprognosochproduktion1", u"Veckoprognos och produktion", nullptr, nullptr},

    {0, "KulturMenu", u"&Kultur", u"&Crop", kNothing},
    {1, "Kulturdata1", u"Kulturdata", u"Crop data", nullptr},
    {1, "Kulturstart1", u"Kulturstart", u"Crops to start", nullptr},
    {1, "Bidragskalkyl", u"Bidragskalkyl", u"GM calculations", nullptr},
    {1, "Dagbok1", u"Dagbok", u"Diary", nullptr},

    {0, "PlaneringMenu", u"&Planering", u"&Planning", kNothing},
    {1, "Ytplanering1", u"Ytplanering", u"Area planning", nullptr},
    {1, "Utskriftomgngarihus1", u"Utskrift omgångar i hus", u"Print batches in house", nullptr},
    {1, "Utskriftprodukterihus1", u"Utskrift produkter i hus", u"Print products in house", nullptr},
    {1, "Utskriftledigytaochslask1", u"Utskrift ledig yta och slask", u"Print free areas", nullptr},

    {0, "RavarorMenu", u"Råvaror", u"&Material", kNothing},
    {1, "Materialgrupper1", u"Materialgrupper", u"Material groups", nullptr},
    {1, "Material1", u"Material", u"Raw material", nullptr},
    {1, "Materialsatser1", u"Materialsatser", u"Material sets", nullptr},

    {0, "BudgetMenu", u"Budget", u"&Budget", kNothing},
    {1, "Budget1", u"Budget", u"Budget", nullptr},
    {1, "Kontoplan1", u"Kontoplan", u"Chart of accounts", nullptr},
    {1, "Instllningar1", u"Inställningar", u"Settings", nullptr},

    {0, "UtskrifterMenu", u"Utskrifter", u"&Print", kNothing},
    {1, "Huvudutskrifter1", u"Huvudutskrifter", u"Main printouts", kNothing},
    {2, "Instllningar3", u"Inställningar", u"Settings", nullptr},
    {2, "N0Frstasida1", u"0 - Förstasida", u"First page", nullptr},
    {2, "Arealplan1", u"1 - Arealplan", u"Area  plan", nullptr},
    {2, "N2Kulturdiagram1", u"2 - Kulturdiagram", u"Crop diagrams", nullptr},
    {2, "Ledigaytor1", u"3 - Lediga ytor", u"Empty areas", nullptr},
    {2, "Nyckeltal1", u"4 - Ekonomisk planöversikt", u"Economic summary", nullptr},
    {2, "Bidrkalk10001", u"5 - Bidr.kalk/1000", u"GM / 1000 plants", nullptr},
    {2, "Bidrkalkomg1", u"6 - Bidr.kalk/omg", u"GM / batch", nullptr},
    {2, "Prisanalys2", u"7 - Prisanalys", u"Sales price analysis", nullptr},
    {2, "N7Arbetsversikt1", u"8 - Arbetsöversikt", u"Labor need outline", nullptr},
    {2, "N8Veckoarbetslista1", u"9 - Veckoarbetslista", u"Labor each week", nullptr},
    {2, "N9Planteringslista1", u"10 - Sådd- och planteringslista", u"Sowing and planting list",
     nullptr},
    {2, "N10Odlingsuppfljning1", u"11 - Odlingsuppföljning", u"Crop control", nullptr},
    {2, "Frsljningpervecka1", u"12 - Försäljningsplan/vecka", u"Sales plan / week", nullptr},
    {2, "Frsljningperfyraveckorsperiod1", u"13 - Försäljningsplan/4 veckor",
     u"Sales plan / 4 week period", nullptr},
    {2, "N141", u"14 - Försäljningsuppföljning", u"Sales control", nullptr},
    {2, "Likviditetsbudget", u"15 - Likviditetsbudget", u"Cash flow budget", nullptr},
    {2, "Resultatbudget1", u"16 - Resultatbudget", u"Operating budget", nullptr},
    {1, "Arbetslistor1", u"Arbetslistor", u"Work lists", kNothing},
    {2, "Dagsarbetslista1", u"Dagsarbetslista", u"Daily worklist", nullptr, kNoAction},
    {2, "Specialarbetslistor1", u"Specialarbetslistor", u"Special worklists", nullptr},
    {2, "CsvVeckoarbetslista", u"Veckoarbetslista till csv-fil", u"Labor each week to csv file",
     nullptr},
    {1, "vrigautskrifter1", u"Övriga utskrifter", u"Other printouts", kNothing},
    {2, "Instllningar4", u"Inställningar", u"Settings", nullptr, kNoAction},
    {2, "N1Inventeringslista1", u"1 - Inventeringslista", u"Inventory list", nullptr},
    {2, "N2Brnsletgng1", u"2 - Bränsleåtgång", u"Fuel need", nullptr},
    {2, "Ytbehov1", u"3 - Använda ytor", nullptr, nullptr},
    {1, "Marvoslistor1", u"Marvos listor", u"Marvos printouts", kNothing},
    {2, "Instllningar5", u"Inställningar", nullptr, nullptr, kNoAction},
    {2, "Produktionsprognos1", u"Produktionsprognos produkt", nullptr, nullptr},
    {2, "Produktionsprognosvecka1", u"Produktionsprognos vecka", nullptr, nullptr},
    {2, "Skrdeversikt1", u"Skördeöversikt", nullptr, nullptr},
    {2, "Sddversikt1", u"Såddöversikt per bana", nullptr, nullptr},
    {2, "Slistaperkultur1", u"Sålista per kultur", nullptr, nullptr},
    {2, "Slistaperprodukt1", u"Sålista per produkt", nullptr, nullptr},
    {2, "Splangammalver1", u"Såplan gammal ver", nullptr, nullptr},
    {2, "SplanallaGammalver1", u"Såplan alla Gammal ver", nullptr, nullptr},
    {2, "MarvoUtskriftprodukterihus1", u"Produkter i hus (under utveckling)", nullptr, nullptr},
    {2, "MarvoUtskriftomgngarihus1", u"Omgångar i hus (under utveckling)", nullptr, nullptr},
    {1, "Utskriftertillcsv1", u"Utskrifter till .csv Excelfil", nullptr, kNothing},
    {2, "Bidragskalkylper1000st1", u"Bidragskalkyl per 1000 st", nullptr, nullptr},
    {2, "Bidragskalkylperodlatantal1", u"Bidragskalkyl per odlat antal", nullptr, nullptr},
    {1, "Utskriftsinstllningar1", u"Utskriftsinställningar", u"Printout settings", nullptr},

    {0, "LpMenu", u"LP", u"&LP", kNothing},
    {1, "Kulturdata2", u"Utvecklingsdata", u"Development data", nullptr},
    {1, "Optimering", u"Optimering", u"Optimization", nullptr},
    {1, "LsLPlsning1", u"Läs LP-lösning", u"Read LP solution", nullptr},
    {1, "LsLPlsningochsparaaktantal1", u"Läs LP-lösning och spara akt. antal",
     u"Read LP solution and save old no.", nullptr},
    {1, "LPutg", u"Lägg in LP-utgångsplan", u"Generate LP initial plan", nullptr},
    {1, "Installning", u"Inställningar", u"Settings", nullptr},
    {1, "Frsljningsrestriktioner1", u"Försäljningsrestriktioner", u"Sales restrictions", nullptr},
    {1, "Flyttaalternativplaner1", u"Flytta alternativplaner", u"Move alternative plans", kNothing},
    {2, "AktuelltantalArkiv1", u"Aktuell plan -> Arkiv", nullptr, nullptr},
    {2, "ArkivAktuellplan1", u"Arkiv -> Aktuell plan", nullptr, nullptr},
    {2, "LPantalAktuellplan1", u"LP-antal -> Aktuell plan", nullptr, nullptr},
    {2, "LPutgngsplanAktuelltantal1", u"LP-utgångsplan -> Aktuell plan", nullptr, nullptr},

    {0, "SystemMenu", u"&System", u"&System", kNothing},
    {1, "SystInst", u"&Systeminställningar", u"System settings", nullptr},
    {1, "ImportDosplan1", u"&Importera Dosplan", u"Import old dos-plan", nullptr},
    {1, "Flyttaallaomgngariplan1", u"Flytta alla omgångar i tiden", u"Move all batches in time",
     nullptr},
    {1, "Raderatidsaxel", u"Radera början av tidsaxeln", nullptr, &TMainForm::RaderatidsaxelClick},
    {1, "SysRaderaomgngarsombrjarfrexxx1", u"Radera gamla omgångar som börjar före ...", nullptr,
     &TMainForm::Raderaomgngarsombrjarfrexxx1Click},
    {1, "SysRaderagamlaomgngar1", u"Radera gamla omgångar som slutar före ...", nullptr,
     &TMainForm::Raderagamlaomgngar1Click},
    {1, "ndratemperaturzon1", u"Ändra temperaturzon", u"Change temperature zone",
     &TMainForm::ndratemperaturzon1Click},
    {1, "Kalkylrubriker2", u"Kalkylrubriker", u"Calculation headlines",
     &TMainForm::Kalkylrubriker2Click},
    {1, "Datornssnabbhet1", u"Datorns snabbhet", u"Computer speed",
     &TMainForm::Datornssnabbhet1Click},
    {1, "Importerakulturdatafrndos1", u"Importera kulturdata från dos",
     u"Import crop data from dos", nullptr},
    {1, "Uppdateragamlaplaner1", u"Uppdatera gamla planer", u"Update old plans",
     &TMainForm::Uppdateragamlaplaner1Click},
    {1, "Kontrolleradatafilen1", u"Kontrollera datafilen", nullptr, nullptr},
    {1, "SorteraOmgngarkronologiskt1", u"Sortera omgångar kronologiskt", nullptr,
     &TMainForm::SorteraOmgngarkronologiskt1Click},
    {1, "Inlsingfrnfrsljningssystem1", u"Inläsing från försäljningssystem", nullptr, nullptr},
    {1, "Omrkningavomgngsdata1", u"Omräkning av omgångsdata", nullptr,
     &TMainForm::Omrkningavomgngsdata1Click},

    {0, "WindowMenu", u"&Fönster", u"&Windows", kNothing},
    {1, "MenuCloseAllWindows", u"&Stäng alla", u"Close all", &TMainForm::MenuCloseAllWindowsClick},

    {0, "HelpMenu", u"&Hjälp", u"&Help", kNothing},
    {1, "HelpContents", u"&Contents", nullptr, nullptr, kNoAction},
    {1, "HelpSearch", u"&Search for Help On...", nullptr, nullptr, kNoAction},
    {1, "HelpHowToUse", u"&How to Use Help", nullptr, nullptr, kNoAction},
    {1, "-", nullptr, nullptr, kNothing},
    {1, "HelpAboutItem", u"&About...", nullptr, &TMainForm::HelpAbout},
    {1, "Foto1", u"Foto", nullptr, nullptr},
};

// Upper bound for the look-ahead that decides whether an entry opens a submenu.
constexpr int kEntryCount = static_cast<int>(std::size(kMainMenu));

} // namespace

// Walks the table once, top to bottom, and keeps the menu being filled for each level. It must run
// before SetEnglishCaptions and SetCommand, since both look items up by name and silently skip any
// name that has no item yet.
void TMainForm::BuildMainMenu()
{
    // Slot 1 is set by each depth-0 menu and slot 2 by each depth-1 submenu; slot 0 is never read.
    // A depth-2 entry therefore needs a depth-1 submenu entry before it under the same menu.
    std::vector<QMenu *> open(3, nullptr); // the menu of each depth being filled
    for (int i = 0; i < kEntryCount; ++i) {
        const MenuEntry &entry = kMainMenu[i];
        // Separators have no caption, so they get an empty string rather than a null pointer.
        const QString caption = QString::fromUtf16(entry.swedish ? entry.swedish : u"");
        // An entry is a submenu when the next entry is deeper. For example, "Raderagamladata1"
        // (depth 1) is followed by depth-2 entries and becomes a submenu, while "Grunddata1" is
        // followed by a depth-0 entry and becomes an item. The last entry never has children.
        const bool hasChildren = i + 1 < kEntryCount && kMainMenu[i + 1].depth > entry.depth;
        // A new top menu starts a new level-1 target. Slot 2 still points into the previous menu
        // until a submenu here resets it.
        if (entry.depth == 0) {
            QMenu *menu = menuBar()->addMenu(caption);
            menu->setObjectName(QString::fromLatin1(entry.name));
            // Named on both the QMenu and its menuAction, so a lookup by name can reach the menu
            // through either object.
            menu->menuAction()->setObjectName(QString::fromLatin1(entry.name));
            // Its position here is the MenuIndex value, for example kWindowMenu == 11.
            topMenus_.push_back(menu);
            open[1] = menu;
            continue;
        }
        // Entries at depth 1 or 2 only; depth 0 was handled above.
        QMenu *parent = open[entry.depth];
        // Tested before hasChildren, so a "-" entry is always a separator.
        if (qstrcmp(entry.name, "-") == 0) {
            parent->addSeparator();
            continue;
        }
        if (hasChildren) {
            // The submenu's own handler and noAction are ignored; only its children get commands.
            QMenu *sub = parent->addMenu(caption);
            sub->setObjectName(QString::fromLatin1(entry.name));
            sub->menuAction()->setObjectName(QString::fromLatin1(entry.name));
            // Later depth-2 entries go into this submenu until another depth-1 submenu replaces
            // it.
            open[entry.depth + 1] = sub;
            continue;
        }
        // A leaf item gets one of three outcomes: disabled with no action, bound to its table
        // handler, or bound to a placeholder that reports an error until SetCommand replaces it.
        QAction *item = parent->addAction(caption);
        item->setObjectName(QString::fromLatin1(entry.name));
        // The property marks the item for NoActionItem, so the enable and disable passes over the
        // menus keep it disabled.
        if (entry.noAction) {
            item->setProperty(kNoActionProperty, true);
            item->setEnabled(false);
        } else if (entry.handler) {
            // The member pointer is copied into the lambda and called on this when the item is
            // triggered. Reported wraps it, as it wraps every menu command, so an exception from
            // the handler is reported.
            const Handler handler = entry.handler;
            connect(item, &QAction::triggered, this,
                    Reported([this, handler] { (this->*handler)(); }));
        } else {
            // Given its command at start-up (SetCommand); one left without
            // is a fault of the program, reported rather than ignored.
            connect(item, &QAction::triggered, this, Reported([item] {
                        // The error names the item's object name, so the message shows which table
                        // entry never got a command.
                        throw std::logic_error("menu item without a command: "
                                               + item->objectName().toStdString());
                    }));
        }
    }
}

// The same Name can reach both a menu item and a main-window button, and both then run the same
// command. A Name that matches neither is ignored without notice.
void TMainForm::SetCommand(const QString &Name, std::function<void()> Command)
{
    // Clearing the flag does not enable the item here. The item stays in whatever state it has
    // until the next pass over the menus, which no longer treats it as an item with no action.
    if (QAction *item = MenuItem(Name)) {
        // Given an action, it follows its menu again from the next change
        // of the menus.
        item->setProperty(kNoActionProperty, false);
        // Removes every earlier triggered connection: the placeholder that throws, or a previous
        // command. Without this, a second SetCommand would run both commands.
        disconnect(item, &QAction::triggered, nullptr, nullptr);
        // Wrapped in Reported like the table handlers, so errors from the command are reported the
        // same way.
        connect(item, &QAction::triggered, this, Reported(Command));
    }
    // findChild searches every descendant of the main window, so any button whose object name
    // matches is rebound, not only the named Button fields.
    if (auto *button = findChild<QPushButton *>(Name)) {
        // Drops the button's earlier click connections, for example a handler bound when the
        // window was built, so only Command runs.
        disconnect(button, &QPushButton::clicked, nullptr, nullptr);
        connect(button, &QPushButton::clicked, this, Reported(Command));
    }
}

// Puts the English caption on each entry that has one. Entries without one keep the Swedish text
// that BuildMainMenu set, so the English menus can mix both languages.
void TMainForm::SetEnglishCaptions()
{
    for (const MenuEntry &entry : kMainMenu) {
        // Separators and entries with no English caption are skipped here.
        if (!entry.english)
            continue;
        // Names that MenuItem does not return keep their Swedish caption. The English text carries
        // its own "&" accelerator, which may differ from the Swedish one.
        if (QAction *item = MenuItem(QString::fromLatin1(entry.name)))
            item->setText(QString::fromUtf16(entry.english));
    }
}

} // namespace brumeo
