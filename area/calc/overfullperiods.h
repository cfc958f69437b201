#pragma once

// The periods in which a run found more need than room, gathered per
// subject (a batch, a lane) while the run goes on and told once at its end:
// each subject on one line with all its periods, consecutive periods joined
// into one stretch ("2026-045 – 2026-048"), and, where the run counts how
// much did not fit, the most of any period of the stretch. A run over a
// whole plan can meet thousands of such periods; one box per period would
// bury the grower.
//
// The gross-margin run and the lane calculation each keep one per run:
//     OverfullPeriods batches;
//     batches.Add(QStringLiteral("Omgången får ej plats i valda hus ") + name
//                 + QLatin1Char(' ') + PeriodWord(Gnd.PeriodsPerYear, false)
//                 + QLatin1Char(' '), p);
//     ...
//     AreaRunMessages box; for (line : batches.Lines()) box.Add(line); box.Show();

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace brumeo {

class OverfullPeriods {
public:
    // Period AxisIndex (its index on the time axis) of Subject, with Over
    // what did not fit there (added up when the period is met again).
    void Add(const QString &Subject, int AxisIndex, double Over = 0);
    bool IsEmpty() const { return subjects_.empty(); }
    // The subjects gathered.
    int Count() const { return static_cast<int>(subjects_.size()); }
    // One line per subject, in the order first met: the subject's text
    // followed by its stretches, separated by ", ". With Amount, each
    // stretch ends with " (" + Amount(the most over in one of its periods)
    // + ")". Only the first Most subjects' lines when Most is given.
    QStringList Lines(const std::function<QString(double)> &Amount = {}, int Most = -1) const;

    // A run of consecutive periods (axis indices) and the most over in one
    // of them.
    struct Stretch {
        int First = 0, Last = 0;
        double Most = 0;
        // "2026-045 – 2026-048", or the one period's text.
        QString Text() const;
    };
    struct SubjectStretches {
        QString Subject;
        std::vector<Stretch> Stretches;
    };
    // Each subject with its stretches, in the order first met.
    std::vector<SubjectStretches> Stretches() const;
    // The same subjects with only their periods from axis index First to
    // Last (a subject left without periods is dropped).
    OverfullPeriods Within(int First, int Last) const;
    void Clear();

private:
    // A run over a whole plan meets tens of thousands of periods, most of
    // them one after the other for the same subject: each subject holds its
    // periods' axis indexes in order in one block, given back to its size
    // when the next subject is met, and what did not fit in each beside
    // them only once some period has a part over (the gross-margin run
    // counts none).
    struct Subject {
        QString Text;
        std::vector<int> Periods; // axis indexes, in order
        std::vector<double> Over; // over of each of Periods, or empty: all 0
        double OverAt(std::size_t i) const { return Over.empty() ? 0.0 : Over[i]; }
    };
    static std::vector<Stretch> StretchesOf(const Subject &S);
    std::vector<Subject> subjects_;
    QHash<QString, int> index_;
    int last_ = -1; // the subject met last
};

// Whole units of a need that did not fit: a part of a gutter or a tray
// still takes one (a rounding rest of the pour takes none).
int WholeUnitsOver(double Over);

} // namespace brumeo
