// Preparation of a batch for the gross-margin calculation: plants alive per
// work row, the yield sum, and the cost of material sets.
#include "economy/calc/gmcalc.h"

#include "area/calc/areabooking.h"
#include "core/messages.h"
#include "core/model/calcstate.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/periodwords.h"
#include "economy/calc/gmsteps.h"
#include "platform/db/connection.h"
#include "platform/db/silentabort.h"

#include <span>
#include <vector>

namespace brumeo {

void TGMCalc1::CalcAntIHus()
{
    // Records the plant counts before the engine recomputes them, so that only the rows that
    // actually change are written back.
    const int n = WorkRowCount();
    OmgType &b = CurrentBatch;
    std::vector<double> old(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i)
        old[i] = CurrentWorkRows[i].AktAntal;
    const double oldStart = b.StartAnt;

    const int type = CurrentCrop.KulturTyp;
    // For a crop type outside 1..8 nothing is computed and nothing is stored.
    if (type < 1 || type > 8)
        return;
    brumeo::CalcAntIHus(CurrentCrop.KulturTyp, std::span<WorkRowType>(&CurrentWorkRows[1], n),
                        b.StartAnt);

    // The loader's rows are a snapshot: the database may hold a value
    // already, and then nothing is written. The rows it keeps of the crop
    // take the values, so that the crop read for a later batch holds them.
    bool changed = false;
    for (int i = 1; i <= n; ++i) {
        const WorkRowType &r = CurrentWorkRows[i];
        if (r.AktAntal == old[i])
            continue;
        changed = true;
        // The statement is prepared on first use and then reused for every row and every later
        // batch; reset() after each run is what allows it to be bound again.
        if (!storeAktAntal_)
            storeAktAntal_.emplace(conn_.prepare(
                QStringLiteral("UPDATE ArbRad SET AktAntal = ?1 WHERE HGrupp = ?2 AND IDK = ?3 "
                               "AND RadNr = ?4 AND AktAntal IS NOT ?1")));
        storeAktAntal_->bindDouble(1, r.AktAntal);
        storeAktAntal_->bindText(2, r.HGrupp.trimmed());
        storeAktAntal_->bindText(3, r.IDK.trimmed());
        storeAktAntal_->bindInt(4, r.RadNr);
        storeAktAntal_->run();
        storeAktAntal_->reset();
    }
    if (changed)
        loader_.KeepCurrentWorkRows();
    // With deferStartAnt_ set, the new start count stays in CurrentBatch only, and writing it is
    // left to a later call of StoreStartAnt.
    if (b.StartAnt != oldStart && !deferStartAnt_)
        StoreStartAnt();
}

void TGMCalc1::StoreStartAnt()
{
    if (!storeStartAnt_)
        storeStartAnt_.emplace(conn_.prepare(QStringLiteral(
            "UPDATE Omg SET StartAnt = ?1 WHERE Recnum = ?2 AND StartAnt IS NOT ?1")));
    storeStartAnt_->bindDouble(1, CurrentBatch.StartAnt);
    storeStartAnt_->bindInt(2, CurrentBatch.Recnum);
    storeStartAnt_->run();
    // Counts only the rows the update actually changed; the IS NOT guard leaves an unchanged start
    // count uncounted.
    batchRowsWritten_ += conn_.changes();
    storeStartAnt_->reset();
    // The batch's entry in GMStored is dropped once its start count has been written.
    state_.GMStored.Rows.erase(CurrentBatch.Recnum);
}

void TGMCalc1::CalcRelAvk()
{
    OmgType &b = CurrentBatch;
    // RelAvk is rebuilt from zero on every call.
    b.RelAvk = 0;
    const int m = BatchRowCount();
    const int n = WorkRowCount();
    // Shows the error in the batch and aborts the whole calculation through SilentAbort.
    auto refuse = [&](const char *text) {
        ShowInfo(0, QStringLiteral("Fel i omgång ") + BatchName()
                        + QString::fromUtf8(text));
        throw SilentAbort{};
    };
    if (m < 1)
        return;
    if (PeriodTextToIndex(CurrentBatchRows[1].TmSTPkt) > PeriodTextToIndex(b.TmSSlut))
        refuse(" - Slutveckan får ej ligga före första arbetsraden!");
    if (PeriodTextToIndex(CurrentBatchRows[m].TmSTPkt) < PeriodTextToIndex(b.TmSStart))
        refuse(" - Startveckan får ej ligga efter sista arbetsraden!");

    // Pairs batch row i with work row i, going only as far as the shorter of the two lists.
    for (int i = 1; i <= std::min(m, n); ++i) {
        const QString &point = CurrentBatchRows[i].TmSTPkt;
        const int a = PeriodTextToIndex(point);
        int last = a;
        if (CurrentCrop.KulturTyp == 1) {
            if (i < n) {
                const QString &next = CurrentBatchRows[i + 1].TmSTPkt;
                // For type 1, a work row's yield counts for each period up to the one before the
                // next row's point, or up to that point when both share it. For example, points at
                // indices 10 and 14 count the first row 4 times.
                last = PeriodTextToIndex(next) - (next == point ? 0 : 1);
            } else {
                // This is a text comparison of the period strings; the last row runs on to the
                // batch's end period.
                last = point < b.TmSSlut ? PeriodTextToIndex(b.TmSSlut) : a;
            }
        }
        // An index of 0 or less, off the axis, adds no yield.
        if (last > 0)
            for (int p = a; p <= last; ++p)
                b.RelAvk += CurrentWorkRows[i].Skord;
    }
}

void TGMCalc1::LoadMaterials()
{
    materialsLoaded_ = true;
    // Every set and price is read in one pass. The ORDER BY puts each article's prices in
    // ascending TmSTPkt order, which CalcCost relies on.
    Statement rows = conn_.prepare(QStringLiteral(
        "SELECT SatsKod, ArtKod, ArtAntal FROM MaterialRad ORDER BY SatsKod, Recnum"));
    while (rows.step())
        sets_[rows.columnText(0).trimmed()].push_back(
            {rows.columnText(1).trimmed(), rows.columnDouble(2)});
    Statement prices = conn_.prepare(
        QStringLiteral("SELECT MatKod, TmSTPkt, Pris FROM MaterialPris ORDER BY MatKod, TmSTPkt"));
    while (prices.step())
        prices_[prices.columnText(0).trimmed()].push_back(
            {prices.columnText(1).trimmed(), prices.columnDouble(2)});
}

double TGMCalc1::CalcCost(const QString &Sats, const QString &Tp)
{
    const QString set = Sats.trimmed();
    if (set.isEmpty())
        return 0;
    if (!materialsLoaded_)
        LoadMaterials();
    // An unknown set is reported, and its cost is 0.
    const auto rows = sets_.constFind(set);
    if (rows == sets_.constEnd()) {
        ShowOnce(QStringLiteral("Materialrader saknas för ") + Sats, true);
        return 0;
    }
    const QString tp = Tp.trimmed();
    double cost = 0;
    for (const MaterialRow &row : *rows) {
        const auto list = prices_.constFind(row.ArtKod);
        const QString missing = QStringLiteral("Prisuppgift saknas för ") + row.ArtKod
                                + QLatin1Char(' ') + PeriodWord(Gnd.PeriodsPerYear, false)
                                + QLatin1Char(' ') + Tp;
        if (list == prices_.constEnd() || list->empty()) {
            ShowOnce(missing, true);
            continue;
        }
        // When the earliest price lies after the period, the article is reported and costed at 0,
        // since the loop below never sets a price.
        if (list->front().TmSTPkt > tp)
            ShowOnce(missing, true);
        double price = 0;
        // Takes the last price whose point is not after tp, comparing as text; with prices at
        // points A and B and tp between them, A's price is used.
        for (const MaterialPrice &p : *list) {
            if (p.TmSTPkt > tp)
                break;
            price = p.Pris;
        }
        cost += row.ArtAntal * price;
    }
    return cost;
}

} // namespace brumeo
