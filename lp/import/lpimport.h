#pragma once

// The LP solution import: reads the solver's report (lp/import/lpreport.h)
// into the batches of the current house group. ReadLP stores each batch's
// LP quantity in Omg.LPAntal and its reduced cost in Omg.Reduced_Cost;
// ReadLPsetOrgAntal makes the LP quantity the current plan as well (Antal
// and LPAntal), keeping the batch's former Antal in OrgAntal.
//
// The import is one command on the open plan: it checks the report (there,
// not older than the last model script, with an optimum, every table line
// readable) before it changes anything, writes every batch in one
// transaction, and speaks through the core's messages and status line. A
// refused report, a bad line or a database error leaves every batch as it
// was. Report lines naming a batch outside the current house group change
// nothing and are counted in the closing message.
//
// The report names a batch by its running number, which moves when a batch
// is inserted or deleted or the planning order changes; the import reads
// each name through the key the export wrote with the model, so that every
// value goes to the batch the variable stood for, whatever has been
// renumbered since. A name the key does not hold refuses the report
// (nothing written). The batches deleted since the model was written are
// passed over, and those made since are left without an LP quantity (and
// with their planned quantity): the closing message names both (the first
// ten and a count). The batches of a house
// group the solution names that it leaves out have their LP quantity and
// reduced cost emptied, so that the LP column shows one solution only. In
// line production ReadLPsetOrgAntal keeps the former quantity in the
// archive as whole trays, as the archive holds it there (the batches
// rounded so named in the closing message); a batch whose crop has no
// plants per tray keeps its archive (named too). Every batch is written
// through the one write of a batch's versions (WriteBatchVersions). The
// closing message's additions are Swedish in both languages, as the message
// itself, but for the batches deleted and made since the model was
// written, told in the program's language as the batches are named.
//
// Both planning windows and the main window's LP menu run it; the windows
// re-query their own datasets afterwards.

#include "platform/db/connection.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace brumeo {

struct LpImportRequest {
    bool SetOrgAntal = false; // ReadLPsetOrgAntal
    QString ReportPath;
    // The model scripts: a report older than any of them is stale.
    std::vector<QString> ScriptPaths;
    // The key of the model (lp/model/lpkey.h) and the linear script it goes
    // with: the report's batch variables are read through the key, and a
    // report without a key of its model, or whose key is of another plan or
    // another script, is refused.
    QString KeyPath, ModelPath;
    // Shown while the table is read (the progress window of ReadLP); called
    // with the progress text, and with an empty text when the import ends.
    std::function<void(const QString &)> Progress;
};

// The report, key and scripts of Folder.
LpImportRequest LpImportInFolder(const QString &Folder, bool SetOrgAntal);
// Those of the program folder.
LpImportRequest ProgramLpImport(bool SetOrgAntal);

enum class LpImportEnd {
    Imported,  // the batches are written
    Refused,   // no report, a stale or oversized one, no key of its model: nothing read
    NoOptimum, // the banner reports no solution
    Failed,    // a bad line or a database error: nothing changed
};

struct LpImportResult {
    LpImportEnd End = LpImportEnd::Refused;
    int Written = 0;      // batches written
    int OutsideGroup = 0; // report lines naming a batch of another house group
    // Report lines naming a batch deleted since the model was written.
    int DeletedSince = 0;
    // Batches of the house groups the model was written for that were made
    // after it: the solution holds nothing for them.
    int MadeSince = 0;
    // Batches of a house group the solution is for that it leaves out (made
    // since or not): their LP quantity of an earlier solution emptied.
    int Emptied = 0;
    // The LP quantity written to each batch, by its row (Recnum).
    std::vector<std::pair<int, double>> Quantities;
};

LpImportResult ReadLP(Connection &Conn, const LpImportRequest &Request);

} // namespace brumeo
