#pragma once

// The plan loader: copies rows of the plan database into the in-memory plan
// model (core/model/planmodel.h). ReadAccessData loads an open plan: header, time
// axis, price tables, houses, and points the house-group filtered queries
// from which single batches and crops are read on demand at their rows (each
// reads them when first used). The name lists walk the
// whole plan. Nothing here writes to the database, except the upgrade of a
// plan of an earlier version (through the schema module) before its load.
//
// Current house group g: the trimmed Gnd.AktHusGrupp; "0" (or empty) means
// all groups. The group is always a bound parameter of the statements.
//
// Errors (a value that does not fit its field, a row number outside 1..60,
// more rows than a table holds) throw ModelError; the entries written so far
// stay, and the message reaches the user through the top-level handler.

#include "core/model/planmodel.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/writestamp.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace brumeo {

class FieldCache;
class SharedTexts;
class StatementRows;

// A load announces the plan's caption and whether the house-group button
// belongs on the main window as signals, which the shell connects.
class TDataModule3 : public QObject {
    Q_OBJECT

public:
    explicit TDataModule3(Connection &Conn);
    ~TDataModule3();
    TDataModule3(const TDataModule3 &) = delete;
    TDataModule3 &operator=(const TDataModule3 &) = delete;

    // ---- Datasets (static cursors on the plan's connection) ----
    Dataset ADOQuery1;    // every single-table load
    Dataset ADOQuery2;    // spare work query
    Dataset QueryOmg;     // batches of the current group, by Rnum
    Dataset QueryOmgRad;  // batch rows, by OmgRnum and RadNr
    Dataset QueryKlt;     // crops of the current group, by Rnum
    Dataset QueryArbRad;  // work rows, by IDK and RadNr
    Dataset QueryBelysn;  // lighting rows, by IDK and Vecka
    Dataset QueryPris;    // price rows, by ProduktKod and TmSPeriod
    Dataset QueryProd;    // products, by ProduktKod
    Dataset QueryMatRad;  // material rows, by SatsKod
    Dataset QueryMatPris; // material prices, by MatKod and TmSTPkt
    Dataset QueryOdl;     // templates, by IDK

    // ---- Plan loader ----
    // Full load of the open plan (header from PlanFile included); a plan of
    // an earlier version is upgraded first (DataModule2->CheckNyaTab).
    void ReadAccessData();
    // Caption and batch query of the full load only.
    void ReadAccessOmgData();
    void LoadTid();
    void LoadEAC();
    void LoadProcP();
    void LoadHus();
    // The house-group step of LoadHus (GruppYta and GruppSkala).
    void LoadAktHus();
    // PriceRowsProduct and the product's price rows.
    void LoadPri(const QString &IDP);
    // Work rows of a crop into CurrentWorkRows.
    void LoadArbRader(const QString &IDK);
    // Batch Og (its Rnum) of the current group with its rows, crop, work and
    // lighting rows, price rows, first and last time point and time class.
    // False when the batch is not in the current group's query: CurrentBatch
    // is then emptied (Recnum and RNum 0) and nothing else is read. Recnum,
    // when given, names the batch's own row among the rows of number Og
    // (lanes that number their batches each on its own share numbers);
    // otherwise the number's first row is read.
    bool ReadOmgR(int Og, std::int64_t Recnum = 0);
    // Growing template of crop IDK with its rows: the crop of house group
    // HGrupp when given, else of the current group; false after a message
    // box when it has no start row, no end row or (outside line production)
    // a row without development-time data, or when the crop has no
    // template.
    bool LoadOdl(const QString &IDK, const QString &HGrupp = QString());
    // Whether CurrentTemplate is the template of crop IDK of house group
    // HGrupp (keys compared as the loader compares them).
    static bool TemplateIsOf(const QString &HGrupp, const QString &IDK);
    // The house-choice slots a batch uses over all its phases.
    void OverforAllaHus(UsedHousesTyp &Till, const ValWeekNY &HVal, const QString &VF1,
                        const QString &VF2, const QString &VF3, const QString &VF4,
                        const QString &VF5) const;

    // ---- Crop readers ----
    // Crop with Rnum KG of the current group into CurrentCrop (no work or
    // lighting rows); false when it is not there (CurrentCrop unchanged).
    bool ReadKlt(int KG);
    // ReadKlt, then the crop's work rows.
    bool ReadKltR(int K);
    // Crop KltKod of the current group with its work rows (no lighting rows).
    void ReadKltIDK(const QString &KltKod);

    // ---- Name lists and lookups ----
    // BatchList of every batch of the plan (all groups), BatchRowList.
    void LoadOmgNames(bool Get = true);
    // For a writer of columns that BatchList neither holds nor classifies
    // its batches by (a run's results, the time axis's totals): the state
    // of the list's tables (Omg, OmgRad, TidAxel) when the list is current
    // now, none when it is not. Handed back to KeepBatchListThrough with
    // the rows of those tables the writer changed since, it keeps the list
    // current when no other row of them was written meanwhile.
    std::optional<WriteStamp> CurrentBatchListStamp();
    void KeepBatchListThrough(const WriteStamp &Before, std::int64_t RowsWritten);
    // LaneBatchList of the current group's batches, BatchRowList.
    void LoadMarvoOmgNames(bool Get = true);
    // LaneBatchList of the batches whose first-phase house row begins with
    // "1BK" (all batches when g is "0"), BatchRowList.
    void Load1BKOmgNames(bool Get = true);
    // The list of every batch and the lane's list share BatchRowList: a
    // list built since the given one read its own rows into it. Before a
    // calculation walks BatchList (LaneBatchList) with BatchRowList, these
    // build that list again, of the kind it was, when the rows are not its
    // own.
    void KeepBatchListRows();
    void KeepLaneBatchListRows();
    // CropList of the current group's crops.
    void LoadKltNames(bool Get = true);
    // ProductList of all products.
    void LoadPriNames(bool Get = true);
    // CropBatchIndex: the BatchList indices of crop IDK's batches.
    void FindKOmg(const QString &IDK);
    // Rnum of crop ID in CropList, 0 when it is not there.
    int FindKlt(const QString &ID) const;
    // Budget period bounds of a new plan from the plan start, and whether
    // its planning period is whole months; writes the header.
    void SetBudStart();
    // Forgets the crops and price rows kept from earlier reads and closes
    // the crop queries (each is read again from the plan when next asked
    // for): for the end of a run over every batch, whose crops and prices
    // the grower's next step rarely needs all of again.
    void ForgetKeptRows();
    // CurrentCrop, its rows and their counters are read again at the next
    // crop read, from the crops kept while their tables are unchanged (a
    // plan read again, a run's start): not every crop from the table.
    void ReadCropAfresh();
    // The work rows of the current crop as a calculation left them, the
    // values it stored in table ArbRad among them (AktAntal): the crop's
    // rows kept from earlier reads take them, so that the crop read again
    // shows what was stored.
    void KeepCurrentWorkRows();
    // Forgets everything read of the plan that closes: the kept rows, the
    // batch and crop name lists with their batch rows, the current batch,
    // crop and template, and the texts the model shared.
    void ForgetPlan();

    // ---- Record readers (on the open queries) ----
    // The time axis from the rows of the axis table, in period order.
    void ReadTidRows(StatementRows &Rows);
    void ReadEAPrisRows(StatementRows &Rows);
    void ReadProcPrisRows(StatementRows &Rows);
    // The houses of Rows into Houses; false, with Houses unchanged, when
    // there are more than the model holds.
    bool ReadHusRows(StatementRows &Rows);
    // False when batch Og is not among the batches of QueryOmg's house
    // group (read from the table, not from the query's rows).
    bool ReadOmgRecord(int Og, std::int64_t Recnum = 0);
    void ReadOmgRadRows();
    // The rows of the first Count batches of List into BatchRowList, in one
    // pass over the batch rows that Where (empty, or a condition on table
    // OmgRad with Params) selects, in the order of the batch-row query.
    void ReadNameListRows(const IndexedArray<BatchListType, 0, MaxBatchEntries> &List, int Count,
                          const QString &Where, const SqlParams &Params);
    void ReadKltRecord();
    // Written, when given, receives each work row written with its number.
    void ReadArbRadRows(const QString &IDK,
                        std::vector<std::pair<int, WorkRowType>> *Written = nullptr);
    void ReadBelysnRows(const QString &IDK);
    void ReadKltByCode(const QString &IDK);
    // The crop IDK of Group with its work rows (also into WorkRows) and
    // lighting rows, read by their key from the tables; false when it is to
    // be looked for in the crop queries.
    bool ReadCropByKey(const QString &IDK, const QString &Group,
                       std::vector<std::pair<int, WorkRowType>> &WorkRows);
    void ReadOdlRecord(const QString &IDK, const QString &HGrupp = QString());
    void ReadOdlRadRows(int OdlRnum);
    void ReadPrisRows(const QString &IDP);

signals:
    // The main window's caption for the loaded plan (PlanCaption).
    void MainCaptionChanged(const QString &caption);
    // Whether the main window shows its house-group button.
    void HouseGroupButtonShown(bool visible);

private:
    enum class BatchListKind { All, Group, Nursery };
    void BuildBatchList(BatchListKind Kind);
    // The list whose rows BatchRowList holds (none while a list is being
    // built), and the kind of LaneBatchList.
    std::optional<BatchListKind> rowsOf_;
    BatchListKind laneKind_ = BatchListKind::Group;
    // Points Q at the rows of Table in the current group, in Order, to be
    // read when first used, unless it already shows what its table holds.
    void PrepareGroupQuery(Dataset &Q, const QString &Table, const QString &Order);
    // Q, a query of Table alone, is read again when next used unless it
    // already shows what the table holds.
    void PrepareTableQuery(Dataset &Q, const QString &Table);
    void SetMainCaption();
    // Counter Entry from the rows of Table in the current group: their
    // number and largest Rnum (none without an Rnum).
    void CountGroupRows(const QString &Table, int Entry);
    // Points QueryOmg at the batches of the current group, to be read when a
    // batch is first read, and sets the batch counters from the table.
    void PrepareBatchQuery();
    // Group of the crop a crop-code reader works on: the batch's or crop's
    // own group when known, so that the rows of one crop code in two house
    // groups never mix.
    QString CropGroupFor(const QString &IDK) const;

    // The field lookups of each of the loader's datasets.
    FieldCache &Fields(Dataset &Q);
    std::unordered_map<const Dataset *, std::unique_ptr<FieldCache>> fieldCaches_;

    // Crops (with work and lighting rows) read before, by their key, kept
    // while their tables and the crop queries are unchanged and nobody else
    // has changed KltCacheKey; price rows read before, by product, kept
    // while table Pris is unchanged: consecutive batches of different crops
    // and products read each crop and price list once.
    struct ReadCache;
    std::unique_ptr<ReadCache> readCache_;

    QString cropGroup_;    // group of the crop being read by ReadOmgR
    int loadedHouses_ = 0; // houses in Houses from the last house load
    // The block of batch rows the last name list was read into, and how many
    // entries of BatchRowList it was given to: the next list reads into it
    // again when nothing else holds it (its memory is backed already).
    std::shared_ptr<BatchRowSlots::Block> rowBlock_;
    int rowBlockEntries_ = 0;
    // The repeated texts of the plans loaded (period texts and codes), read
    // once and shared by the time axis, the batch list and the batches'
    // rows.
    std::unique_ptr<SharedTexts> texts_;
};

// The plan loader of the open plan (owned by MastData).
extern TDataModule3 *DataModule3;

// The current house group: the trimmed Gnd.AktHusGrupp, "0" when empty.
QString CurrentHouseGroup();
// True when the entry belongs to the current house group (always for "0").
bool InCurrentGroup(const BatchListType &Entry);
// A crop's key (house group and code) as one text, the two parts trimmed
// and case-folded as the loader compares keys: equal for the rows of one
// crop, different for two groups' crops of one code.
QString CropKeyText(const QString &HGrupp, const QString &IDK);
// The BatchList indices (1..BatchCount) of the current group's batches, in
// list order. Read each batch by its own row, ReadOmgR(BatchList[i].Rnum,
// BatchList[i].Recnum): two lanes may number their batches alike.
std::vector<int> CurrentGroupBatches();

} // namespace brumeo
