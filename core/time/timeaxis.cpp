#include "core/time/timeaxis.h"

#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "platform/calendar/sun.h"

#include <algorithm>

namespace brumeo {

std::array<TimeAxisType, MaxTimeAxisPeriods + 1> TimeAxis;

int TimeAxisCount()
{
    return std::min<int>(Gnd.GN[kGNTimeAxis].N, MaxTimeAxisPeriods);
}

void SetTimeAxisCount(int Count)
{
    Gnd.GN[kGNTimeAxis].N = static_cast<std::uint16_t>(std::clamp(Count, 0, MaxTimeAxisPeriods));
}

namespace {

// The axis read last whose sun times are not yet worked out (its periods
// counted), and the sun times of the days asked for so far at its place
// (kept while the place stays the same: a later load of the plan asks for
// the same days).
struct DueSunTimes {
    bool due = false;
    int periods = 0;
    double longitude = 0, latitude = 0;
    SunDays sunDays;
};

DueSunTimes &Due()
{
    static DueSunTimes due;
    return due;
}

} // namespace

void SunTimesDue(int Periods, double Longitude, double Latitude)
{
    DueSunTimes &d = Due();
    d.periods = std::clamp(Periods, 0, MaxTimeAxisPeriods);
    d.longitude = Longitude;
    d.latitude = Latitude;
    d.due = true;
}

void EnsureSunTimes()
{
    DueSunTimes &d = Due();
    if (!d.due)
        return;
    d.due = false;
    for (int i = 1; i <= d.periods; ++i) {
        TimeAxisType &t = TimeAxis[static_cast<std::size_t>(i)];
        double rise = 0, set = 0, length = 0;
        d.sunDays.Get(Period::OfPlanText(t.TmSW).RepresentativeDay().Number(), d.longitude,
                      d.latitude, rise, set, length);
        t.SolUpp = static_cast<float>(rise);
        t.SolNed = static_cast<float>(set);
        t.TempDag =
            static_cast<float>(t.YtterTemp + (24 - length) / 24 * (t.MedelMax - t.YtterTemp));
        t.TempNatt = static_cast<float>(t.YtterTemp + (t.MedelMin - t.YtterTemp) * length / 24);
    }
}

} // namespace brumeo
