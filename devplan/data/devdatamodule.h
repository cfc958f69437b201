#pragma once

// The development-time data modules: TMarvoData behind the line-production
// planning form, TLpData behind the LP planning form. Each holds the
// datasets its form edits, on the main data module's connection, wired
// master to detail on the crop's key (HGrupp, IDK):
//
//   TbKlt ─┬─ TbOmg ── TbOmgR          (the crop's batches and their rows)
//          ├─ TbArbRad, TbOdl ── TbOdlR, TbUtvTid ── TbUtvTidRad
//   TBHusOmg ── TbHusOmgR              (the lane's batches)
//   TbOmg ── TbOmgPris                 (prices of the batch's product)
//   TMarvoData only: TbProd ── TBVeckoProd, AntPerBrattQuery
//
// Nothing is opened at creation: OpenLane opens every dataset on a lane
// (house group; "0" is every house) and CloseAll closes them; the planning
// forms call them when they are shown and hidden, and the plan's closing
// must close them before the connection goes. Each table is read once on
// opening, the batch views with the statement of the form's batch filter;
// the prices hold the price rows of the current crop's products only (read
// again when another crop becomes current), not every product's.
//
// Calculated fields of both batch views: Rad, Brickor, LPBrickor,
// MinBrickor, MaxBrickor (tray texts), Startdat, Slutdat (" 5 feb"),
// Startdag, Slutdag ("mån-6"), MallTid (and BkMall in TMarvoData: the
// development time and the days before the gutters of the batch's harvest
// week). The batch rows add Sell, PlanSkord and Text and look up Mom,
// KltSkord and KltAktAnt in the crop's work rows.
//
// Results the windows and charts read stay in the plan's calculation state
// (Mast.Calc().Lane): the lane's products, the weekly sales and prognosis,
// the development-time matrix, and each module's development-time rows of
// one crop. Changes the forms show are announced as signals; the modules
// call no window, so they work with no form open.
//
// Rules of crops, templates and batches (inserts, posts, deletes) are
// attached by devplan/rules; the development-time table rules, the crop
// scroll and the lane view's open are attached here.

#include "core/db/maindatamodule.h"
#include "core/model/laneresults.h"
#include "crops/rules/cropformrules.h"
#include "devplan/data/planningform.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace brumeo {

enum class DevModuleKind { LineProduction, Lp };

class TDevData : public QObject {
    Q_OBJECT

public:
    TDevData(TMastData &Mast, DevModuleKind Kind);
    ~TDevData() override;
    TDevData(const TDevData &) = delete;
    TDevData &operator=(const TDevData &) = delete;

    DevModuleKind Kind() const { return kind_; }
    bool IsLineProduction() const { return kind_ == DevModuleKind::LineProduction; }
    TMastData &Mast() const { return mast_; }
    Connection &Conn() const { return mast_.ADOConn; }
    LaneResults &Lane() const { return mast_.Calc().Lane; }
    // This module's development-time rows of one crop.
    DevTimeCache &UtvCache() const;

    // The planning form the rules ask (a form that answers as cancelled
    // and shows nothing while none is registered). Form may be null.
    void SetForm(PlanningFormQuestions *Form) { form_ = Form; }
    PlanningFormQuestions &Form() { return form_ ? *form_ : noForm_; }

    Dataset TbKlt;       // crops of the lane, by Rnum
    Dataset TbOmg;       // the crop's batches, by IDK and Rnum
    Dataset TBHusOmg;    // the lane's batches, by Rnum
    Dataset TbOmgR;      // rows of TbOmg's batch, by RadNr
    Dataset TbHusOmgR;   // rows of TBHusOmg's batch, by RadNr
    Dataset TbArbRad;    // the crop's work rows, by RadNr
    Dataset TbOdl;       // the crop's growing template
    Dataset TbOdlR;      // its rows, by RadNr
    Dataset TbOmgPris;   // prices of the crop's products, by product and period
    Dataset TbUtvTid;    // the crop's development-time header
    Dataset TbUtvTidRad; // its rows, by harvest week
    Dataset Query1, Query2, Query3;
    DataSource KltSrc, OmgSrc, OmgRSrc, ArbRadSrc, OdlSrc, OdlRSrc, OmgPrisSrc, UtvTidSrc,
        UtvTidRadSrc, HusOmgSrc, HusOmgRSrc;

    // The module's datasets, details before their masters.
    virtual std::vector<Dataset *> Datasets();
    // What OpenLane reads of the lane's batches (both views) and of its
    // development-time rows; an empty statement reads every one of the lane.
    struct LaneStatements {
        FilterStatement Batches, DevRows;
    };
    // Opens every dataset on lane Lane: the lane's crops and batches (every
    // crop and batch for "0"), the rows of the current ones.
    virtual void OpenLane(const QString &Lane, const LaneStatements &Statements = {});
    // Closes every dataset (a pending edit is dropped).
    void CloseAll();
    // The batches and their rows are each shown in two views (the crop's
    // and the lane's): a row posted through one is read again, alone, into
    // the other, so that each page of the window shows what was stored.
    void ShowPostedInOtherView(Dataset &Posted);

    // ---- Module state ----------------------------------------------------
    // The crop copy or the fetch from another lane re-queries the views:
    // no calculated fields, no batch identifier stamped.
    bool OmgKopierar = false;
    // Batch scrolls are not followed.
    bool OmgScrollStopp = false;
    // False while the lane view itself moves the crop dataset.
    bool KltScrollFromLane = false;
    // The insert button of a planning navigator was pressed; the next batch
    // insert consumes it. Without it an insert from the batch grid (by
    // keyboard) is refused.
    bool NavigatorInsert = false;
    // A new crop is being stored with its rows (its after-insert rule runs):
    // nothing is told of it while it is being made.
    bool MakingCrop = false;
    // Quantities a planning command (a tray step, a copy to the next row)
    // put into the batch being edited, by field: they are thousands of
    // plants already, so its post turns none of them from trays into
    // plants. The batch post empties it.
    std::map<QString, double> CommandQuantities;
    // Line production: plants left of 1000 after the wastage of the
    // current crop's work rows (also handed to the general batch builder).
    double AlivePer1000 = 1000;

    // ---- Development-time rows of the batch fields ----------------------
    // Reads the rows of crop (HGrupp, IDK) from the plan start's week into
    // this module's cache, where they stay until it is forgotten; the
    // searches then go to this crop.
    void FetchMallMat(const QString &HGrupp, const QString &IDK);
    // UtvTid of the cached row of harvest week Week ("YYYY-WW") and its
    // UtvInnanRannor in BkMall; 0 and 0 when the week has no row. Searched
    // from the row found last.
    int FindUtvCacheRow(const QString &Week, int *BkMall = nullptr);
    // The development times changed: the next calculation reloads them.
    void ForgetUtvCache() { UtvCache().Clear(); }

    // ---- Crop ------------------------------------------------------------
    // A crop was stored or made, and with it perhaps its plants per tray:
    // the batch views' tray columns are worked out again.
    virtual void TraySizesChanged();
    // House choices were written elsewhere (the main data module's
    // HouseNumbersChanged after a renumbering of the houses, its
    // HouseChoicesStored from the area planning): the batch views and the
    // template read their house choices again, each staying on its row, and
    // the planning form shows the batch's and the template's house rows
    // from them, so that a move typed afterwards keeps the houses the other
    // phases name.
    void ShowChangedHouseChoices();
    // Announces whether the work-row grid shows its "st/m2" column for the
    // current crop's type (shown for 1, 5, 7, hidden for 2, 3, 4, 6).
    void SetWorkRows();
    // The market-minimum proposal beside the template's field:
    // "(Lämpligt antal: " + SimLPLowBound * AntPerBratt / 1000 + ")", both
    // whole numbers; empty otherwise.
    QString MarketMinHint() const;

    // ---- Weekly sales ----------------------------------------------------
    // Sold quantity (Antal * NoSoldTotalt) of each lane product per sales
    // week, from the batches ending within the plan: Lane().WeeklySales.
    void KalkVeckoSalj();
    // Sales prognosis of each lane product per sales week from VeckoProd:
    // Lane().WeeklySalesProg.
    void FetchSalesProg();

    // ---- Development-time tables ----------------------------------------
    // Inserts one development-time row for the current crop of TbKlt:
    // harvest week TmSTid ("YYYY-WW"), iFirstDay the day of the year of its
    // Monday, every time 0.
    void MakeUtvTidRad(const QString &TmSTid, int iFirstDay);
    // The week of the row an insert into the development-time rows adds
    // where TbUtvTidRad stands now: the table's first week when it has no
    // row, the week after the current one past the end, the week before it
    // otherwise; empty without a table.
    QString DevRowWeekToInsert() const;
    // The planning form was activated: "Ska nya rader skapas?" is asked
    // again before the next row is appended.
    void ClearNewRowsConfirmed() { newRowsConfirmed_ = false; }
    // A crop figure the development-time matrix needs and misses (the
    // gutter house "HusID", "HalPerRanna", "AntPerBratt", or rows of the
    // table: "UtvTidRad", "TidIRannor") is told once for a crop (Crop: its
    // lane and code) until the matrix is worked out whole, or until the
    // grower comes back to the window (ClearCropFigureWarning).
    // True when the message is due now.
    bool CropFigureWarningDue(const QString &Crop, const QString &FieldName);
    void CropFiguresFound() { cropFigureWarned_.clear(); }
    void ClearCropFigureWarning() { cropFigureWarned_.clear(); }

signals:
    // The current crop's template proposes this maximum LP increase
    // ("(Lämpligt antal: ...)", empty when it cannot be computed).
    void MaxIncreaseHintChanged(const QString &Text);
    // The market-minimum proposal (MarketMinHint) changed.
    void MarketMinHintChanged(const QString &Text);
    // The crop's gutter house: its gutter count and net area as texts
    // (both empty when the crop names no known house).
    void GutterHouseShown(const QString &Gutters, const QString &NetArea);
    // The work-row grid's "st/m2" column is shown or hidden.
    void WorkRowAreaColumnVisible(bool Visible);
    // The crop dataset stands on another crop (after the module's own
    // steps): a visible LP set-up diagram is to be recomputed.
    void CropScrolled();
    // The development-time rows were rewritten.
    void DevTimeRowsChanged();
    // The development-time rows stand on another row, the current row's week
    // changed, or a posted row took its place among them by week (the week
    // an insert adds changed).
    void DevRowShown();
    // A batch over Start..Slut of product IDP was inserted, changed in
    // quantity or scrolled to: the lane's area use and the visible lane
    // charts are to be brought up to date (Recomputed: the lane batch list
    // was rebuilt and the area use must be recomputed first).
    void LaneBatchShown(const QString &Start, const QString &Slut, const QString &IDP,
                        bool Recomputed);
    // Batches were inserted or deleted: the lane's area use is recomputed.
    void LaneBatchesChanged();
    // A new batch is inserted and both batch views stand on it.
    void BatchInserted();
    // A new crop was inserted: its code is typed next.
    void CropInserted();
    // The current crop misses the figure of its field FieldName (the gutter
    // house "HusID", "HalPerRanna", "AntPerBratt"): the grower was told so
    // and sets it next.
    void CropFieldMissing(const QString &FieldName);
    // What the rules are busy with (empty text: nothing).
    void StatusChanged(const QString &Text);

protected:
    // Plants per tray of a batch's crop; null when the crop has none.
    virtual QVariant PlantsPerTray(const Dataset &Batch);
    void TbKltAfterScroll(Dataset &Klt);
    void TBHusOmgAfterOpen(Dataset &HusOmg);
    void TbOmgCalcFields(Dataset &Batch);
    void OmgRowCalcFields(Dataset &Rows, Dataset &Batch);

private:
    // TbOmgPris holds the price rows of the products of the current crop's
    // batches and of the current batch's (typed) product; read again only
    // when the crop is another or the batch's product is not among them.
    void followCropPrices();
    void FillWeeklyTable(std::vector<WeeklySalesRow> &Table, const QString &Sql,
                         const QString &From, const QString &To,
                         const std::function<void(Statement &, WeeklySalesRow &)> &Add);
    void setUpDatasets();
    void attachDevTimeRules();
    void utvTidBeforeInsert(Dataset &UtvTid);
    void utvTidAfterInsert(Dataset &UtvTid);
    void utvTidRadBeforeInsert(Dataset &Rows);
    void utvTidRadAfterInsert(Dataset &Rows);
    void utvTidRadBeforePost(Dataset &Rows);
    void utvTidRadBeforeDelete(Dataset &Rows);
    void utvTidRadAfterDelete(Dataset &Rows);
    void utvTidRadAfterPost(Dataset &Rows);
    void DevRowsChanged();
    // The week text of the first row of an empty development-time table.
    QString firstTableWeek() const;

    TMastData &mast_;
    DevModuleKind kind_;
    PlanningFormQuestions *form_ = nullptr;
    PlanningFormQuestions noForm_;
    QString lane_;
    QString pricesCrop_;           // the crop whose products' prices TbOmgPris holds
    QSet<QString> pricesProducts_; // those products, folded to lower case
    // The pending header or row of a development-time insert.
    QString pendingHGrupp_, pendingIDK_, pendingWeek_;
    int pendingTimes_[4] = {0, 0, 0, 0}; // UtvTid, TidIGro, UtvInnanRannor, TidIBK
    bool newRowsConfirmed_ = false;
    bool deletedAtEnd_ = false;
    QString cropFigureWarned_;
};

class TMarvoData : public TDevData {
    Q_OBJECT

public:
    explicit TMarvoData(TMastData &Mast);

    Dataset TbProd;           // products, by code
    Dataset TBVeckoProd;      // the product's weekly rows, by week
    Dataset AntPerBrattQuery; // plants per tray of the lane's crops
    DataSource ProdSrc, VeckoProdSrc;

    std::vector<Dataset *> Datasets() override;
    void OpenLane(const QString &Lane, const LaneStatements &Statements = {}) override;
    // The lane's plants per tray are read again first.
    void TraySizesChanged() override;

protected:
    QVariant PlantsPerTray(const Dataset &Batch) override;
};

class TLpData : public TDevData {
    Q_OBJECT

public:
    explicit TLpData(TMastData &Mast);
};

// The modules of the program, made at start-up by the shell on the main
// data module's connection and closed with the plan (tests make their own).
extern TMarvoData *MarvoData;
extern TLpData *LpData;

} // namespace brumeo
