#pragma once

// What a development-time row (table UtvTidRad) must hold for the program
// to use it. One rule serves both readers of such rows, the
// development-time file (".utv") and the crop data file, so that each
// refuses the same values. A reader reads the values in its own format and
// asks the rule value by value, so that it can name the line of a bad one.

#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

namespace brumeo {

// The kinds of value of a development-time row.
enum class DevTimeValue {
    Week,       // TmSTPkt: "YYYY-WW" of a week of the calendar, never missing
    HarvestDay, // SkordeDag: the day of the year of the harvest week's Monday,
                // 1..366, or 0 while not worked out
    Other,      // the times in days, the week numbers, the outcomes, the key
                // and the remark
};
// The times take any whole number of their column, as a row typed in the
// development-time grid (or made by its copy) holds them: the nursery time
// TidIBK (UtvInnanRannor - TidIGro) and the gutter time TidIRannor (UtvTid
// - UtvInnanRannor) are negative when "Plantering" lies above UtvTid or
// TidIGro above "Plantering".
// The kind of a UtvTidRad column, by its name in any case.
DevTimeValue DevTimeValueOf(QStringView Column);

// Why Text is no harvest week of a row: it must be four digits of the
// year, "-" and two digits of an ISO week of that year. Empty when it is.
QString DevTimeWeekProblem(const QString &Text);

// Why the whole number Value cannot stand in a column of Kind (Week aside);
// empty when it can. A missing value (nullopt) is taken.
QString DevTimeValueProblem(DevTimeValue Kind, std::optional<qint64> Value);

// Why the times of a row, UtvTid, TidIGro and UtvInnanRannor (a missing one
// counted as 0), give a nursery or gutter time beyond a whole number of its
// column, so that posting or copying the row could not store it; empty
// when they fit.
QString DevTimeRowProblem(std::optional<qint64> UtvTid, std::optional<qint64> TidIGro,
                          std::optional<qint64> UtvInnanRannor);

// The harvest weeks of one crop's table as a reader meets them: each once.
class DevTimeWeeks {
public:
    // Why Week cannot join the weeks met so far; empty when it joined.
    QString Add(const QString &Week);

private:
    QSet<QString> weeks_;
};

} // namespace brumeo
