// Gross-margin runs over the batches of the current house group: all of
// them or those of the chosen products or crops, with the plan totals, and
// the labour and fuel totals on the time axis.
#include "economy/calc/gmcalc.h"

#include "core/messages.h"
#include "core/model/calchelpers.h"
#include "core/model/calcstate.h"
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "economy/calc/budgetstore.h"
#include "economy/calc/gmsteps.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/notify/usernotices.h"

#include <QElapsedTimer>

namespace brumeo {

namespace {

// The status line shows the batch being computed, at most every so many
// milliseconds: a whole-plan run must not wait for thousands of repaints.
constexpr int kStatusInterval = 100;

// The first list entry of each key and whether it is chosen: a product by
// its code, a crop by its house group and code (each lane's crop of one
// code chosen on its own).
template <class List, class CodeFn>
QHash<QString, bool> ChosenCodes(const List &Entries, int Count, CodeFn Code)
{
    QHash<QString, bool> chosen;
    for (int i = 1; i <= Count; ++i)
        if (!chosen.contains(Code(Entries[i])))
            chosen.insert(Code(Entries[i]), Entries[i].ValdMark == u'X');
    return chosen;
}

} // namespace

void TGMCalc1::InKalk(bool Period)
{
    Run(Period, Choice::All, false, false);
}

void TGMCalc1::InKalkValda(bool Period, bool PrProdukt)
{
    Run(Period, PrProdukt ? Choice::Products : Choice::Crops, PrProdukt, false);
}

void TGMCalc1::InKalkOch(bool Period)
{
    Run(Period, Choice::Both, false, false);
}

bool TGMCalc1::TidMatBer(bool Period, bool PrProdukt, bool PrAlla)
{
    const Choice how = PrAlla ? Choice::All : PrProdukt ? Choice::Products : Choice::Crops;
    Run(Period, how, PrProdukt, true);
    return true;
}

bool TGMCalc1::Chosen(const BatchListType &Entry, Choice How, bool PrProdukt) const
{
    auto product = [&] { return chosenProducts_.value(Entry.IDP, false); };
    auto crop = [&] { return chosenCrops_.value(CropKeyText(Entry.HGrupp, Entry.IDK), false); };
    switch (How) {
    case Choice::All:
        return true;
    case Choice::Products:
    case Choice::Crops:
        return PrProdukt ? product() : crop();
    case Choice::Both:
        return product() && crop();
    }
    return false;
}

void TGMCalc1::PrepareRun()
{
    CheckStoredResults();
    ForgetLoadedCrop();
    overfull_.Clear();
    missingPrices_.Clear();
    ClearHouseAreaArrays(state_);
    ClearHouseAreaArrays2(state_);
    // The batch lists of the houses describe the bookings just cleared: kept,
    // every run would add each batch again.
    ClearHouseBatchViews(state_);
    loader_.LoadOmgNames(true);
}

void TGMCalc1::Walk(const std::vector<int> &Batches, bool Period,
                    const std::function<bool(const BatchListType &)> &Take,
                    const std::function<void(int ListIndex, bool TidOK)> &Done)
{
    // The run writes only the batches' results, which the batch list does
    // not hold: the list stays current through them.
    const std::optional<WriteStamp> listBefore = loader_.CurrentBatchListStamp();
    batchRowsWritten_ = 0;
    inRun_ = true;
    try {
        for (const bool runningFirst : {true, false})
            for (const int i : Batches) {
                const BatchListType &entry = BatchList[i];
                if ((entry.Status < 4) != runningFirst || !Take(entry))
                    continue;
                bool tidOK = false, prisOK = false, skordOK = false;
                try {
                    CalcOne(entry.Rnum, Period, tidOK, prisOK, skordOK, entry.Recnum);
                } catch (const BatchRefused &refused) {
                    refused_ << refused.Text;
                    continue;
                }
                Done(i, tidOK);
            }
    } catch (...) {
        inRun_ = false;
        throw;
    }
    inRun_ = false;
    if (listBefore)
        loader_.KeepBatchListThrough(*listBefore, batchRowsWritten_);
}

void TGMCalc1::ForEachBatch(const std::function<void(int ListIndex)> &Booked)
{
    // The results of all batches are stored together or not at all (inside
    // a caller's transaction this is a savepoint of it).
    Transaction tx(conn_);
    PrepareRun();
    Walk(
        CurrentGroupBatches(), false, [](const BatchListType &) { return true; },
        [&Booked](int i, bool tidOK) {
            if (tidOK)
                Booked(i);
        });
    tx.commit();
    KeepStoredResults();
    ReportRefused();
    ReportOverfull();
    ReportMissingPrices();
}

void TGMCalc1::Run(bool Period, Choice How, bool PrProdukt, bool TimeTotals)
{
    BusySpell busy;
    Transaction tx(conn_);
    AxisTotals totals;
    if (TimeTotals)
        totals.Clear();
    PrepareRun();
    chosenProducts_ = ChosenCodes(ProductList, std::min<int>(Gnd.GN[kGNProducts].N, MaxProducts),
                                  [](const ProductListType &p) { return p.ProduktKod; });
    chosenCrops_ = ChosenCodes(CropList, std::min(CropCount, MaxBatchEntries),
                               [](const CropListType &c) { return CropKeyText(c.HGrupp, c.IDK); });
    if (!TimeTotals)
        Gnd.SumIngLager = Gnd.SumUtgLager = Gnd.SumAntal = 0;

    const std::vector<int> batches = CurrentGroupBatches();
    QElapsedTimer sinceStatus;
    sinceStatus.start();
    bool firstStatus = true;
    int done = 0;
    const auto chosen = [&](const BatchListType &entry) { return Chosen(entry, How, PrProdukt); };
    Walk(batches, Period, chosen, [&](int i, bool tidOK) {
        if (tidOK && Computed)
            Computed(i);
        ++done;
        const OmgType &b = CurrentBatch;
        const bool shows = !TimeTotals || b.Antal > 0;
        if (shows && (firstStatus || sinceStatus.elapsed() >= kStatusInterval)) {
            firstStatus = false;
            sinceStatus.restart();
            if (TimeTotals)
                ShowStatus(TxtKultur + QStringLiteral(" ") + QString::number(done)
                           + QStringLiteral(" ") + TxtAv + QString::number(batches.size())
                           + QStringLiteral(": ") + b.IDK + QStringLiteral(" ") + b.ID);
            else
                ShowStatus(QStringLiteral("Beräknar bidragskalkylen för ") + b.IDK.trimmed()
                           + QLatin1Char(' ') + b.ID.trimmed());
        }
        if (TimeTotals) {
            if (b.Antal > 0)
                totals.Add(state_.GMResult, b.Antal);
            return;
        }
        Gnd.SumAntal += b.Antal;
        if (Period) {
            Gnd.SumIngLager += b.Antal * b.IngLager;
            Gnd.SumUtgLager += b.Antal * b.UtgLager;
        }
    });

    if (TimeTotals) {
        CalcEmptyAreaFuel(state_);
        StoreTidMat(conn_);
    } else {
        SetCalcFlag(kCalcRun);
        if (IsCalcFlag(kAreaPlanDone))
            SetCalcFlag(kCalcOnAreaPlan);
        // The header with the sums and marks of the results it stores, in
        // one change with them.
        ChangeDatabaseAndHeader(conn_, [] {});
    }
    tx.commit();
    KeepStoredResults();
    ShowStatus(QString());
    ReportRefused();
    ReportOverfull();
    ReportMissingPrices();
}

void TGMCalc1::ReportMissingPrices()
{
    if (TellMissingPrices && !missingPrices_.Empty())
        ShowInfo(18, missingPrices_.Text());
    missingPrices_.Clear();
}

void TGMCalc1::ReportRefused() const
{
    if (refused_.isEmpty())
        return;
    QStringList lines = refused_.mid(0, 10);
    if (refused_.size() > 10)
        lines << QStringLiteral("... (%1)").arg(refused_.size());
    ShowInfo(0, lines.join(QLatin1Char('\n')));
}

} // namespace brumeo
