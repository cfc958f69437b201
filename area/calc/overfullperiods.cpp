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
    const int at = *it;
    if (at != last_) {
        if (last_ >= 0)
            subjects_[static_cast<size_t>(last_)].Periods.shrink_to_fit();
        last_ = at;
    }
    std::vector<std::pair<int, double>> &periods = subjects_[static_cast<size_t>(at)].Periods;
    if (periods.empty() || periods.back().first < AxisIndex) {
        periods.emplace_back(AxisIndex, Over);
        return;
    }
    const auto p = std::lower_bound(periods.begin(), periods.end(), AxisIndex,
                                    [](const auto &e, int index) { return e.first < index; });
    if (p != periods.end() && p->first == AxisIndex)
        p->second += Over;
    else
        periods.insert(p, {AxisIndex, Over});
}

QString OverfullPeriods::Stretch::Text() const
{
    return First == Last ? AxisText(First)
                         : AxisText(First) + QStringLiteral(" – ") + AxisText(Last);
}

std::vector<OverfullPeriods::Stretch> OverfullPeriods::StretchesOf(const Subject &S)
{
    std::vector<Stretch> stretches;
    for (const auto &[index, over] : S.Periods) {
        if (!stretches.empty() && stretches.back().Last == index - 1) {
            Stretch &last = stretches.back();
            last.Last = index;
            last.Most = std::max(last.Most, over);
        } else {
            stretches.push_back({index, index, over});
        }
    }
    return stretches;
}

std::vector<OverfullPeriods::SubjectStretches> OverfullPeriods::Stretches() const
{
    std::vector<SubjectStretches> all;
    for (const Subject &s : subjects_)
        all.push_back({s.Text, StretchesOf(s)});
    return all;
}

QStringList OverfullPeriods::Lines(const std::function<QString(double)> &Amount, int Most) const
{
    QStringList lines;
    for (const Subject &s : subjects_) {
        if (Most >= 0 && lines.size() >= Most)
            break;
        QStringList stretches;
        for (const Stretch &st : StretchesOf(s))
            stretches << (Amount ? st.Text() + QStringLiteral(" (") + Amount(st.Most)
                                       + QLatin1Char(')')
                                 : st.Text());
        lines << s.Text + stretches.join(QStringLiteral(", "));
    }
    return lines;
}

OverfullPeriods OverfullPeriods::Within(int First, int Last) const
{
    OverfullPeriods within;
    for (const Subject &s : subjects_) {
        auto it = std::lower_bound(s.Periods.begin(), s.Periods.end(), First,
                                   [](const auto &e, int index) { return e.first < index; });
        for (; it != s.Periods.end() && it->first <= Last; ++it)
            within.Add(s.Text, it->first, it->second);
    }
    return within;
}

void OverfullPeriods::Clear()
{
    std::vector<Subject>().swap(subjects_);
    index_ = {};
    last_ = -1;
}

int WholeUnitsOver(double Over)
{
    return static_cast<int>(std::ceil(Over - 1e-6));
}

} // namespace brumeo
