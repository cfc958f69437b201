#pragma once

// The sales import: the quantities of an outside sales system's file
// (salesfile.h) stored in three spare columns of the batches they name,
// ResR4 (the grown quantity, thousands), ResR5 (the ordered quantity,
// thousands) and ResStr1 (the status word); the three error files of what
// found no match; the views of the imported batches; and the bulk updates
// that take the sold quantities into the plan.
//
// Everything works on the plan's connection, each command in one
// transaction. The updates that change plan quantities mark the area
// planning undone and the budget out of date in the plan header (the
// gross-margin engine sees the database change itself).

#include "economy/sales/salesfile.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace brumeo {

class Connection;
class Dataset;

// The files written beside each other in the folder the user chose.
inline constexpr const char *kMissingCropsFile = "Klt-Fel.fel";
inline constexpr const char *kMissingBatchesFile = "Omg-Fel.fel";
inline constexpr const char *kMissingTemplatesFile = "Odl-Fel.fel";
inline constexpr const char *kNewBatchesReport = "Omg-Nya.txt";
// All four, by name: a program killed while it wrote one leaves its side
// file in that folder (the plan's folder unless the grower chose another).
QStringList SalesImportFileNames();

// Writes Lines after Heading to the file Name in Folder, created anew, in
// Windows-1252 with CR LF. Throws FileError naming the file.
void WriteSalesReport(const QString &Folder, const char *Name, const QString &Heading,
                      const QStringList &Lines);

struct SalesImportResult {
    bool HadCrops = false; // false: the plan has no crop; nothing was done
    int Updated = 0;       // batch rows given sales data, each counted once
    // Lines whose figures replaced those an earlier line of the file gave
    // the same batch (the last line of a batch holds).
    int Overwritten = 0;
    // The file's lines that gave no batch its figures: each line counts,
    // also where the error files list its code once for several lines.
    int Unmatched = 0;
    QStringList MissingCrops, MissingBatches, MissingTemplates; // the error files' lines
    // The lines of MissingBatches whose batch lies off the plan's time axis.
    QStringList OffAxis;
    // Batches of one crop code and identifier in several house groups
    // (lanes), one text each (SharedBatchText): which took the lines.
    QStringList SharedBatches;
    // Batches of one crop code and identifier of which one house group
    // (lane) holds two or more, one text each (RepeatedBatchText).
    QStringList RepeatedBatches;
};

// The status word of a batch a line of the last import names but whose
// figures went to the batch of the same crop code and identifier in another
// house group: it keeps its quantity (no update takes it for a batch the
// sales file lacks) and the next import, or clearing the imported data,
// takes the mark away.
inline constexpr const char *kSharedBatchStatus = "Delat ID";

// The status word (UTF-8) of a batch that may be the one a line means with
// another year: the line's identifier lies off the plan's time axis, and
// the batch has the line's crop code and periods. It keeps its quantity
// until the next import or the clearing of the imported data.
inline constexpr const char *kYearUnsureStatus = "Fel år?";

// ResR4 and ResR5 of every batch set to 0 and the marks kSharedBatchStatus
// and kYearUnsureStatus taken away (the other status words stay).
void ClearSalesData(Connection &Conn);

// "ROS 26011·27002: försäljningsdata till bana 1; bana 2 behåller sitt
// antal" (house groups outside line production), in the program's
// language.
QString SharedBatchText(const QString &Code, const QString &ID, const QStringList &Taking,
                        const QStringList &Keeping);
// "ROS 26011·27002: 2 omgångar med samma ID i husgrupp 0; försäljningsdata
// till 1 av dem; 1 behåller sitt antal": Taking of the batches of the code
// and ID in Groups took lines, Keeping took none.
QString RepeatedBatchText(const QString &Code, const QString &ID, const QStringList &Groups,
                          qsizetype Taking, qsizetype Keeping);

// Imports the read lines of a sales file, "today" being Today in the plan's
// periods (Gnd.PeriodsPerYear): clears the earlier import (ClearSalesData),
// then, line by line (the crop code in the status line), stores the grown
// quantity, the ordered quantity and the status in the batch with the
// line's crop code and batch ID (SalesBatchID), in whichever house group
// (lane) holds it. Where several groups hold a batch of that code and ID,
// the lines naming it are dealt out in the order of SalesBatchIndex (the
// current group first), the last batch taking any further line; those
// left without a line are marked kSharedBatchStatus, and SharedBatches
// tells the grower. A crop code that is not a crop of the plan goes to
// "Klt-Fel.fel"; a batch that is not in the plan goes to "Omg-Fel.fel" as
// code + ID + " saknas i planen", and its crop code to "Odl-Fel.fel" when
// no lane's crop of the code (SalesCropsOf), where batches would be made,
// has a growing template. A batch whose periods are not on the time axis is
// no batch the plan can hold: its line goes to "Omg-Fel.fel" as code + ID +
// " ligger utanför planens tidsaxel" (and to OffAxis), and the batches of its
// crop code and period numbers in another year that no line gave figures are
// marked kYearUnsureStatus, so that no update takes them for batches the
// sales file lacks. A code is listed again only after
// another code was listed in that file. The three files are written in
// full into Folder before the import is committed and take their names
// after it: when one cannot be written (FileError) nothing is imported and
// no file changes. A plan without crops is left as it is.
SalesImportResult ImportSales(Connection &Conn, const std::vector<SalesLine> &Lines, QDate Today,
                              const QString &Folder);

// The views of the imported batches.
enum class SalesView {
    AllNew,    // "Visa alla nya": the batches the sales file names
    Missing,   // "Visa saknade": planned batches the sales file lacks
    Deviating, // "Visa avvikande": imported batches whose plan quantity differs
};
QString SalesViewSQL(SalesView View);

// The bulk updates of the plan, straight to table Omg (no batch rules). A
// batch without sales figures (made after the last import) counts as one
// the sales file does not have: it is set to 0, not Null. A batch marked
// kSharedBatchStatus or kYearUnsureStatus keeps its quantity.
enum class SalesPlanUpdate {
    AcceptAll,   // Antal := ResR4 where the sales file has the batch
    ZeroMissing, // Antal := 0 where the sales file lacks it
    Synchronise, // both
    ClearImport, // ClearSalesData
};
// The batches whose Antal the update changed.
struct SalesUpdateCounts {
    int Taken = 0;  // to the number sold
    int Zeroed = 0; // to 0, missing in the sales file
    // Without figures but marked kSharedBatchStatus or kYearUnsureStatus:
    // the zeroing passes them over and they keep their number.
    int Kept = 0;
};
SalesUpdateCounts RunSalesPlanUpdate(Connection &Conn, SalesPlanUpdate Update);
// The same counts read without writing: what the update would do.
SalesUpdateCounts CountSalesPlanUpdate(Connection &Conn, SalesPlanUpdate Update);
// For an update that sets batches to 0, the question before it naming how
// many it sets to 0 and how many it passes over ("... Fortsätta?"); empty
// when it would change no batch to 0 and pass over none.
QString SalesZeroQuestion(SalesPlanUpdate Update, const SalesUpdateCounts &Counts);
// The status line after an update, in the program's language.
QString SalesUpdateStatus(SalesPlanUpdate Update, const SalesUpdateCounts &Counts);

// Antal := ResR4 on the current row of Sold (the view of TInData), then the
// next row: the move posts the change, as a quantity typed into the view
// (economy/sales/indata.h). A row marked kSharedBatchStatus or
// kYearUnsureStatus keeps its number; the grid only moves on. Returns what
// was done to the row for the status line, naming its batch: "Omgång ROS
// 26011·27002 fick sålt antal." or "... behåller sitt antal (status
// "Delat ID")."; empty when the view has no row.
QString AcceptSalesOnRow(Dataset &Sold);

// After a change of plan quantities (MarkPlanQuantitiesChanged) has the
// plan model read the batches again and the windows showing batches told
// (TMastData::BatchesWritten).
void ReloadBatchList();

} // namespace brumeo
