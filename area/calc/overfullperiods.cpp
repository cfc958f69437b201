#include "area/calc/overfullperiods.h"

#include "core/time/timeaxis.h"

#include <algorithm>
#include <cmath>

namespace brumeo {

namespace {

QString AxisText(int Index)
{
    return Index >= 1 && Index <= TimeAxisCount() ? TimeAxis[static_cast<size_t>(Index)].TmSW
                                                  : QString::number(Index);
}

} // namespace

void OverfullPeriods::Add(const QString &Subject, int AxisIndex, double Over)
{
    auto it = index_.constFind(Subject);
    if (it == index_.constEnd()) {
        it = index_.insert(Subject, static_cast<int>(subjects_.size()));
        subjects_.push_back({Subject, {}});
    }
    subjects_[static_cast<size_t>(*it)].Periods[AxisIndex] += Over;
}

QStringList OverfullPeriods::Lines(const std::function<QString(double)> &Amount) const
{
    QStringList lines;
    for (const Subject &s : subjects_) {
        QStringList stretches;
        auto from = s.Periods.begin();
        while (from != s.Periods.end()) {
            auto to = from;
            double most = from->second;
            for (auto next = std::next(to); next != s.Periods.end() && next->first == to->first + 1;
                 ++next) {
                to = next;
                most = std::max(most, to->second);
            }
            QString stretch = AxisText(from->first);
            if (to != from)
                stretch += QStringLiteral(" – ") + AxisText(to->first);
            if (Amount)
                stretch += QStringLiteral(" (") + Amount(most) + QLatin1Char(')');
            stretches << stretch;
            from = std::next(to);
        }
        lines << s.Text + stretches.join(QStringLiteral(", "));
    }
    return lines;
}

OverfullPeriods OverfullPeriods::Within(int First, int Last) const
{
    OverfullPeriods within;
    for (const Subject &s : subjects_)
        for (auto it = s.Periods.lower_bound(First); it != s.Periods.end() && it->first <= Last;
             ++it)
            within.Add(s.Text, it->first, it->second);
    return within;
}

void OverfullPeriods::Clear()
{
    subjects_.clear();
    index_.clear();
}

int WholeUnitsOver(double Over)
{
    return static_cast<int>(std::ceil(Over - 1e-6));
}

} // namespace brumeo
