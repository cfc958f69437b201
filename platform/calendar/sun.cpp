#include "platform/calendar/sun.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brumeo {

namespace {

constexpr double DegToRad = std::numbers::pi / 180.0;
constexpr double RadToDeg = 180.0 / std::numbers::pi;
// Sun's centre below the horizon at rise and set: refraction 34' plus the
// sun's apparent radius 16'.
constexpr double HorizonZenith = 90.833;

struct SolarPosition {
    double Declination;    // degrees
    double EquationOfTime; // minutes
};

// Position of the sun at Julian date JD (days, fractional).
SolarPosition SolarAt(double JD)
{
    const double T = (JD - 2451545.0) / 36525.0;
    const double L0 = std::fmod(280.46646 + T * (36000.76983 + T * 0.0003032), 360.0);
    const double M = 357.52911 + T * (35999.05029 - 0.0001537 * T);
    const double e = 0.016708634 - T * (0.000042037 + 0.0000001267 * T);
    const double Mr = M * DegToRad;
    const double C = std::sin(Mr) * (1.914602 - T * (0.004817 + 0.000014 * T))
                     + std::sin(2 * Mr) * (0.019993 - 0.000101 * T) + std::sin(3 * Mr) * 0.000289;
    const double omega = (125.04 - 1934.136 * T) * DegToRad;
    const double lambda = (L0 + C - 0.00569 - 0.00478 * std::sin(omega)) * DegToRad;
    const double eps0 =
        23.0 + (26.0 + (21.448 - T * (46.815 + T * (0.00059 - T * 0.001813))) / 60.0) / 60.0;
    const double eps = (eps0 + 0.00256 * std::cos(omega)) * DegToRad;

    SolarPosition p;
    p.Declination = std::asin(std::sin(eps) * std::sin(lambda)) * RadToDeg;
    const double y = std::pow(std::tan(eps / 2), 2);
    const double L0r = L0 * DegToRad;
    const double eot = y * std::sin(2 * L0r) - 2 * e * std::sin(Mr)
                       + 4 * e * y * std::sin(Mr) * std::cos(2 * L0r)
                       - 0.5 * y * y * std::sin(4 * L0r) - 1.25 * e * e * std::sin(2 * Mr);
    p.EquationOfTime = 4.0 * eot * RadToDeg;
    return p;
}

// Cosine of the sun's hour angle at the horizon crossing.
double HorizonHourAngleCos(double Latitude, double Declination)
{
    const double lat = Latitude * DegToRad;
    const double dec = Declination * DegToRad;
    return std::cos(HorizonZenith * DegToRad) / (std::cos(lat) * std::cos(dec))
           - std::tan(lat) * std::tan(dec);
}

// Minutes of Greenwich time after midnight at which the sun crosses the
// horizon (Sign -1: rising, +1: setting) on the day starting at JD0.
double HorizonCrossing(double JD0, double Latitude, double Longitude, int Sign)
{
    double minutes = 720.0 - 4.0 * Longitude;
    for (int pass = 0; pass < 4; ++pass) {
        const SolarPosition p = SolarAt(JD0 + minutes / 1440.0);
        const double cosH = std::clamp(HorizonHourAngleCos(Latitude, p.Declination), -1.0, 1.0);
        const double H = std::acos(cosH) * RadToDeg;
        minutes = 720.0 - 4.0 * (Longitude - Sign * H) - p.EquationOfTime;
    }
    return minutes;
}

} // namespace

SunInfo ComputeSunInfo(int DayNumber, double Latitude, double Longitude, double TimeZone)
{
    SunInfo info;
    if (!(std::abs(Latitude) <= 90.0) || !(std::abs(Longitude) <= 360.0)
        || !(std::abs(TimeZone) <= 14.0))
        return info;

    // Midnight (Greenwich) that starts the day.
    const double JD0 = DayNumber - 0.5;
    // Meridian transit, refined once with the position at the estimate.
    double noon = 720.0 - 4.0 * Longitude - SolarAt(JD0 + 0.5 - Longitude / 360.0).EquationOfTime;
    const SolarPosition atNoon = SolarAt(JD0 + noon / 1440.0);
    noon = 720.0 - 4.0 * Longitude - atNoon.EquationOfTime;

    info.Noon = noon / 60.0 + TimeZone;
    info.MaxAltitude = 90.0 - std::abs(Latitude - atNoon.Declination);

    const double cosH = HorizonHourAngleCos(Latitude, atNoon.Declination);
    if (cosH > 1.0) {
        info.Kind = SunDayKind::PolarNight;
        info.Rise = info.Set = info.Noon;
        info.DayLength = 0;
    } else if (cosH < -1.0) {
        info.Kind = SunDayKind::MidnightSun;
        info.Rise = 0;
        info.Set = 24;
        info.DayLength = 24;
    } else {
        info.Kind = SunDayKind::Normal;
        info.Rise = HorizonCrossing(JD0, Latitude, Longitude, -1) / 60.0 + TimeZone;
        info.Set = HorizonCrossing(JD0, Latitude, Longitude, +1) / 60.0 + TimeZone;
        info.DayLength = std::max(0.0, info.Set - info.Rise);
    }
    return info;
}

bool GetSunInfo(int DayNumber, double Longitude, double Latitude, double &SunRise, double &SunSet,
                double &DayLength)
{
    const SunInfo info = ComputeSunInfo(DayNumber, Latitude, Longitude, 0.0);
    if (info.Kind == SunDayKind::Invalid) {
        SunRise = SunSet = DayLength = 0;
        return false;
    }
    SunRise = info.Rise;
    SunSet = info.Set;
    DayLength = info.DayLength;
    return true;
}

bool SunDays::Get(int DayNumber, double Longitude, double Latitude, double &SunRise,
                  double &SunSet, double &DayLength)
{
    // Another place (or one that is not a number) starts the table again.
    if (!(Longitude == longitude_ && Latitude == latitude_) || days_.size() >= kMaxDays) {
        days_.clear();
        longitude_ = Longitude;
        latitude_ = Latitude;
    }
    auto [it, added] = days_.try_emplace(DayNumber);
    Day &d = it->second;
    if (added)
        d.Valid = GetSunInfo(DayNumber, Longitude, Latitude, d.Rise, d.Set, d.Length);
    SunRise = d.Rise;
    SunSet = d.Set;
    DayLength = d.Length;
    return d.Valid;
}

} // namespace brumeo
