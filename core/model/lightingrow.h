#pragma once

// What a lighting row (table Belysn, LightingRowType) must hold for the
// program to use it. One rule serves every reader of such rows: the
// lighting file (".bel"), the crop data file and the crops of an old DOS
// plan, so that each refuses the same values. A reader reads the values
// in its own format and asks the rule value by value, so that it can name
// the line of a bad one.

#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

namespace brumeo {

// The kinds of value of a lighting row.
enum class LightingValue {
    Vecka,    // the week: 1..53, never missing
    Hours,    // tim1..tim3, CO2tim1..CO2tim3: hours per day, 0..24
    Co2Level, // ppm1..ppm3: a whole CO2 level, 0..65535
    Other,    // the crop's key (HGrupp, IDK), which the reader gives
};
// The kind of a Belysn column, by its name in any case.
LightingValue LightingValueOf(QStringView Column);

// Why Value, written Text where it was read, cannot stand in a column of
// Kind; empty when it can. No value (nullopt) is refused only for the week.
QString LightingValueProblem(LightingValue Kind, std::optional<double> Value, const QString &Text);

// Why a crop's table of Weeks lighting weeks can take no further week;
// empty when it can.
QString LightingWeekCountProblem(int Weeks);

// The weeks of one crop's table as a reader meets them: each week once, at
// most MaxLightingRows weeks, as the plan model holds them.
class LightingWeeks {
public:
    // Why Week cannot join the weeks met so far; empty when it joined.
    QString Add(int Week);

private:
    QSet<int> weeks_;
};

} // namespace brumeo
