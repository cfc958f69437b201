#pragma once

// The print form: the one print engine every printout writes on, the page
// geometry and page header all printouts share, and the datasets of the
// printout settings. It is never shown; printouts are its methods.
//
// A printout runs OpenVPEDoc, then per page Headline (or HeadlineL) and its
// rows, and last CloseVPEDoc. Mode 0 shows the document in the preview
// window while it is written and leaves it open there; any other Mode
// prints it without preview (the printer dialog first when PrSetup) and
// closes it.

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "print/core/printoutrows.h"
#include "print/vpengine.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>

namespace brumeo {

// The options a printout reads from its settings row.
struct PrintoutOptions {
    bool found = false;    // the table has the row
    bool Alla = true;      // all crops or products, else only the chosen ones
    bool Kultur = true;    // per crop, else per product
    bool Liggande = false; // landscape
};

// Page margins set by OpenVPEDoc, in tenths of a millimetre from the top
// left corner of the page.
struct PageMargins {
    double left, top, right, bottom;
};
inline constexpr PageMargins PortraitMargins{150, 100, 2020, 2870};
inline constexpr PageMargins LandscapeMargins{80, 150, 2870, 2020};

// The page header's logo, looked up in the program folder.
inline constexpr char LogoFileName[] = "T.BMP";

class TUtskrifter {
public:
    // The datasets work on Conn (the open plan's connection). Without a
    // backend the engine uses the preview window and the system printers.
    explicit TUtskrifter(Connection &Conn, std::shared_ptr<PrintBackend> backend = nullptr);
    ~TUtskrifter();
    TUtskrifter(const TUtskrifter &) = delete;
    TUtskrifter &operator=(const TUtskrifter &) = delete;

    TVPEngine VPEngine1;

    // Minus the height of one line of text ("x" as plain text and as a
    // framed box) in the document's current font, so that it can be passed
    // as the Bottom of a one-line object.
    double LineHeight = 0;
    double BoxLineHeight = 0;

    // Program folder (where the logo lies) and the open plan's database
    // path shown in the page header; set by the program at start.
    QString ProgramFolder;
    std::function<QString()> DatabaseFile;

    // Printout settings: "select * from Utskrifter", the crops' and the
    // products' choice marks.
    Dataset TbUtsk;
    Dataset TbKltUtsk;
    Dataset TbProdUtsk;
    DataSource UtskSrc, KltUtskSrc, ProdUtskSrc;
    // Work queries of the printouts.
    Dataset ADOQuery1, ADOQuery2, ADOQuery3, ADOQuery4, ADOQuery5, ADOQuery6;

    // ---- Print core ----
    // When a document is still open (a preview the user has not closed),
    // asks whether to close it; No stops the new printout (SilentAbort).
    void OpenVPEDoc(int Mode, bool Landscape);
    void CloseVPEDoc(int Mode, bool PrSetup);
    // Starts a page (a page break before every page but the first) and
    // writes the page header; Utskr 0 writes no page number. Headline
    // refreshes the preview after the first page only, HeadlineL after
    // every page.
    void Headline(const QString &Title, int Utskr, int &SidaNr);
    void HeadlineL(const QString &Title, int Utskr, int &SidaNr);
    // A blank at the left margin below the previous object: the next object
    // placed at the previous bottom starts one line lower.
    void NewLine();

    // Runs a printout. When it fails after opening its document, the
    // document is closed (with its preview) before the error goes on to the
    // caller, so no half-written printout stays open. Either way the crops
    // and price lists the loader kept from the printout's reads are given
    // up afterwards.
    void RunPrintout(const std::function<void()> &printout);

    // ---- Settings rows ----
    // Opens the settings datasets that are closed; a change the settings
    // window holds unposted is posted first.
    void OpenSettings();
    // Posts the settings datasets' changes and closes them, but while the
    // settings window shows them (KeepSettingsOpen): then they stay open,
    // so that a printout made meanwhile leaves the window as it was rather
    // than empty.
    void CloseSettings();
    void KeepSettingsOpen(bool Keep) { settingsKept_ = Keep; }
    // Posts the change of a settings dataset that the settings window holds
    // in edit, so that a printout reads what the window shows.
    void PostSettingsEdits();
    // Reads the settings row Nr as the settings window shows it (the
    // settings datasets are opened when closed, their cursors left alone)
    // and applies it: the landscape mark sets letter Nr of
    // GlobSettings.Orientering ("L" or "P"; row 0 has no letter) and, with
    // flagBit >= 0, Kultur clears (true) or sets (false) that element of
    // Gnd.UtskriftFlags. A missing row gives the defaults (not found).
    PrintoutOptions ApplySettingsRow(int Nr, int flagBit = -1);
    // The options of settings row Nr as the settings window shows them (a
    // change it holds unposted is posted first), without applying them and
    // without moving the settings datasets or touching the work queries. A
    // missing row gives the defaults (not found).
    PrintoutOptions ReadSettingsRow(int Nr);

    // ---- Printouts ----
    // The contents page of the batch print: numbers 1 to 18, with the name
    // of each row marked for printing.
    void SkrivInnehall(int nr, int Mode, bool PrSetup);

    // Texts of the plan's first and last period; the last is empty when the
    // plan reaches past the time axis.
    static QString PlanStartText();
    static QString PlanEndText();

private:
    void WriteHeader(const QString &Title, int Utskr, int &SidaNr, bool refreshEveryPage);
    QString LogoPath();

    bool settingsKept_ = false;

    // The logo last looked up, kept while its folder is unchanged.
    struct LogoLookup {
        bool kept = false;
        QString folder;
        std::filesystem::file_time_type changed;
        QString path;
    };
    LogoLookup logo_;
};

// The print form of the program, created at start.
extern TUtskrifter *Utskrifter;

} // namespace brumeo
