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

QString OverfullPeriods::Stretch::Text() const
{
    return First == Last ? AxisText(First)
                         : AxisText(First) + QStringLiteral(" – ") + AxisText(Last);
}

std::vector<OverfullPeriods::SubjectStretches> OverfullPeriods::Stretches() const
{
    std::vector<SubjectStretches> all;
    for (const Subject &s : subjects_) {
        SubjectStretches &one = all.emplace_back(SubjectStretches{s.Text, {}});
        for (const auto &[index, over] : s.Periods) {
            if (!one.Stretches.empty() && one.Stretches.back().Last == index - 1) {
                Stretch &last = one.Stretches.back();
                last.Last = index;
                last.Most = std::max(last.Most, over);
            } else {
                one.Stretches.push_back({index, index, over});
            }
        }
    }
    return all;
}

QStringList OverfullPeriods::Lines(const std::function<QString(double)> &Amount) const
{
    QStringList lines;
    for (const SubjectStretches &s : Stretches()) {
        QStringList stretches;
        for (const Stretch &st : s.Stretches)
            stretches << (Amount ? st.Text() + QStringLiteral(" (") + Amount(st.Most)
                                       + QLatin1Char(')')
                                 : st.Text());
        lines << s.Subject + stretches.join(QStringLiteral(", "));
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
