#pragma once

// The batch builder: makes one new batch (a row of table Omg) as a copy of
// an existing batch or with defaults, gives it its batch rows, times it
// from the crop's growing template or shifts it, and stamps its identifier.
// The crop forms use it to create and copy batches, the sales import to
// create batches for sold products, the template printout for its dry
// runs.
//
// Making a batch (the callers own the batch limit, see InsertOmg, and the
// place in the batch order, OmgSeqPos):
//   1. OrgRecNum := the source batch's Recnum (0 for a default batch),
//      NyOmgNr := the new batch's number; PositionOn(OrgRecNum).
//   2. TbOmgK.Insert(); TbOmgK.Post(): the events fill and identify the row;
//      TbOmgK then stands on the new batch.
//   3. Batch rows: MakeNewOmgLines() for a copy, MakeDefaultOmgLines(n)
//      with the crop's number of work rows for a new batch.
//   4. Timing: HamtaMallVardenK(period, ...) when templates are used
//      (Gnd.MallTyp not 0), else HamtaVeckaK(steps).
// Callers that make several batches hold one transaction around them all.
//
// The template functions read the loaded template (CurrentTemplate and its
// rows, TDataModule3::LoadOdl) and the loaded time axis.

#include "core/db/maindatamodule.h"
#include "core/model/templateschedule.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace brumeo {

class TKData {
public:
    explicit TKData(TMastData &Mast);
    TKData(const TKData &) = delete;
    TKData &operator=(const TKData &) = delete;

    // Batches of table Omg by IDK and Rnum; holds the batch PositionOn
    // opened it on and the batches inserted since. Events: BeforeInsert,
    // AfterInsert and BeforePost below.
    Dataset TbOmgK;
    DataSource OmgKSrc;
    Dataset Query1;
    Dataset Query2;

    // The batch to copy (0: a batch with defaults) and the number OmgNr
    // the new batch gets.
    int OrgRecNum = 0;
    int NyOmgNr = 0;

    // The template dataset of each data view HamtaMallVardenK may name
    // ("MastData" is the main data module's TbOdl; the development-time
    // data modules add theirs). A view shown empty means the crop has no
    // template.
    std::map<QString, Dataset *> TemplateViews;

    // Normal number of plants (thousands) of a lane batch that spends Days
    // in the gutters and is harvested in the period HarvestPeriod (a period
    // code; the harvest days of a week or month count); set by the
    // line-production planning. Unset, asked for no days, or answering 0, a
    // line-production batch takes the quantity it is given.
    std::function<double(int Days, int HarvestPeriod)> LaneNormalPlants;

    // Development-time values (days) of the last schedule of template use
    // 4; 0 after any other.
    int UtvTid = 0;
    int TidIGro = 0;
    int UtvInnanRannor = 0;

    // Opens TbOmgK on the batch whose Recnum is given, freshly read, and
    // stands on it; false (TbOmgK empty) when there is none.
    bool PositionOn(int Recnum);

    // Times the current batch of TbOmgK from its crop's template, Vecka
    // being the period code of the template's end row (template use 1, 3,
    // 4: for 4 the harvest period) or start row (2). Fills the batch as the
    // main data module's HamtaMallVarden does and besides: the quantity
    // (ValtAntal; in line production the lane's normal quantity from the
    // development times, with UtvTid and BkTid), NoSoldTotalt and
    // NoSoldInPer from PlantsLeftPer1000, and the short move texts 1-3.
    // Rows and batch are written and the batch posted (TemplatePost set)
    // in one transaction.
    // False, nothing changed: the data view DataView shows no template, or
    // none is loaded ("Odlingsmall saknas"); the anchor row is missing;
    // the schedule is refused (its message); template use 0 (no message).
    // Template use 4 without a development-time row for the harvest week
    // shows "Utvecklingstidsrad saknas för skördevecka " + week and throws
    // SilentAbort: the whole operation that called the builder is
    // abandoned. OrgAnt is not used.
    bool HamtaMallVardenK(int Vecka, bool OrgAnt, double ValtAntal, const QString &DataView);

    // Dry runs for the period text VeckaTmS (nothing is written): the start
    // and delivery texts the template gives. Template use 1 and 3: start =
    // row 1 found by the search, delivery = VeckaTmS; 2: start = VeckaTmS,
    // delivery = the time point of the end row when it comes after the
    // start row, else empty. Template use 0 and 4 compute nothing and give
    // true. A missing template, anchor row or refused search shows its
    // message and gives false.
    // KollaMallVardenK: true when both texts equal StartVecka and LevVecka.
    bool KollaMallVardenK(const QString &VeckaTmS, const QString &StartVecka,
                          const QString &LevVecka);
    // KalkMallVardenK: sets StartVecka and LevVecka (unchanged on false).
    bool KalkMallVardenK(const QString &VeckaTmS, QString &StartVecka, QString &LevVecka);

    // Moves every time point of the current batch of TbOmgK and of its rows
    // tch periods along the axis and posts (ShiftBatchTimes); false, with
    // nothing changed, when a point would leave the axis.
    bool HamtaVeckaK(int tch);

    // Batch rows 1..ant for the current batch: RadNr = RefRad = i, the plan
    // start as time point.
    void MakeDefaultOmgLines(int ant);
    // Copies the rows of batch OrgRecNum to the current batch (RadNr, RefRad
    // and time point; not the house choice, outcome or picture).
    void MakeNewOmgLines();
    // The identifier of the current batch: short start "·" short end.
    QString FixOmgNameK() const;

    // Dataset events of TbOmgK.
    void TbOmgKBeforeInsert(Dataset &DataSet);
    void TbOmgKAfterInsert(Dataset &DataSet);
    void TbOmgKBeforePost(Dataset &DataSet);

private:
    bool TemplateMissing(const QString &DataView) const;
    // The dry run's start and delivery texts; false after its message.
    bool DryRun(const QString &VeckaTmS, QString &Start, QString &Delivery, bool &Computed);

    TMastData &mast_;
    // The values the next inserted batch takes (column, value), staged by
    // the before-insert event.
    std::vector<std::pair<QString, QVariant>> newBatchValues_;
};

// The batch builder of the program; created at start-up.
extern TKData *KData;

} // namespace brumeo
