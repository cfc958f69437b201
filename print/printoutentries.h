#pragma once

// The one table through which the batch print and the menus start the
// printouts of the settings rows: per printout its entry point, whether it
// is guarded by the area planning, the title of its period dialog and how
// it takes the printer-dialog flag of the batch print. A printout that is
// not part of the program yet has no entry point; its callers say so
// instead of passing over it silently.

#include "print/core/printoutrows.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace brumeo {

class TUtskrifter;

// What a started printout receives.
struct PrintoutCall {
    int nr = 0;   // its settings row, shown in the page header where it has one
    int Mode = 0; // 0 preview, otherwise print and close
    bool PrSetup = true;
    QString VBeg, VEnd; // periods chosen in the period dialog
    // Line production: the week texts in VBeg and VEnd (the plan status:
    // its day in VBeg), and
    QString Bana;           // the lane of a lane overview
    QString Lista;          // the crop list of the sowing list ("alla": all)
    QString ProdKod;        // the product of the product harvest overview and forecast
    QString KultID;         // the crop of the LP input data
    bool Landscape = false; // of the product harvest overview
    // The house printouts: the chosen house, the other houses where its
    // batches stand, and the batch rows (batches: batch mode, else free
    // area).
    int HusNr = 0;
    bool AndraHus = false;
    bool ShowOmg = true;
};

using PrintoutEntry = std::function<void(TUtskrifter &, const PrintoutCall &)>;

struct PrintoutStart {
    Printout printout;
    // Started only when the plan has at most one batch or its area planning
    // is done.
    bool guarded = false;
    // Title of the period dialog asked first, in Swedish and English;
    // null: none.
    const char *periodTitle = nullptr;
    const char *periodTitleEnglish = nullptr;
    // The batch print passes its printer-dialog flag (true until one of
    // these printouts has been started); the others always offer the dialog.
    bool takesSetupFlag = false;
    // Gnd.UtskriftFlags is emptied first.
    bool clearsFlags = false;
    PrintoutEntry entry; // empty: not part of the program yet
};

// The area-need printout of the settings window ("Använda ytor"): the
// batches of all crops (PrAlla), of the chosen products (PrProdukt), of the
// chosen crops and products (PrOch), else of the chosen crops. Empty: not
// part of the program yet.
using AreaNeedEntry = std::function<void(TUtskrifter &, int Mode, bool PrSetup, bool PrAlla,
                                         bool PrProdukt, bool PrOch)>;
extern AreaNeedEntry UsedYtaEntry;

// The printouts of the product windows: plan against outcome ("Arbete")
// and the discard list. The window has asked for the periods; a printout that recomputes the planned
// columns first puts the current house group aside itself. Empty: not part
// of the program yet.
struct ProductPrintoutCall {
    QString VBeg, VEnd; // first and last period (weeks for the forecast)
    QString Product;    // product code
    QString Orsak;      // discard reason, "alla" for every one
    bool AllaDagar = false;
    int nr = 0;
    int Mode = 0; // 0 preview, otherwise print and close
    bool PrSetup = true;
};
using ProductPrintoutEntry = std::function<void(TUtskrifter &, const ProductPrintoutCall &)>;
extern ProductPrintoutEntry UtfallQuorvelEntry;    // "Arbetsutskrift", table Utfall
extern ProductPrintoutEntry UtfallEntry;           // "Arbetsutskrift", line production
extern ProductPrintoutEntry KastListaQuorvelEntry; // "Kastutskrift", table Utfall
extern ProductPrintoutEntry KastListaEntry;        // "Kastutskrift", line production

// The material plans of the material windows: one article's plan
// (Material) and the balances of a group (MaterialSumma). The window has
// checked the article and asked for the periods.
struct MaterialPrintoutCall {
    QString VBeg, VEnd; // first and last period
    QString Code;       // article code, or group code
    QString InvDag;     // the article's stocktaking period
    double IngLager = 0; // the article's opening stock at InvDag
    double SvinnProc = 0; // the article's waste, per cent
    int nr = 0;
    int Mode = 0; // 0 preview, otherwise print and close
    bool PrSetup = true;
};
using MaterialPrintoutEntry = std::function<void(TUtskrifter &, const MaterialPrintoutCall &)>;
extern MaterialPrintoutEntry MaterialEntry;      // one article
extern MaterialPrintoutEntry MaterialSummaEntry; // a group

// The start of the printout whose settings row is Nr, null for a row that
// starts nothing (8, above 18).
PrintoutStart *BatchStartOfRow(int Nr);
// The start of a printout; a printout without one is a fault of the program.
PrintoutStart &StartOf(Printout printout);

// True when a guarded printout may start: at most one batch, or area
// planning done (status bit 3).
bool GuardedStartAllowed();

// The title of a printout's period dialog in the program's language.
QString PeriodTitleOf(const PrintoutStart &start);

// "Nr - name" of a printout, as the closing message of a run names it.
QString PrintoutLine(Printout printout);
// The closing message over such lines.
QString NotBuiltMessage(const QStringList &lines);

} // namespace brumeo
