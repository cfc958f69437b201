#include "platform/chart/chartaxis.h"

#include <cmath>

namespace brumeo {

namespace {
const QDate kChartEpoch(1899, 12, 30);
}

double DateToChartValue(const QDate &date)
{
    return static_cast<double>(kChartEpoch.daysTo(date));
}

QDate ChartValueToDate(double value)
{
    return kChartEpoch.addDays(static_cast<qint64>(std::floor(value)));
}

void ChartAxis::SetMinMax(double minimum, double maximum)
{
    Automatic = false;
    AutomaticMinimum = false;
    AutomaticMaximum = false;
    Minimum = minimum;
    Maximum = maximum;
}

double ChartAxis::span() const
{
    // An empty or reversed range is drawn as one unit wide from its minimum,
    // so that a chart without data (0 to 0) still maps without dividing by 0.
    const double s = rangeMax_ - rangeMin_;
    return s > 0.0 ? s : 1.0;
}

double ChartAxis::CalcPosValue(double value) const
{
    return startPx_ + (value - rangeMin_) / span() * (endPx_ - startPx_);
}

double ChartAxis::CalcPosPoint(double pixel) const
{
    const double pixels = endPx_ - startPx_;
    if (pixels == 0.0)
        return rangeMin_;
    return rangeMin_ + (pixel - startPx_) / pixels * span();
}

} // namespace brumeo
