#pragma once

// The plan's time axis in memory: its periods in time order, slots
// 1..MaxTimeAxisPeriods, filled by the plan loader from table TidAxel.

#include <QString>

#include <array>
#include <cstdint>

namespace brumeo {

constexpr int MaxTimeAxisPeriods = 1501;

// One period of the time axis.
struct TimeAxisType {
    std::int32_t W = 0;  // period code (year shl 16 + period number)
    QString TmSW;        // period text "YYYY-PPP"
    std::int32_t M = 0;  // month code (year shl 16 + month)
    QString TmSM;        // month text "YYYY-0MM"
    float YtterTemp = 0; // outdoor mean temperature
    float MedelMax = 0;  // mean maximum temperature
    float MedelMin = 0;  // mean minimum temperature
    float SolkWh = 0;    // solar energy
    float SolUpp = 0;    // sunrise, hours (see EnsureSunTimes)
    float SolNed = 0;    // sunset, hours
    float TempDag = 0;   // day temperature, from the day length
    float TempNatt = 0;  // night temperature, from the day length
    // Sums per period that the calculations write back.
    float EgetArbete = 0;
    float FastArbete = 0;
    float Arbete = 0;
    float ArbKost = 0;
    float Bransle = 0;
    float TomBransle = 0;
    float TomCO2 = 0;
    float SlaskYta = 0;
    std::uint16_t PerLgd = 0; // days in the period
};

// Slot 0 is unused, so that a slot's index is its place on the axis.
extern std::array<TimeAxisType, MaxTimeAxisPeriods + 1> TimeAxis;

// Number of periods on the axis: the axis counter of the plan header
// (Gnd.GN entry 0), never above MaxTimeAxisPeriods. A larger stored count
// (the header file holds any 16-bit value there) is read as the full axis,
// so no lookup reads past the last slot. The setter stores Count limited to
// 0..MaxTimeAxisPeriods.
int TimeAxisCount();
void SetTimeAxisCount(int Count);

// Sunrise and sunset of each period (SolUpp, SolNed) and its day and night
// temperatures (TempDag, TempNatt) follow from the period's day, its
// temperatures and the plan's place. Reading the axis notes how many
// periods it holds and the place; the figures are worked out for the whole
// axis, each period's day from its text, when a calculation first asks for
// them, since most loads of a plan lead to no calculation that does.
// Sunrise and sunset are clock times of the zone one hour east of Greenwich.
void SunTimesDue(int Periods, double Longitude, double Latitude);
// Works out the figures noted by SunTimesDue, once; nothing when they are
// worked out already.
void EnsureSunTimes();

} // namespace brumeo
