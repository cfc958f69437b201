#include "economy/calc/gmsteps.h"

#include "core/planfile/planheader.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace brumeo {

int WorkRowCount()
{
    return std::clamp<int>(Gnd.GN[kGNWorkRows].N, 0, MaxRowNumber);
}

int BatchRowCount()
{
    return std::clamp<int>(Gnd.GN[kGNBatchRows].N, 0, MaxRowNumber);
}

double PeriodCost(const GMResultType &G, int k)
{
    return G.SerArbKost[k] + G.SerMaskinKost[k] + G.SerBelysKost[k] + G.SerCO2Kost[k]
           + G.SerCO2ProcKost[k] + G.SerBransleKost[k] + G.SerBioBekKost[k] + G.SerKemikalKost[k]
           + G.SerGodselKost[k] + G.SerRetardKost[k] + G.SerEtikettKost[k] + G.SerEmbKost[k]
           + G.SerPasKost[k] + G.SerFraktKost[k] + G.SerDivforsKost[k] + G.SerOmgforsKost[k]
           + G.SerForsKost[k];
}

namespace {

QDate DayTextDate(const QString &Text)
{
    bool yearOk = false, dayOk = false;
    const int year = Text.mid(0, 4).toInt(&yearOk);
    const int day = Text.mid(5, 3).trimmed().toInt(&dayOk);
    if (!yearOk || !dayOk || year < 1 || day < 1 || day > 366)
        return {};
    return QDate(year, 1, 1).addDays(day - 1);
}

} // namespace

int DaysBetween(const QString &From, const QString &To)
{
    const QDate a = DayTextDate(From), b = DayTextDate(To);
    if (!a.isValid() || !b.isValid())
        return 0;
    return static_cast<int>(std::llabs(a.daysTo(b)));
}

int LightingRowOfWeek(const KltType &Crop, int w)
{
    const auto &rows = Crop.Belysning;
    for (int i = 1; i <= MaxLightingRows; ++i) {
        if (rows[i].vecka == 0)
            return i - 1;
        if (i == MaxLightingRows || rows[i + 1].vecka == 0)
            return i;
        const int from = rows[i].vecka, to = rows[i + 1].vecka;
        if (from <= w && w < to)
            return i;
        if (from > to && (w >= from || w < to))
            return i;
    }
    return 0;
}

} // namespace brumeo
