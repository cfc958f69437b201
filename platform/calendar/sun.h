#pragma once

// Sunrise, sunset, day length and the sun's highest altitude for a day and
// a place.
//
// Method: the solar position of the NOAA solar calculator (the low-precision
// formulas of J. Meeus, "Astronomical Algorithms", chapters 25 and 28: the
// sun's apparent longitude, declination and the equation of time). Sunrise
// and sunset are the moments when the sun's centre stands 0.833 degrees
// below the horizon (34' of standard refraction plus the sun's radius),
// refined by evaluating the sun's position again at the moment found, three
// times. Accuracy of the method against almanac times: within a minute for
// latitudes between 72 S and 72 N in years 1800..2100, within about ten
// minutes nearer the poles, where the sun grazes the horizon (and where real
// refraction, which varies with the weather, moves the times by more than
// that anyway). The tests check Stockholm at both solstices against
// published times within 2 minutes. The highest altitude is the
// geometric altitude of the sun's centre at the meridian, without
// refraction (which would add about 0.5 degrees near the horizon).
//
// Longitudes count positive east of Greenwich, latitudes positive north.

#include <cstddef>
#include <unordered_map>

namespace brumeo {

enum class SunDayKind {
    Normal,      // the sun rises and sets
    PolarNight,  // the sun stays below the horizon all day
    MidnightSun, // the sun stays above the horizon all day
    Invalid      // latitude or longitude out of range
};

struct SunInfo {
    SunDayKind Kind = SunDayKind::Invalid;
    double Rise = 0;        // hours after midnight, clock of the time zone
    double Set = 0;         // hours after midnight, clock of the time zone
    double Noon = 0;        // the sun at the meridian, same clock
    double DayLength = 0;   // hours: 0 in polar night, 24 under midnight sun
    double MaxAltitude = 0; // degrees above the horizon at the meridian
};

// The sun for day DayNumber (a Julian day number, see calendar.h) at a
// place. TimeZone is the clock's offset in hours east of Greenwich (1.0 for
// Central European Time; summer time is the caller's to add). In polar night
// Rise and Set both give the meridian time; under midnight sun Rise is 0 and
// Set 24. Times may fall outside 0..24 when the zone is far from the place.
SunInfo ComputeSunInfo(int DayNumber, double Latitude, double Longitude, double TimeZone);

// Sunrise, sunset and day length in hours of Greenwich time (pass the
// longitude less 15 degrees per hour of a zone east of Greenwich to get that
// zone's clock times). False, with the outputs 0, for a place out of range.
bool GetSunInfo(int DayNumber, double Longitude, double Latitude, double &SunRise, double &SunSet,
                double &DayLength);

// GetSunInfo with a table of the days already asked for at one place: a
// day is computed once while the place stays the same (a plan's time axis
// asks for the same days on every load). The answers are GetSunInfo's own.
class SunDays {
public:
    bool Get(int DayNumber, double Longitude, double Latitude, double &SunRise, double &SunSet,
             double &DayLength);

private:
    struct Day {
        bool Valid;
        double Rise, Set, Length;
    };
    // A daily axis at its longest stays well under this.
    static constexpr std::size_t kMaxDays = 1 << 16;
    double longitude_ = 0, latitude_ = 0;
    std::unordered_map<int, Day> days_;
};

} // namespace brumeo
