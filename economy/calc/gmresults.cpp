// The closing steps of one batch: its series summed into the result fields
// of CurrentBatch, the interest on working capital, the stock values at the
// plan start and end, and the write-back of the result columns.
#include "economy/calc/gmcalc.h"

#include "core/model/calcstate.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "economy/calc/gmsteps.h"
#include "platform/db/connection.h"
#include "platform/db/writestamp.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <unordered_map>

namespace brumeo {

namespace {

int YearOf(int p)
{
    return p >= 1 && p <= TimeAxisCount() ? (TimeAxis[p].W >> 16) : -1;
}

// Interest on the working capital a batch ties up: simple within a
// calendar year, compounded at each change of year while capital is
// positive.
class WorkingCapital {
public:
    // The interest of period p with net outlay Netto.
    double Step(int p, double Netto)
    {
        capital_ += Netto;
        if (!(capital_ > 0))
            return 0;
        const double interest = TimeAxis[p].PerLgd * capital_ * Gnd.Ranta / 36500;
        pending_ += interest;
        if (YearOf(p) != YearOf(p + 1)) {
            capital_ += pending_;
            pending_ = 0;
        }
        return interest;
    }

private:
    double capital_ = 0;
    double pending_ = 0;
};

} // namespace

void TGMCalc1::SumResults(bool Period)
{
    GMResultType &g = state_.GMResult;
    OmgType &b = CurrentBatch;
    WorkingCapital capital;
    const int periods = g.LastIdx - g.FirstIdx;

    // Costs and sales of index k summed into the batch's fields.
    auto sumPeriod = [&](int k) {
        b.Arbete += g.SerArbKost[k];
        b.BransleKost += g.SerBransleKost[k];
        b.BelysKost += g.SerBelysKost[k];
        b.BelysnKWh += g.SerBelysnKWh[k];
        b.BransleSumma += g.SerBransle[k];
        b.CO2Kost += g.SerCO2Kost[k] + g.SerCO2ProcKost[k];
        b.BioBekKost += g.SerBioBekKost[k];
        b.GodselKost += g.SerGodselKost[k];
        b.KemikalKost += g.SerKemikalKost[k];
        b.RetardKost += g.SerRetardKost[k];
        g.MaskinKost += g.SerMaskinKost[k];
        b.EmbKost += g.SerEmbKost[k];
        b.EtikettKost += g.SerEtikettKost[k];
        b.PasKost += g.SerPasKost[k];
        b.FraktKost += g.SerFraktKost[k];
        b.DivforsKost += g.SerDivforsKost[k];
        b.OmgforsKost += g.SerOmgforsKost[k];
        b.ForsKost += g.SerForsKost[k];
    };
    auto takeStartCosts = [&] {
        b.KrukKost = g.KrukKost;
        b.JordKost = g.JordKost;
        b.PlantKost = g.PlantKost;
        b.RoyaltyKost = g.RoyaltyKost;
        b.UppbindKost = g.UppbindKost;
        b.AnnatmatKost = g.AnnatmatKost;
        b.MaskinKost = g.MaskinKost;
    };
    // Each margin per area-time is guarded by its own area: a batch whose
    // gross area is 0 (a gross/net ratio of 0, or no area booked into its
    // houses) keeps its margin per net area-time, which shares the margin
    // out over the plan below; otherwise its margin would count as 0.
    auto setAreaMargins = [&] {
        b.NettoTB = b.ArealSummaN == 0 ? 0 : b.TB / b.ArealSummaN;
        b.BruttoTB = b.ArealSummaB == 0 ? 0 : b.TB / b.ArealSummaB;
    };

    if (!Period) {
        for (int k = 0; k <= periods; ++k) {
            b.IntaktExt += g.SerIntaktKval1[k];
            g.ArbetsSumma += g.SerArbete[k];
            sumPeriod(k);
            g.DrKapKost += capital.Step(g.FirstIdx + k, g.SerNetto[k]);
        }
        b.ArbetsSumma = g.ArbetsSumma;
        takeStartCosts();
        b.TB = b.Intakt - b.Arbete - b.BransleKost - b.BelysKost - b.CO2Kost - b.PlantKost
               - b.RoyaltyKost - b.KrukKost - b.JordKost - b.GodselKost - b.KemikalKost
               - b.RetardKost - b.BioBekKost - b.UppbindKost - b.AnnatmatKost - b.MaskinKost
               - g.DrKapKost - b.EtikettKost - b.EmbKost - b.PasKost - b.FraktKost - b.DivforsKost
               - b.OmgforsKost - b.ForsKost;
        setAreaMargins();
        b.ArealSummaPer = b.ArealSummaN;
        b.DrKapKost = g.DrKapKost;
        return;
    }

    b.Intakt = 0;
    b.IntaktExt = 0;
    double preSales = 0, preArea = 0, inArea = 0, postCosts = 0, postSales = 0;
    for (int k = 0; k <= periods; ++k) {
        const int p = g.FirstIdx + k;
        if (p < p0_) {
            b.IngLager += PeriodCost(g, k);
            preSales += g.SerIntakt[k];
            preArea += g.SerYtTid[k];
        } else if (p <= p1_) {
            sumPeriod(k);
            b.Intakt += g.SerIntakt[k];
            b.IntaktExt += g.SerIntaktKval1[k];
            inArea += g.SerYtTid[k];
        } else {
            postCosts += PeriodCost(g, k);
            postSales += g.SerIntakt[k];
        }
        const double interest = capital.Step(p, g.SerNetto[k]);
        if (p < p0_)
            b.IngLager += interest;
        else if (p <= p1_)
            g.DrKapKost += interest;
        else
            postCosts += interest;
        g.ArbetsSumma += g.SerArbete[k];
    }
    b.ArbetsSumma = g.ArbetsSumma;

    if (s_ < p0_) {
        b.IngLager += g.KrukKost + g.JordKost + g.PlantKost + g.RoyaltyKost + g.UppbindKost
                      + g.AnnatmatKost + g.MaskinKost + b.OmgDiv;
    } else if (s_ <= p1_) {
        takeStartCosts();
    } else {
        postCosts += g.PlantKost + g.RoyaltyKost + g.KrukKost + g.JordKost + g.UppbindKost
                     + g.AnnatmatKost + b.OmgDiv;
    }

    const double inPlanCosts =
        b.Arbete + b.BransleKost + b.BelysKost + b.CO2Kost + b.PlantKost + b.RoyaltyKost
        + b.KrukKost + b.JordKost + b.GodselKost + b.KemikalKost + b.RetardKost + b.BioBekKost
        + b.UppbindKost + b.AnnatmatKost + b.MaskinKost + g.DrKapKost + b.EtikettKost + b.EmbKost
        + b.PasKost + b.FraktKost + b.DivforsKost + b.OmgforsKost + b.ForsKost;
    b.TB = b.Intakt + preSales + postSales - inPlanCosts - b.IngLager - postCosts;
    setAreaMargins();
    if (b.ArealSummaN > 0.0001)
        b.TB = inArea * b.NettoTB;
    b.ArealSummaPer = inArea;
    b.IngLager = g.FirstIdx < p0_ ? preArea * b.NettoTB + b.IngLager - preSales : 0;
    b.UtgLager = p1_ < g.LastIdx ? inArea * b.NettoTB + b.IngLager + inPlanCosts - b.Intakt : 0;
    b.DrKapKost = g.DrKapKost;
}

namespace {

// The result columns of table Omg in the order of the write-back, with the
// batch's StartAnt, which the preparation of the batch has set.
constexpr const char *kResultColumns[] = {
    "TB",           "NettoTB",     "BruttoTB",      "ArbetsSumma",  "RelAvk",      "Intakt",
    "IntaktExt",    "NoSoldInPer", "Pris1",         "Pris2",        "Proc1",       "Arbete",
    "BransleKost",  "BelysKost",   "BelysnKWh",     "BransleSumma", "CO2Kost",     "MaskinKost",
    "ArealSummaN",  "ArealSummaB", "ArealSummaPer", "IngLager",     "UtgLager",    "KrukKost",
    "JordKost",     "GodselKost",  "KemikalKost",   "RetardKost",   "BioBekKost",  "UppbindKost",
    "AnnatMatKost", "EtikettKost", "EmbKost",       "PasKost",      "FraktKost",   "ForsKost",
    "DivforsKost",  "DrKapKost",   "PlantKost",     "RoyaltyKost",  "OmgSpecKost", "NoSoldTotalt",
    "ResR3",        "StartAnt",    "UtvTid",        "BkTid"};
constexpr int kResultCount = int(std::size(kResultColumns));
static_assert(kResultCount == GMStoredResults::Columns);

// Writes every result column of one row by its Recnum, but only when one
// of them differs from what the row holds.
QString WriteBackSql()
{
    QStringList set, same;
    for (int i = 0; i < kResultCount; ++i) {
        const QString column = QString::fromLatin1(kResultColumns[i]);
        const QString param = QStringLiteral("?%1").arg(i + 1);
        set << column + QStringLiteral(" = ") + param;
        same << column + QStringLiteral(" IS ") + param;
    }
    return QStringLiteral("UPDATE Omg SET ") + set.join(QStringLiteral(", "))
           + QStringLiteral(" WHERE Recnum = ?%1 AND NOT (").arg(kResultCount + 1)
           + same.join(QStringLiteral(" AND ")) + QStringLiteral(")");
}

} // namespace

void TGMCalc1::WriteBack()
{
    OmgType &b = CurrentBatch;
    const GMResultType &g = state_.GMResult;
    b.SkArbKost = g.SkordArbKost;
    const double values[kResultCount - 2] = {b.TB,           b.NettoTB,     b.BruttoTB,
                                             b.ArbetsSumma,  b.RelAvk,      b.Intakt,
                                             b.IntaktExt,    b.NoSoldInPer, b.Pris1,
                                             b.Pris2,        b.Proc1,       b.Arbete,
                                             b.BransleKost,  b.BelysKost,   b.BelysnKWh,
                                             b.BransleSumma, b.CO2Kost,     b.MaskinKost,
                                             b.ArealSummaN,  b.ArealSummaB, b.ArealSummaPer,
                                             b.IngLager,     b.UtgLager,    b.KrukKost,
                                             b.JordKost,     b.GodselKost,  b.KemikalKost,
                                             b.RetardKost,   b.BioBekKost,  b.UppbindKost,
                                             b.AnnatmatKost, b.EtikettKost, b.EmbKost,
                                             b.PasKost,      b.FraktKost,   b.ForsKost,
                                             b.DivforsKost,  b.DrKapKost,   b.PlantKost,
                                             b.RoyaltyKost,  b.OmgforsKost, b.NoSoldTotalt,
                                             g.SkordArbKost, b.StartAnt};
    GMStoredResults::Row row;
    std::copy(std::begin(values), std::end(values), row.begin());
    row[kResultCount - 2] = b.UtvTid;
    row[kResultCount - 1] = b.BkTid;
    // A row known to hold these results already is not asked again.
    GMStoredResults::PackedRows &stored = state_.GMStored.Rows;
    if (storedChecked_ && stored.Holds(b.Recnum, row))
        return;
    if (!writeBack_)
        writeBack_.emplace(conn_.prepare(WriteBackSql()));
    Statement &update = *writeBack_;
    for (int i = 0; i < kResultCount - 2; ++i)
        update.bindDouble(i + 1, values[i]);
    update.bindInt(kResultCount - 1, b.UtvTid);
    update.bindInt(kResultCount, b.BkTid);
    update.bindInt(kResultCount + 1, b.Recnum);
    update.run();
    batchRowsWritten_ += conn_.changes();
    update.reset();
    stored.Keep(b.Recnum, row);
}

void TGMCalc1::CheckStoredResults()
{
    if (state_.GMStored.TrueAt != TablesWriteStamp(conn_, {u"Omg"}))
        state_.GMStored.Rows.clear();
    storedChecked_ = true;
}

void TGMCalc1::KeepStoredResults()
{
    // Also inside a caller's transaction: should it roll the rows back, the
    // table's state moves.
    state_.GMStored.TrueAt = TablesWriteStamp(conn_, {u"Omg"});
}

} // namespace brumeo
