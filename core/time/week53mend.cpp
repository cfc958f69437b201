#include "core/time/week53mend.h"

#include "core/planfile/planheader.h"
#include "core/time/climatefiles.h"
#include "platform/db/connection.h"
#include "platform/text/language.h"

#include <array>
#include <optional>
#include <vector>

namespace brumeo {

namespace {

using Climate = std::array<double, 4>; // YtterTemp, MedelMax, MedelMin, SolkWh

struct StoredWeek53 {
    std::int64_t Recnum = 0;
    std::int32_t W = 0;
    QString TmSW;
    Climate Values{};
};

constexpr std::int32_t kYearStep = 65536;

std::vector<StoredWeek53> WeeksWithoutDays(Connection &Conn)
{
    std::vector<StoredWeek53> weeks;
    Statement rows = Conn.prepare(
        QStringLiteral("SELECT Recnum, W, TmSW, YtterTemp, MedelMax, MedelMin, SolkWh FROM TidAxel"
                       " WHERE W % 65536 = 53 AND COALESCE(PerLgd, 0) = 0 ORDER BY W"));
    while (rows.step()) {
        StoredWeek53 week;
        week.Recnum = rows.columnInt(0);
        week.W = static_cast<std::int32_t>(rows.columnInt(1));
        week.TmSW = rows.columnText(2).trimmed();
        for (int k = 0; k < 4; ++k)
            week.Values[std::size_t(k)] = rows.columnDouble(3 + k);
        weeks.push_back(week);
    }
    return weeks;
}

std::optional<Climate> StoredClimate(Connection &Conn, std::int32_t W)
{
    Statement row = Conn.prepare(
        QStringLiteral("SELECT YtterTemp, MedelMax, MedelMin, SolkWh FROM TidAxel WHERE W = ?"));
    row.bind({W});
    if (!row.step())
        return std::nullopt;
    Climate values{};
    for (int k = 0; k < 4; ++k)
        values[std::size_t(k)] = row.columnDouble(k);
    return values;
}

bool AllZero(const Climate &Values)
{
    for (double v : Values)
        if (v != 0)
            return false;
    return true;
}

} // namespace

QStringList MendOldWeek53(Connection &Conn, const std::function<bool()> &ReadClimateFile)
{
    if (Gnd.PeriodsPerYear != 53)
        return {};
    std::vector<StoredWeek53> weeks = WeeksWithoutDays(Conn);
    if (weeks.empty())
        return {};
    // The new climate of each week is settled before anything is written:
    // the file is read (and its refusal shown) outside the change.
    std::optional<Climate> ofFile;
    bool fileRead = false;
    for (StoredWeek53 &week : weeks) {
        if (!AllZero(week.Values))
            continue;
        const std::int32_t year = week.W / kYearStep;
        const auto before = StoredClimate(Conn, year * kYearStep + 52);
        const auto after = StoredClimate(Conn, (year + 1) * kYearStep + 1);
        if (before && after) {
            for (std::size_t k = 0; k < 4; ++k)
                week.Values[k] = ((*before)[k] + (*after)[k]) / 2;
            continue;
        }
        if (!fileRead) {
            fileRead = true;
            if (ReadClimateFile()) {
                const ClimateRowType row = ClimateOfWeek(53);
                ofFile = Climate{row.YtterTemp, row.MedelMax, row.MedelMin, row.SolkWh};
            }
        }
        if (ofFile)
            week.Values = *ofFile;
    }
    QStringList mended;
    ChangeDatabaseAndHeader(Conn, [&] {
        for (const StoredWeek53 &week : weeks) {
            Conn.execute(QStringLiteral("UPDATE TidAxel SET PerLgd = 7, YtterTemp = ?,"
                                        " MedelMax = ?, MedelMin = ?, SolkWh = ? WHERE Recnum = ?"),
                         {week.Values[0], week.Values[1], week.Values[2], week.Values[3],
                          qint64(week.Recnum)});
            mended << week.TmSW;
        }
        // The budget was drawn up without the costs of these weeks.
        SetCalcFlag(kBudgetMatrixDue);
    });
    return mended;
}

QString MendedWeek53Text(const QStringList &Weeks)
{
    return TextInLanguage(
               "Planens tidsaxel hade vecka %1 med 0 dagar, så att omgångar över nyår inte "
               "kostade något den veckan. Veckan har nu 7 dagar och, där den saknade "
               "klimat, medelvärdet av veckorna runt den. Budgeten behöver beräknas om.",
               "The plan's time axis had week %1 with 0 days, so batches over the new year "
               "cost nothing that week. The week now has 7 days and, where it lacked a "
               "climate, the mean of the weeks around it. The budget needs to be calculated "
               "again.")
        .arg(Weeks.join(QStringLiteral(", ")));
}

} // namespace brumeo
