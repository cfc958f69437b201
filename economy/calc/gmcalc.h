#pragma once

// The gross-margin engine: computes one batch of the open plan period by
// period from its crop, work rows, batch rows, the time axis and the price
// tables, leaves the per-period series in the calculation state's GMResult
// and the batch's result fields in CurrentBatch, and stores the result
// columns of table Omg when they changed. The runs compute every batch (or
// the chosen ones) of the current house group, book their area into the
// per-house tables when the area planning is done, and sum the plan totals.
//
// The engine shows no window. Messages, questions and the status line go
// through the installed UserNotices (core/messages.h); a calculation that
// finds inconsistent data shows its message and stops the whole operation
// with SilentAbort. A run's database writes are one transaction: a run that
// stops leaves the stored results as they were before it. The runs over
// the batches (InKalk, InKalkValda, InKalkOch) write the plan header with
// the sums and marks of their results in that same change.
//
// One object serves one operation on one calculation state:
//     TGMCalc1 calc(MastData->Calc());
//     calc.InKalk(Period);
// It reads the plan through DataModule3 and writes on its connection.

#include "area/calc/overfullperiods.h"
#include "core/model/gmresult.h"
#include "core/model/missingprices.h"
#include "core/model/planmodel.h"
#include "platform/db/connection.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace brumeo {

struct CalcState;
class TDataModule3;

class TGMCalc1 {
public:
    explicit TGMCalc1(CalcState &State);
    TGMCalc1(CalcState &State, TDataModule3 &Loader, Connection &Conn);
    TGMCalc1(const TGMCalc1 &) = delete;
    TGMCalc1 &operator=(const TGMCalc1 &) = delete;
    // Tells the batches that did not fit their houses and are not told yet
    // (see ReportOverfull), unless an exception is on its way.
    ~TGMCalc1();

    // ---- One batch ----
    // Batch Og (its Rnum) of the current house group; Recnum, when given,
    // names the batch's own row among those of that number (lanes that
    // number their batches each on its own share numbers), otherwise the
    // number's first row is computed. Period: the results
    // cover only the plan periods and the opening and closing stock values
    // are computed; otherwise the whole batch. TidOK false: a batch row has
    // no time point on the axis (nothing computed, nothing stored; the rows
    // are named in one message, or with a run's refused batches); PrisOK
    // false: a sales price was missing; SkordOK: a work row harvests.
    // A batch longer than 320 periods, or one without work rows whose start
    // is off the time axis, is refused with its name: the message and
    // SilentAbort when computed alone; inside a run the run goes on and
    // names the refused batches in one message at its end.
    void CalcOne(int Og, bool Period, bool &TidOK, bool &PrisOK, bool &SkordOK,
                 std::int64_t Recnum = 0);
    // CalcOne of batch OmgNrInt over the whole batch, in its own
    // transaction; no status line, no totals, no flags; Recnum as for
    // CalcOne. True when the
    // batch was computed; false when a row of it has no time point on the
    // axis (told, as CalcOne tells it).
    bool MakeCalc(int OmgNrInt, std::int64_t Recnum = 0);
    // Rows of the batch tables that the results stored by CalcOne changed
    // since the engine was made (since the start of its last run): for a
    // caller that computes batches one by one and keeps the batch list
    // through them (TDataModule3::KeepBatchListThrough).
    std::int64_t BatchRowsWritten() const { return batchRowsWritten_; }

    // ---- Runs ----
    // Every batch of the current house group.
    void InKalk(bool Period);
    // The batches whose product (PrProdukt) or crop is chosen.
    void InKalkValda(bool Period, bool PrProdukt);
    // The batches whose product and crop are both chosen.
    void InKalkOch(bool Period);
    // Labour hours, labour cost and heat of all (PrAlla) or the chosen
    // batches added to the time axis, the empty-area fuel computed, and the
    // budget periods stored in table TidAxel. Always true.
    bool TidMatBer(bool Period, bool PrProdukt, bool PrAlla);
    // Every batch of the current house group computed over its whole life,
    // running batches first, as the runs compute them: the per-house tables
    // are emptied first and filled by the batches. Booked(i) follows each
    // batch whose time points are on the axis, while CurrentBatch,
    // CurrentCrop with its work rows and the result block hold it (i: its
    // BatchList index). Batches longer than 320 periods are left out and
    // named in one message at the end. The stored results of the batches
    // are one transaction: a walk stopped by a batch stores none of them.
    void ForEachBatch(const std::function<void(int ListIndex)> &Booked);
    // Called by the runs above (InKalk, InKalkValda, InKalkOch) with each
    // batch computed and stored (ListIndex: its BatchList index), while
    // CurrentBatch holds it with its results: a report takes them from here
    // instead of reading back what the run has just written.
    std::function<void(int ListIndex)> Computed;
    // Set by a caller that counts the batches' income (the budget, the
    // economic printouts): the runs above and ForEachBatch end by naming,
    // in one message, each product whose sales lack a price for some
    // periods, with those periods (the batch's income then counts as 0,
    // GMResult.PricesMissing).
    bool TellMissingPrices = false;

    // ---- Steps, also used on their own ----
    // Plants alive per work row of CurrentCrop (AktAntal) and
    // CurrentBatch.StartAnt; changed values are stored at once.
    void CalcAntIHus();
    // CurrentBatch.RelAvk, the batch's yield sum; refuses a batch whose end
    // lies before its first row or whose start lies after its last row.
    void CalcRelAvk();
    // Cost of one unit of material set Sats at period text Tp.
    double CalcCost(const QString &Sats, const QString &Tp);
    // Lighting hours, CO2 hours and CO2 level of CurrentBatch at time-axis
    // index T.
    void BelCO2Tim(int T, double &BelTim, double &CO2Tim, double &CO2Level) const;

private:
    // CurrentBatch as the grower finds it in a message: its crop code and
    // identifier, the code with its lane where another lane shares it.
    QString BatchName() const;
    struct MaterialRow {
        QString ArtKod;
        double ArtAntal = 0;
    };
    struct MaterialPrice {
        QString TmSTPkt;
        double Pris = 0;
    };
    enum class Choice { All, Products, Crops, Both };

    void ForgetLoadedCrop();
    void LoadBatch(int Og, std::int64_t Recnum);
    void SetWindow();
    void ClearResults();
    bool CheckTimePoints();
    void CalcAreaFuel(int Tp);
    void CalcAreaFuelInHouse(int Tp);
    void BookRows(int Tp, bool InHouse);
    void RowLabour();
    void SalesValue(bool &PrisOK, bool &SkordOK);
    void StartCosts();
    void SalesCosts();
    void SpreadCO2Cost();
    void NetOutlay();
    void SoldQuantities();
    void SumResults(bool Period);
    void WriteBack();
    void StoreStartAnt();
    // The results known to stand in the database, checked at the start of
    // an operation (emptied when the database may have changed since) and
    // marked true for the database as the committed operation left it.
    void CheckStoredResults();
    void KeepStoredResults();

    int FirstSlot(int p) const;
    int ProcPrisRowOfPeriod(const QString &Period);
    double Divide(double a, double b);
    void LoadMaterials();
    void ShowOnce(const QString &Text, bool ErrorBox);

    void Run(bool Period, Choice How, bool PrProdukt, bool TimeTotals);
    void PrepareRun();
    // CalcOne of each batch of Batches (BatchList indices) that Take
    // accepts, running batches first; Done(i, TidOK) after each one.
    void Walk(const std::vector<int> &Batches, bool Period,
              const std::function<bool(const BatchListType &)> &Take,
              const std::function<void(int ListIndex, bool TidOK)> &Done);
    bool Chosen(const BatchListType &Entry, Choice How, bool PrProdukt) const;
    void ReportRefused() const;
    // The batches whose area did not fit the houses chosen for them, each
    // once with its periods, in one box: at the end of a run, of MakeCalc,
    // and, for batches computed one by one with CalcOne, when the engine
    // object ends.
    void ReportOverfull();
    void ReportMissingPrices();

    CalcState &state_;
    TDataModule3 &loader_;
    Connection &conn_;
    std::optional<Statement> writeBack_, storeAktAntal_, storeStartAnt_;
    // Rows of table Omg changed by the two batch statements above, which
    // write only columns the batch list does not hold.
    std::int64_t batchRowsWritten_ = 0;
    bool deferStartAnt_ = false;
    bool storedChecked_ = false;
    int dirtySpan_ = GMSeries::high(); // series positions that may hold values

    // Window of the batch being computed (time-axis indexes, 0 = off axis).
    int first_ = 0, last_ = 0; // first and last period of the batch
    int s_ = 0, e_ = 0;        // TmSStart and TmSSlut
    int p0_ = 0, p1_ = 0;      // first and last plan period
    int cropHouse_ = 0;        // house of the crop's HusID
    double f_ = 1.0;           // 100 / Utfall for crop type 8
    int procCursor_ = 1;
    bool inRun_ = false;

    bool materialsLoaded_ = false;
    QHash<QString, std::vector<MaterialRow>> sets_;
    QHash<QString, std::vector<MaterialPrice>> prices_;
    QHash<QString, bool> shown_;
    bool zeroReported_ = false;
    QStringList refused_;
    OverfullPeriods overfull_;
    MissingPrices missingPrices_;
    QHash<QString, bool> chosenProducts_, chosenCrops_;
};

} // namespace brumeo
