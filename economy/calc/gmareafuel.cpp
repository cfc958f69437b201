// Area, labour and energy of one batch period by period: with the plan's
// average greenhouse values, or poured into the houses chosen for the batch
// with each house's own values, booking the area into the per-house tables.
#include "economy/calc/gmcalc.h"

#include "area/calc/areabooking.h"
#include "area/calc/overfullperiods.h"
#include "core/messages.h"
#include "core/model/calchelpers.h"
#include "core/model/calcstate.h"
#include "core/model/croptypes.h"
#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "core/time/periodwords.h"
#include "core/time/timeaxis.h"
#include "core/time/timeclass.h"
#include "economy/calc/gmsteps.h"
#include "platform/db/silentabort.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace brumeo {

namespace {

constexpr double kCO2PerM3Ppm = 0.001839;
constexpr double kOutdoorCO2 = 330;
constexpr double kSolarShare = 0.4;

// The greenhouse values the energy of a period is computed with: the plan's
// averages, or one house's own.
struct Greenhouse {
    double B = 0;            // gross area per net area
    double Watt = 0;         // lighting W/m2
    double CO2Uptake = 0;    // CO2 uptake of the plants, g/m2/h
    double AirVolume = 0;    // m3 per m2
    double AirChanges = 0;   // per hour
    double HeatFactor = 0;   // heat loss factor
    double ScreenSaving = 0; // % night saving by screens
    double Cover = 0;        // cover area per floor area
};

Greenhouse PlanAverage()
{
    return {Gnd.BruttoNettoKvot, double(Gnd.Belysningseffekt), Gnd.CO2Upptag,    Gnd.Luftvolym,
            Gnd.Luftbyten,       Gnd.MedelVarmefaktor,         Gnd.Vavbesparing, Gnd.MantelBotten};
}

Greenhouse OfHouse(const HouseType &h)
{
    const bool noArea = std::fabs(h.YtaN) < 0.001 || std::fabs(h.YtaB) < 0.001;
    return {noArea ? Gnd.BruttoNettoKvot : h.YtaB / h.YtaN,
            double(h.Watt),
            h.CO2VaxtKons,
            h.LuftVolym,
            h.Luftbyten,
            h.KVarde,
            h.RorligSparProc,
            h.GyBy};
}

struct PeriodLight {
    double BelTim = 0, CO2Tim = 0, Level = 0;
};

struct Energy {
    double KWh = 0;  // lighting energy
    double CO2 = 0;  // CO2 quantity
    double Heat = 0; // heat demand (MWh), never below 0
};

// Energy of Area m2 (net) in period p; LightDays are the days the lighting
// is counted over.
Energy EnergyOf(const Greenhouse &G, double Area, int p, double LightDays, const PeriodLight &L,
                const WorkRowType &Row)
{
    EnsureSunTimes();
    const TimeAxisType &t = TimeAxis[p];
    const double days = t.PerLgd;
    const double dayLength = t.SolNed - t.SolUpp;
    Energy en;
    en.KWh = LightDays * L.BelTim * G.B * G.Watt * Area / 1000;

    const double v = kCO2PerM3Ppm * G.B * G.AirVolume * G.AirChanges;
    double balance = v != 0 ? kOutdoorCO2 - G.CO2Uptake / v : kOutdoorCO2;
    balance = std::max(balance, 0.0);
    const double fill = L.CO2Tim > 0 ? kCO2PerM3Ppm * G.AirVolume * (L.Level - balance) : 0;
    const double vent = kCO2PerM3Ppm * G.AirVolume * (L.Level - kOutdoorCO2) * G.AirChanges;
    const double uptake = G.B != 0 ? G.CO2Uptake / G.B : 0;
    en.CO2 = days * ((uptake + vent) * L.CO2Tim + fill) * G.B * Area / 1000;

    double night = Row.Nattemp - t.TempNatt;
    night += SpreadCorrection(night);
    double qN = 0;
    if (night > 0)
        qN = std::max(0.0, Area * night * days * (24 - dayLength) / 1000000 * G.HeatFactor
                               * (100 - G.ScreenSaving) / 100 * G.Cover * G.B);
    double day = Row.Dagtemp - t.TempDag;
    day += SpreadCorrection(day);
    double qD = 0;
    if (day > 0) {
        const double co2Heat =
            Gnd.CO2Innehall > 0 ? en.CO2 * Gnd.CO2Energiinnehall / Gnd.CO2Innehall / 1000 : 0;
        qD = std::max(0.0, Area * day * days * dayLength / 1000000 * G.HeatFactor * G.Cover * G.B
                               - kSolarShare * t.SolkWh * Area / 1000 - co2Heat);
    }
    const double lightHeat = Gnd.VarmeandelBelysning * en.KWh / 100 / 1000;
    en.Heat = std::max(0.0, qD + qN - lightHeat);
    return en;
}

// Week of time-axis index T for the lighting table: the ISO week of a day
// plan's day, otherwise the period number.
int LightingWeek(int T)
{
    const TimeAxisType &t = TimeAxis[T];
    if (PlanPeriodKind() != PeriodKind::Day)
        return t.W & 0xFFFF;
    return Period::OfPlanText(t.TmSW).AsDay().Week().Number();
}

// The batch's entries in the batch lists of the houses it is poured into:
// made where they stay, at the end of each house's list, when the batch
// first books area in the house, and taken out again when the calculation
// stops before the batch is done (the lists then hold no part of it).
class OwnBookings {
public:
    OwnBookings(CalcState &State, const OmgType &Batch) : state_(State), batch_(Batch) {}
    OwnBookings(const OwnBookings &) = delete;
    OwnBookings &operator=(const OwnBookings &) = delete;
    ~OwnBookings()
    {
        if (!done_)
            for (const int h : houses_)
                state_.HouseBatchViews[h].pop_back();
    }

    // The batch's own area of house h per relative period.
    BookedArea &Of(int h)
    {
        if (std::find(houses_.begin(), houses_.end(), h) == houses_.end()) {
            houses_.push_back(h);
            state_.HouseBatchViews[h].push_back(RlViewOmg{
                .RNum = batch_.RNum, .TmSStart = {}, .Antal = {}, .Recnum = batch_.Recnum});
        }
        return state_.HouseBatchViews[h].back().Antal;
    }

    // Keeps the entries that hold some area, each in a block of its size.
    void Finish()
    {
        for (const int h : houses_) {
            BookedArea &area = state_.HouseBatchViews[h].back().Antal;
            if (std::none_of(area.begin(), area.end(), [](double v) { return v > 0; }))
                state_.HouseBatchViews[h].pop_back();
            else
                area.ShrinkToFit();
        }
        done_ = true;
    }

private:
    CalcState &state_;
    const OmgType &batch_;
    std::vector<int> houses_;
    bool done_ = false;
};

} // namespace

void TGMCalc1::BelCO2Tim(int T, double &BelTim, double &CO2Tim, double &CO2Level) const
{
    BelTim = CO2Tim = CO2Level = 0;
    const int r = LightingRowOfWeek(CurrentCrop, LightingWeek(T));
    if (r <= 0)
        return;
    const LightingRowType &row = CurrentCrop.Belysning[r];
    const QString &tp = TimeAxis[T].TmSW;
    const OmgType &b = CurrentBatch;
    auto within = [&](const QString &from, const QString &to) { return from <= tp && tp <= to; };
    if (within(b.TmSBel1b, b.TmSBel1s)) {
        BelTim = row.tim1;
        CO2Tim = row.CO2tim1;
        CO2Level = row.ppm1;
    }
    if (within(b.TmSBel2b, b.TmSBel2s)) {
        BelTim = row.tim2;
        CO2Tim = row.CO2tim2;
        CO2Level = row.ppm2;
    }
    if (within(b.TmSBel3b, b.TmSBel3s)) {
        BelTim = row.tim3;
        CO2Tim = row.CO2tim3;
        CO2Level = row.ppm3;
    }
}

int TGMCalc1::ProcPrisRowOfPeriod(const QString &Period)
{
    const int rowsPlusOne = std::min<int>(Gnd.GN[kGNProcPriceRows].N, MaxProcPrisRows + 1);
    return RowOfPeriod(Period, rowsPlusOne, procCursor_,
                       [](int i) -> const QString & { return ProcPrisRows[i].TmSPeriod; });
}

void TGMCalc1::CalcAreaFuel(int Tp)
{
    BookRows(Tp, false);
}

void TGMCalc1::CalcAreaFuelInHouse(int Tp)
{
    SetOmgStatus(CurrentBatch);
    if (CurrentBatch.Status <= 1)
        return;
    BookRows(Tp, true);
}

void TGMCalc1::BookRows(int Tp, bool InHouse)
{
    GMResultType &g = state_.GMResult;
    OmgType &b = CurrentBatch;
    const KltType &crop = CurrentCrop;
    const int type = crop.KulturTyp;
    const int n = BatchRowCount();
    const int workRows = WorkRowCount();
    // Named only for a message: naming asks the plan whether another lane
    // shares the crop code.
    QString named;
    const auto name = [&] {
        if (named.isEmpty())
            named = BatchName();
        return named;
    };

    if (n < 1)
        return;
    if (n > workRows || CurrentBatchRows[n].RadNr != CurrentWorkRows[n].RadNr) {
        ShowInfo(0, QStringLiteral("Fel på omgångsradnumrering ") + name());
        throw SilentAbort{};
    }
    if (!InHouse)
        for (int i = 2; i <= n; ++i)
            if (CurrentBatchRows[i].TmSTPkt < CurrentBatchRows[i - 1].TmSTPkt) {
                ShowInfo(0, QStringLiteral("Fel på omgångsrad ") + name() + QStringLiteral(" rad ")
                                + QString::number(i));
                throw SilentAbort{};
            }

    const Greenhouse average = PlanAverage();
    const double B = Gnd.BruttoNettoKvot;
    const bool heated = type == 1 || type == 2 || type == 3 || type == 4 || type == 6;
    const bool everyPeriod = type == 1 || type == 7 || (InHouse && type == 8);
    const int unitFactor = type >= 1 && type <= 8 ? TypeUnitFactor[type] : 0;
    const MovePointIndices movePoints = MovePointsOf(b.TmSDel1, b.TmSDel2, b.TmSDel3);
    const int houses = std::min<int>(Gnd.GN[kGNHouses].N, MaxHouses);
    const bool supplyPrices = Gnd.GN[kGNProcPriceRows].N > 1;
    OwnBookings own(state_, b);
    YieldProgress harvest;

    for (int i = 1; i <= n; ++i) {
        const WorkRowType &row = CurrentWorkRows[i];
        const QString &point = CurrentBatchRows[i].TmSTPkt;
        if (Gnd.Linjeproduktion && i == 3)
            b.BkTid = DaysBetween(b.TmSStart, point);
        const int a = PeriodTextToIndex(point);
        if (a == 0) {
            ShowInfo(0, QStringLiteral("Fel på omgångsrad ") + name() + QStringLiteral("! "));
            continue;
        }
        bool zeroLength = false;
        int end = a;
        if (i < workRows) {
            const QString &next = CurrentBatchRows[i + 1].TmSTPkt;
            zeroLength = next == point;
            end = PeriodTextToIndex(next) - (zeroLength ? 0 : 1);
        } else if (point < b.TmSSlut) {
            end = e_;
        }
        if (end == 0 || end < a)
            continue;

        const EAPrisRowType &price = EAPrisRows[EAPrisRowOfPeriod(point)];
        for (int p = a; p <= end; ++p) {
            const int k = p - first_;
            if (!InSeries(k))
                continue;
            const TimeAxisType &t = TimeAxis[p];

            if (!zeroLength) {
                if (type == 1 || type == 8) {
                    const double plants = row.AktAntal * f_ / 1000;
                    g.SerArbete[k] += row.Passning * plants;
                    g.SerArbKost[k] += row.Passning * price.Karbete * plants;
                } else if (type >= 2 && type <= 7) {
                    double hours = row.Passning;
                    if (type == 2 || type == 3)
                        hours += row.RutArb1 + row.RutArb2 + row.RutArb3;
                    else if (type == 5)
                        hours += row.RutArb1;
                    g.SerArbete[k] += hours;
                    g.SerArbKost[k] += hours * price.Karbete;
                }
            }

            if (type == 1 || p == a) {
                double h = 0;
                if (row.Skord > 0 && row.SkPrest > 0 && b.RelAvk > 0 && unitFactor > 0)
                    h = (Tp == 5 ? 100000 : b.Utfall * 1000) * row.Skord
                        / (unitFactor * row.SkPrest * b.RelAvk);
                g.SerArbete[k] += h;
                g.SerSkordArbete[k] += h;
                g.SerArbKost[k] += h * price.SkArbete;
                g.SkordArbKost += h * price.SkArbete;
                harvest.Step(row.Skord, zeroLength);
            }

            const bool inBatch = p >= s_ && p <= e_;
            if (zeroLength || !(everyPeriod || inBatch))
                continue;

            double area = 0;
            if ((type == 1 || type == 8) && Gnd.Linjeproduktion && row.MomTyp == 3) {
                if (cropHouse_ == 0) {
                    ShowOnce(QStringLiteral("Banbeteckning saknas i LP-data"), true);
                } else {
                    // A gutter house without gutters (or net area) gives
                    // the row no area, without a word here: Optimering
                    // refuses such a crop naming crop and house.
                    area =
                        GutterSpacingArea(Houses[cropHouse_], crop.HalPerRanna, row.AktAntal, f_);
                }
            } else {
                area = AreaPer1000(crop.KulturTyp, row, f_, inBatch);
            }
            area = ReducedArea(area, crop.ArealMinskn, b.RelAvk, harvest.Before);

            g.BatchAreaSeries[k] = area;
            g.SerYtTid[k] = t.PerLgd * area;
            b.ArealSummaN += t.PerLgd * area;
            if (!InHouse)
                b.ArealSummaB += area * B * t.PerLgd;

            if (supplyPrices) {
                const ProcPrisRowType &supply = ProcPrisRows[ProcPrisRowOfPeriod(t.TmSW)];
                const double gross = area * B * t.PerLgd;
                const std::pair<int, std::pair<double, GMSeries *>> supplies[] = {
                    {crop.CO2Proc, {supply.CO2, &g.SerCO2ProcKost}},
                    {crop.BioBekProc, {supply.BioBek, &g.SerBioBekKost}},
                    {crop.RetardProc, {supply.Retard, &g.SerRetardKost}},
                    {crop.GodselProc, {supply.Godsel, &g.SerGodselKost}},
                    {crop.KemikalProc, {supply.Kemikal, &g.SerKemikalKost}},
                };
                for (const auto &[percent, item] : supplies)
                    if (percent > 0)
                        (*item.second)[k] +=
                            Divide(percent * item.first * gross, Gnd.NormBelaggning) / 100;
            }

            PeriodLight light;
            if (InHouse || heated)
                BelCO2Tim(p, light.BelTim, light.CO2Tim, light.Level);

            auto charge = [&](const Energy &en) {
                g.SerBelysnKWh[k] += en.KWh;
                g.SerBelysKost[k] += en.KWh * price.El;
                g.SerCO2[k] += en.CO2;
                g.SerCO2Kost[k] += en.CO2 * price.CO2Pris;
            };
            auto fuelCost = [&](double heat) {
                return Divide(Divide(heat, Gnd.Energiinnehall), Gnd.Verkningsgrad) * 100
                       * price.Bransle;
            };

            if (!InHouse) {
                if (!heated)
                    continue;
                const Energy en = EnergyOf(average, area, p, t.PerLgd, light, row);
                charge(en);
                g.SerBransle[k] = en.Heat;
                g.SerBransleKost[k] += fuelCost(en.Heat);
                continue;
            }

            // Pouring into the chosen houses, booked in the column of the
            // period (in the circular model a period past the plan end is
            // booked that many periods earlier).
            const int c = BookingColumn(p, p0_, Gnd.Linjar, Gnd.PlanLength);
            const int q = c + p0_;
            if (c < RlView::low() || c > RlView::high() || q < 1)
                continue;
            double need = area * b.Antal;
            const int firstSlot =
                LaneStageSlots(movePoints.Stages, StageOfPeriod(p, movePoints)).First;
            for (int slot = firstSlot; need > 0 && slot <= 9; ++slot) {
                if (!b.Till.contains(slot))
                    continue;
                const int h = b.HVal[slot];
                if (h < 1 || h > houses) {
                    // A fault of the plan's data that every later period of
                    // the batch would meet again: told once, and the whole
                    // run stops (its results are rolled back).
                    ShowInfo(0, QStringLiteral("Systemfel: HV utanför gränser ") + name()
                                    + QStringLiteral(" HV= ") + QString::number(h)
                                    + QStringLiteral(" ! "));
                    throw SilentAbort{};
                }
                const HouseType &house = Houses[h];
                const double free = house.YtaN - state_.HouseUsedArea[h][c];
                if (!(free > 0))
                    continue;
                const double take = std::min(free, need);
                const Greenhouse own_values = OfHouse(house);
                if (heated) {
                    const Energy en =
                        EnergyOf(own_values, take / b.Antal, p, TimeAxis[q].PerLgd, light, row);
                    charge(en);
                    g.SerBransle[k] += en.Heat;
                    g.SerBransleKost[k] += fuelCost(en.Heat);
                }
                state_.HouseUsedArea[h][c] += take;
                state_.HouseDayTemp[h][c] += take * row.Dagtemp;
                state_.HouseNightTemp[h][c] += take * row.Nattemp;
                own.Of(h)[c] += take;
                need -= take;
                b.ArealSummaB += take * own_values.B * t.PerLgd / b.Antal;
            }
            // Told once at the end of the run, the batch with its periods.
            if (need > 0.0001 && b.Status > 2)
                overfull_.Add(QStringLiteral("Omgången får ej plats i valda hus ") + name()
                                  + QLatin1Char(' ') + PeriodWord(Gnd.PeriodsPerYear, false)
                                  + QLatin1Char(' '),
                              p);
        }
    }

    own.Finish();
}

} // namespace brumeo
