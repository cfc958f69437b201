/*
 * Add keeps, for each subject, its axis indices sorted in one vector, plus an over amount per
 * index that is made only once a nonzero amount arrives; index_ keeps subjects in first-met order.
 * StretchesOf joins consecutive indices into stretches, which Lines, Stretches and Within read.
 */
#include "area/calc/overfullperiods.h"

#include "core/time/timeaxis.h"

#include <algorithm>
#include <cmath>

namespace brumeo {

namespace {

QString AxisText(int Index)
{
    // An index off the time axis shows as its number.
    return Index >= 1 && Index <= TimeAxisCount() ? TimeAxis[static_cast<size_t>(Index)].TmSW
                                                  : QString::number(Index);
}

} // namespace

void OverfullPeriods::Add(const QString &Subject, int AxisIndex, double Over)
{
    auto it = index_.constFind(Subject);
    if (it == index_.constEnd()) {
        it = index_.insert(Subject, static_cast<int>(subjects_.size()));
        subjects_.push_back({Subject, {}, {}});
    }
    const int at = *it;
    auto &subject = subjects_[static_cast<size_t>(at)];
    // Meeting another subject trims the one met last to its size, so only the subject being filled
    // keeps spare capacity.
    if (at != last_) {
        if (last_ >= 0) {
            auto &before = subjects_[static_cast<size_t>(last_)];
            before.Periods.shrink_to_fit();
            before.Over.shrink_to_fit();
        }
        last_ = at;
    }
    std::vector<int> &periods = subject.Periods;
    // Indices mostly come in rising order, so a larger one is appended without a search.
    const auto p = periods.empty() || periods.back() < AxisIndex
                       ? periods.end()
                       : std::lower_bound(periods.begin(), periods.end(), AxisIndex);
    const auto i = static_cast<std::size_t>(p - periods.begin());
    const bool met = p != periods.end() && *p == AxisIndex;
    // A period met again is not added twice; only its Over grows.
    if (!met)
        periods.insert(p, AxisIndex);
    // While every Over so far has been 0, no Over vector is made.
    if (Over == 0 && subject.Over.empty())
        return;
    // The first nonzero Over makes a 0 for every period, the new one included: Periods {3, 5} and
    // then Add of 4 with 2.5 give Periods {3, 4, 5} and Over {0, 2.5, 0}.
    if (subject.Over.empty())
        subject.Over.assign(periods.size(), 0.0);
    else if (!met)
        subject.Over.insert(subject.Over.begin() + static_cast<std::ptrdiff_t>(i), 0.0);
    subject.Over[i] += Over;
}

QString OverfullPeriods::Stretch::Text() const
{
    return First == Last ? AxisText(First)
                         : AxisText(First) + QStringLiteral(" – ") + AxisText(Last);
}

std::vector<OverfullPeriods::Stretch> OverfullPeriods::StretchesOf(const Subject &S)
{
    std::vector<Stretch> stretches;
    for (std::size_t i = 0; i < S.Periods.size(); ++i) {
        const int index = S.Periods[i];
        const double over = S.OverAt(i);
        // Periods are sorted, so {3, 4, 5, 9} gives the stretches 3–5 and 9, each with the most
        // over of its periods.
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
        // Most counts subjects, not stretches.
        if (Most >= 0 && lines.size() >= Most)
            break;
        QStringList stretches;
        for (const Stretch &st : StretchesOf(s))
            stretches << (Amount ? st.Text() + QStringLiteral(" (") + Amount(st.Most)
                                       + QLatin1Char(')')
                                 : st.Text());
        // The subject text goes directly before the stretches, with no separator added.
        lines << s.Text + stretches.join(QStringLiteral(", "));
    }
    return lines;
}

OverfullPeriods OverfullPeriods::Within(int First, int Last) const
{
    OverfullPeriods within;
    for (const Subject &s : subjects_) {
        // lower_bound relies on Periods being sorted; because periods are added back through Add,
        // a subject with nothing in range is never created.
        for (auto it = std::lower_bound(s.Periods.begin(), s.Periods.end(), First);
             it != s.Periods.end() && *it <= Last; ++it)
            within.Add(s.Text, *it, s.OverAt(static_cast<std::size_t>(it - s.Periods.begin())));
    }
    return within;
}

void OverfullPeriods::Clear()
{
    // Swapping with an empty vector also gives back the memory, not only the elements.
    std::vector<Subject>().swap(subjects_);
    index_ = {};
    last_ = -1;
}

int WholeUnitsOver(double Over)
{
    // The 1e-6 allowance keeps a rounding rest from taking a whole unit: 2.0000004 gives 2, 2.3
    // gives 3.
    return static_cast<int>(std::ceil(Over - 1e-6));
}

QString PeriodKindWord(int PerYear, bool English)
{
    if (PerYear == 12)
        return English ? QStringLiteral("month") : QStringLiteral("månad");
    if (PerYear == 53)
        return English ? QStringLiteral("week") : QStringLiteral("vecka");
    // Any count per year other than 12 or 53 is taken as days.
    return English ? QStringLiteral("day") : QStringLiteral("dag");
}

} // namespace brumeo
