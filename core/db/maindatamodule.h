#pragma once

// The main data module: the one connection to the open plan's database, the
// editing datasets of the windows on it, and the plan loader (TDataModule3)
// that fills the in-memory plan model.
//
// The datasets are set up here (statement, order, master-detail links,
// display trims) but not opened: each window opens what it shows. The data
// rules of each dataset are attached by the folder whose rules they are, at
// start-up.

#include "core/model/calcstate.h"
#include "core/model/planloader.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace brumeo {

class BatchRuleGuard;
class BatchTimeGuard;
class ChangeWatch;

// Changes of the plan data that windows show are announced as the module's
// signals; the shell connects the windows to them at start-up, so the data
// core never calls a window.
class TMastData : public QObject {
    Q_OBJECT

public:
    TMastData();
    ~TMastData();
    TMastData(const TMastData &) = delete;
    TMastData &operator=(const TMastData &) = delete;

    // The connection of the open plan; not open until a plan is opened.
    Connection ADOConn;

    // The results of the open plan's calculations; emptied when a plan opens
    // or closes. Made on first use: its tables (about a megabyte, zeroed)
    // are no part of the start.
    CalcState &Calc();

    // Opens the plan database FileName (which must exist), watched for the
    // changes that clear the mark "area planning done"
    // (core/rules/areaplanmark.h). Throws DbError.
    void OpenConn(const QString &FileName);
    // From now on the connection holds every write of a batch to the rule
    // of its time points (core/db/batchtimeguard.h), against the time axis
    // in memory, and to the rules of its number and quantities
    // (core/db/batchruleguard.h): called once the plan's axis is read and
    // an opened plan's old batches are mended. Until the connection closes.
    // Throws DbError.
    void GuardBatchWrites();
    // Closes every dataset of the module and of the plan loader, then the
    // connection. ConnectionClosing is announced first, so that the data
    // modules of other subsystems close their datasets on it too. What the
    // loader read of the plan goes with it (TDataModule3::ForgetPlan).
    void CloseConn();
    // The module's datasets in the order they close, and those of them with
    // an edit or insert not yet posted.
    std::vector<Dataset *> Datasets();
    std::vector<Dataset *> PendingEdits();

    // Houses and house groups.
    Dataset TbHus;     // Hus, by Nr
    Dataset TbHusGr;   // HusGrupp, by ID
    Dataset TbHusGHus; // HusGHus, detail of TbHusGr (HusGID = ID)
    // Crops and their rows (details of TbKlt on the crop's key HGrupp, IDK).
    Dataset TbKlt;    // Klt, by Rnum
    Dataset TbArbRad; // ArbRad, by RadNr
    Dataset TbOdl;    // Odl
    Dataset TbOdlR;   // OdlRad, detail of TbOdl (OdlRnum = Recnum), by RadNr
    Dataset TbBel;    // Belysn, by Vecka
    // Batches.
    Dataset TbOmg;      // Omg, by IDK and Rnum (the crop form links it)
    Dataset TbOmgR;     // OmgRad, detail of TbOmg (OmgRnum = Recnum), by RadNr
    Dataset TbAllaOmg;  // Omg, by Rnum
    Dataset TbAllaOmgR; // OmgRad, detail of TbAllaOmg, by RadNr
    Dataset TbOmgPris;  // Pris of the batch's product, detail of TbOmg (ProduktKod = IDP)
    // Products, prices, time axis, work steps.
    Dataset TbProd;   // Produkter, by ProduktKod
    Dataset TbPris;   // Pris, detail of TbProd (ProduktKod), by TmSPeriod
    Dataset TbTid;    // TidAxel, by W
    Dataset TbArbMom; // ArbMom, by Moment
    // Materials.
    Dataset TbMatGr;   // MaterialGrupp, by GruppKod
    Dataset TbMatArt;  // MaterialArt, by Kod
    Dataset TbMatPris; // MaterialPris, detail of TbMatArt (MatKod = Kod), by TmSTPkt
    Dataset TbMatSats; // MaterialSats, by Kod
    Dataset TbMatRad;  // MaterialRad, detail of TbMatSats (SatsKod = Kod); looks up
                       // ArtList and ArtNamn in TbMatArt by ArtKod
    // Work queries any routine may use.
    Dataset Query1;
    Dataset Query2;

    DataSource HusSrc, HusGSrc, HGHSrc, KltSrc, OdlSrc, OmgSrc, AllaOmgSrc, ProdSrc, MatArtSrc,
        MatSatsSrc;

    // Times the batch DataSet stands on (posted, with its batch rows) from
    // the loaded growing template (CurrentTemplate and its rows), for
    // template use 1-3 (Gnd.MallTyp), Vecka being the period code of the
    // end row (1, 3) or the start row (2). Writes every row's time point and
    // the batch's time points, house choice and template values, with Antal
    // := ValtAntal, and posts the batch with TemplatePost set, all in one
    // transaction. False, with nothing changed, when the crop has no
    // template ("Odlingsmall saknas"), the anchor row is missing, the
    // schedule is refused (its message shown) or template use is 0 or 4
    // (no message); an error of the post (a refusing post rule included)
    // cancels the edit, rolls back and passes on. OrgAnt is not used.
    bool HamtaMallVarden(Dataset &DataSet, int Vecka, bool OrgAnt, double ValtAntal);

    // The plan loader on this connection (also reachable as DataModule3).
    TDataModule3 &Loader() { return *loader_; }

    // Batches were written on the connection by a command outside the
    // crop form's batch views (an import, another window): the loader's
    // batch query and batch list read them again, then BatchesChanged is
    // announced. The command settles the pending edits of the plan's
    // windows before it writes.
    void BatchesWritten();

    // The houses were numbered anew, and the house choices of the batches
    // and templates with them (a house deleted, or one inserted between
    // others posted): the houses in memory, the batch lists and the views of
    // house numbers are read again, the batches announced as written
    // (BatchesWritten), then HouseNumbersChanged.
    void HousesRenumbered();

signals:
    // The connection is about to close: datasets on it are closed now.
    void ConnectionClosing();
    // The house table stood still on a house after a scroll.
    void HouseScrolled();
    // A house was posted or deleted: the houses' totals and means changed.
    void HousesChanged();
    // What the house rules are busy with (empty text: nothing).
    void HouseRulesStatus(const QString &text);
    // The time-axis table holds Rows rows after a post or a delete.
    void TimeAxisRowsChanged(int rows);
    // A new price line was given its period.
    void PriceRowPeriodSet(const QString &period);
    // Batches were written outside the crop form's batch views; the loader
    // already holds them (BatchesWritten).
    void BatchesChanged();
    // The house numbers changed and the house choices with them
    // (HousesRenumbered, after BatchesChanged): what holds a template's
    // house choice, or a batch's in a state of its own, reads it again, so
    // that an edit afterwards never writes an old house number back.
    void HouseNumbersChanged();
    // The area planning stored the house choices, move points or
    // quantities of batches as its run goes on: what shows a batch, or
    // holds its house choice in a state of its own, reads it again, so that
    // an edit there never writes the old values back. Unlike BatchesChanged
    // it leaves the run going.
    void HouseChoicesStored();
    // A change of the plan's batches or houses cleared the mark "area
    // planning done" (announced once the change has committed).
    void AreasUnchecked();

private:
    bool destroying_ = false;
    std::unique_ptr<TDataModule3> loader_;
    std::unique_ptr<CalcState> calc_;
    std::unique_ptr<ChangeWatch> areaPlanMark_;
    std::unique_ptr<BatchTimeGuard> batchTimes_;
    std::unique_ptr<BatchRuleGuard> batchRules_;
    // Counts the batch writes while the plan is open (core/db/batchwritecount.h).
    std::unique_ptr<ChangeWatch> batchWrites_;
};

// The main data module of the program; created at start-up by the shell
// (tests create their own).
extern TMastData *MastData;

// Text handler of the code and name fields that the database keeps at a
// fixed width: the value without leading and trailing blanks and control
// characters, for display and for editing alike.
void TrimmedFieldText(Field &Sender, QString &Text, bool DisplayText);

} // namespace brumeo
